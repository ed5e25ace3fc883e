// What the main window opens for variables: the variables window of the project tree's
// "Variáveis de Entrada" and the input form of the project's variables on the way into
// step 4. GUI thread only.
#include "desktop/app/main_window.h"

#include "common/repository/project_repository_project.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/guarded_slot.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "editors/project/tfrm_cad_variaveis.h"

void TfrmPrincipalOstravelt::abrirVariaveis(int conversaoId)
{
    auto* janela = new TfrmCadVariaveis(dm_, 0, conversaoId, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->open();
}

void TfrmPrincipalOstravelt::abrirFormVariaveisDaEtapa4(bool formAtivo)
{
    if (!formAtivo || FEtapaOld >= 4 || OpenFormVar)
        return;
    // A form that cannot be built is reported; the step stays entered and asks again next time.
    runGuarded(hooks_, [this] {
        const ContextoExecucao c = dm_.contexto().snapshot();
        if (!ExisteVariavelForm(c.ConversaoAtualId, dm_.SQLConectionBaseOstravelt()))
            return;
        AbrirFormVariaveis(dm_, c.ConversaoAtualId, c.TipoBaseDestino, c.TipoBaseOrigem, this);
        OpenFormVar = true;
    });
}
