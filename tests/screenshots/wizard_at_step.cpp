/*
 * Sets the project in the runtime context, shows the main window at 1366x768 and clicks Next until
 * the wizard reaches the asked step. If a click leaves the step unchanged, it prints that to
 * stderr and returns false rather than looping.
 */
#include "tests/screenshots/wizard_at_step.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/app/main_window.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/step4_project.h"

#include <QToolButton>
#include <cstdio>

bool mostrarAssistenteNaEtapa(TfrmPrincipalOstravelt& janela, ProjetoEtapa4& p, int etapa)
{
    const int projeto = p.projeto;
    p.dm().contexto().alterar([projeto](ContextoExecucao& c) {
        c.ConversaoAtualId = projeto;
        c.CaptionConversaoSelecionada = QStringLiteral("Projeto Selecionado: 1 - Migração Clientes ERP");
    });
    janela.resize(1366, 768);
    assentarJanela(janela);
    auto* avancar = janela.findChild<QToolButton*>(QStringLiteral("btnNext"));
    while (janela.etapaAtual() < etapa) {
        const int antes = janela.etapaAtual();
        avancar->click();
        if (janela.etapaAtual() <= antes) {
            std::fprintf(stderr, "the wizard did not reach step %d\n", etapa);
            return false;
        }
    }
    // After stepping, the window state is reset and the size set again, so the captures come out
    // at 1366x768.
    janela.setWindowState(Qt::WindowNoState);
    janela.resize(1366, 768);
    return true;
}
