/*
 * A base dialog that passes the data module and its UiHooks to derived windows. On its first show
 * that is not spontaneous, it centres itself on the window that opened it, or else on its screen.
 */
#include "desktop/base/tfrm_comum.h"

#include "common/runtime/dm_ostravelt.h"

#include <QScreen>
#include <QShowEvent>

TfrmComum::TfrmComum(TDMOstravelt& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), menus_(new MenusJanelaComum(dm, this))
{
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

UiHooks& TfrmComum::ui() const { return dm_.ui(); }

void TfrmComum::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring happens once, so a later show keeps the place the user moved it to; spontaneous
    // shows from the window system are skipped.
    if (centred_ || event->spontaneous())
        return;
    centred_ = true;
    // At the centre of the window that opened it (the main window), else of the screen.
    const QWidget* dono = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = dono && dono->isVisible() ? dono->frameGeometry()
                       : screen()                ? screen()->availableGeometry()
                                                 : QRect();
    if (area.isValid())
        move(area.center() - QRect(QPoint(), frameGeometry().size()).center());
}
