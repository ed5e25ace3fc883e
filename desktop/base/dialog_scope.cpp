/*
 * Picks the window a dialog is parented to and brackets the dialog's lifetime with calls on the
 * wait window. The constructor resolves the parent once and calls suspender; the destructor calls
 * retomar. Both calls are skipped when no wait window was given or the QPointer has been cleared.
 * apply copies the owner's stay-on-top flag onto the dialog.
 */
#include "desktop/base/dialog_scope.h"

#include "desktop/base/alert_popup.h"
#include "desktop/base/wait_window.h"

#include <QApplication>

namespace {

bool asksForDialogs(const QWidget* w)
{
    if (!w || !w->isVisible())
        return false;
    if (qobject_cast<const WaitWindow*>(w) || qobject_cast<const AlertPopup*>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::SplashScreen && type != Qt::Popup && type != Qt::ToolTip;
}

}  // namespace

QWidget* windowThatAsks(QWidget* fallback)
{
    // The modal widget is tried before the active window, so a dialog raised from inside a modal
    // dialog is parented above that dialog.
    for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (asksForDialogs(candidate))
            return candidate->window();
    return fallback;
}

DialogScope::DialogScope(WaitWindow* wait, QWidget* fallback) : wait_(wait), parent_(windowThatAsks(fallback))
{
    if (wait_)
        wait_->suspender();
}

DialogScope::~DialogScope()
{
    if (wait_)
        wait_->retomar();
}

void DialogScope::apply(QWidget& dialog) const
{
    const QWidget* owner = parent_ ? parent_->window() : nullptr;
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
