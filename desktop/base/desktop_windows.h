#pragma once
// The desktop's windows that outlive any one operation: the one wait window (created at
// the first request, without an owner, freed when the main window closes) and the three
// alert pop-ups of the main window. The core's rules reach them through JanelasDesktop.
// GUI thread only.
#include "common/ui/desktop_services.h"
#include "desktop/base/alert_popup.h"
#include "desktop/base/wait_window.h"

#include <QPointer>
#include <memory>

class DesktopWindows : public JanelasDesktop {
public:
    DesktopWindows();
    ~DesktopWindows() override;

    // The window the wait window is centred on.
    void setAnchor(QWidget* anchor);

    TfrmAguarde* frmAguarde(bool criar) override;
    TAdvAlertWin* alerta(AlertaJanela janela) override;

    WaitWindow* waitWindow() const { return wait_.get(); }
    AlertPopup& alertPopup(AlertaJanela janela);
    // Frees the wait window (the main window does so when it closes).
    void releaseWaitWindow();

private:
    QPointer<QWidget> anchor_;
    std::unique_ptr<WaitWindow> wait_;
    std::unique_ptr<AlertPopup> general_, source_, target_;
};
