// Ostravelt: the desktop program.
#include "common/runtime/dm_ostravelt.h"
#include "common/kb/firebird_environment.h"
#include "desktop/base/desktop_ui_hooks.h"
#include "desktop/app/main_window.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PrepararAmbienteFirebird();
    DesktopUiHooks ui;
    int resultado = 0;
    {
        TDMOstravelt dm(Programa::Desktop, ui);
        if (!dm.estiloVisual().isEmpty())
            if (QStyle* estilo = QStyleFactory::create(dm.estiloVisual()))
                app.setStyle(estilo);
        TfrmPrincipalOstravelt janela;
        ui.setJanelaPai(&janela);
        janela.show();
        resultado = app.exec();
    }
    EncerrarFirebird();
    return resultado;
}
