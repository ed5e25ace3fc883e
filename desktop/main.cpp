// Ostravelt: the desktop program. Wires the data module, the desktop's UiHooks and the
// main window; everything else lives in the libraries.
#include "common/kb/firebird_environment.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/app/main_window.h"
#include "desktop/app/splash_screen.h"
#include "desktop/app/visual_styles.h"
#include "desktop/base/desktop_ui_hooks.h"
#include "desktop/base/guarded_slot.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostravelt"));
    instalarTraducaoQt(app);
    PrepararAmbienteFirebird();
    DesktopUiHooks ui;
    int resultado = 1;
    {
        TDMOstravelt dm(Programa::Desktop, ui);
        AplicarEstiloVisual(app, dm.estiloVisual());
        std::unique_ptr<TfrmPrincipalOstravelt> janela;
        // A failure while the window is created has been shown; the program ends.
        if (runGuarded(ui, [&] { janela = std::make_unique<TfrmPrincipalOstravelt>(dm); })) {
            ui.setJanelaPai(janela.get());
            QObject::connect(janela.get(), &TfrmPrincipalOstravelt::fechada, &app, [&ui, &app] {
                ui.janelas().releaseWaitWindow();
                app.quit();
            });
            TfrmSplash splash;
            QObject::connect(&splash, &TfrmSplash::terminado, janela.get(), &QWidget::show);
            splash.iniciar();
            resultado = app.exec();
        }
    }
    EncerrarFirebird();
    return resultado;
}
