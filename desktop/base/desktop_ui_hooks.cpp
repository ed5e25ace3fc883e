#include "desktop/base/desktop_ui_hooks.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {
// Runs f on the GUI thread and waits for it.
template <typename F>
auto naThreadDaJanela(F f)
{
    if (QThread::currentThread() == qApp->thread())
        return f();
    decltype(f()) resultado{};
    QMetaObject::invokeMethod(qApp, [&] { resultado = f(); }, Qt::BlockingQueuedConnection);
    return resultado;
}
}  // namespace

bool DesktopUiHooks::respondeNestaThread() const
{
    return qApp && QThread::currentThread() == qApp->thread();
}

QString DesktopUiHooks::textoParaJanela(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void DesktopUiHooks::mostrarErro(const QString& texto)
{
    naThreadDaJanela([&] { return QMessageBox::critical(pai_, QStringLiteral("Erro"), textoParaJanela(texto)); });
}

void DesktopUiHooks::mostrarAviso(const QString& texto)
{
    naThreadDaJanela([&] { return QMessageBox::warning(pai_, QStringLiteral("Atenção"), textoParaJanela(texto)); });
}

void DesktopUiHooks::mostrarInformacao(const QString& texto)
{
    naThreadDaJanela(
        [&] { return QMessageBox::information(pai_, QStringLiteral("Informação"), textoParaJanela(texto)); });
}

bool DesktopUiHooks::perguntar(const QString& texto)
{
    return naThreadDaJanela([&] {
        return QMessageBox::question(pai_, QStringLiteral("Confirmação"), textoParaJanela(texto),
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    });
}

void DesktopUiHooks::mensagemAguarde(const QString&, bool) {}

void DesktopUiHooks::mostrarAlerta(AlertaJanela, const QString&) {}
