/*
 * Checks the application object and its thread on each call before processing pending events once.
 */
#include "dbaccess/connection/gui_thread_events.h"

#include <QCoreApplication>
#include <QThread>

void ProcessarMensagensPendentes()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}
