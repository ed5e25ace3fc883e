#pragma once
// TfrmAguarde: the wait window. A small borderless window, always on top, centred on the
// main window, that says a longer operation is under way. It is not modal: the caller
// keeps working on the GUI thread. Shown and hidden only through UiHooks::mensagemAguarde
// (the core's rules in common/ui/wait_and_alerts.h); windows use WaitGuard around their
// work so that it is hidden on every exit path. Never touched from a worker thread.
#include "common/ui/desktop_services.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QMovie;
namespace Ui {
class WaitWindow;
}

class WaitWindow : public QWidget, public TfrmAguarde {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* anchor = nullptr);
    ~WaitWindow() override;

    // The window it is centred on (the main window); none: the screen.
    void setAnchor(QWidget* anchor) { anchor_ = anchor; }

    QString textoLinha() const override;
    void setTextoLinha(const QString& texto) override;
    // Shows the window (loading Aguarde.gif from the program's folder, or a drawn busy
    // sign when the file is missing) and paints it before returning.
    void mostrar() override;
    void fechar() override;

    // While a dialog is open the window keeps out of its way: suspended, it is hidden, and
    // mostrar()/fechar() only record whether it is wanted; when the last dialog is gone it
    // shows again if it is still wanted. Nested dialogs count.
    void suspender();
    void retomar();

private:
    void loadAnimation();
    void paintBusyFrame();

    std::unique_ptr<Ui::WaitWindow> ui_;
    QPointer<QWidget> anchor_;
    QMovie* movie_ = nullptr;
    QTimer busyTimer_;
    int busyStep_ = 0;
    int suspensions_ = 0;
    bool wanted_ = false;
};
