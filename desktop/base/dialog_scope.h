#pragma once
// Where every dialog of DesktopUiHooks goes (messages, questions, text and file questions):
// above the window that asked for it, and never under the wait window. While a DialogScope
// lives the wait window is out of the way (hidden; shown again afterwards when it is still
// wanted), and parent() is the window that asked: the active modal dialog, else the
// active window, else the main window. A window that stays on top (the thread manager)
// passes that on to its dialog, so the dialog is not hidden under it. GUI thread only.
#include <QPointer>
#include <QWidget>

class WaitWindow;

// The window a dialog asked for now belongs to: the active modal dialog, else the active
// window, else the fallback. The wait window, alerts, the splash and pop-ups never ask.
QWidget* windowThatAsks(QWidget* fallback);

class DialogScope {
public:
    DialogScope(WaitWindow* wait, QWidget* fallback);
    ~DialogScope();
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

    QWidget* parent() const { return parent_.data(); }
    // Gives the dialog (parented to parent()) the stay-on-top of the window it belongs to.
    void apply(QWidget& dialog) const;

private:
    QPointer<WaitWindow> wait_;
    QPointer<QWidget> parent_;
};
