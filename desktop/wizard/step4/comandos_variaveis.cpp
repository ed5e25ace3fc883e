/*
 * Registers four items over three variable windows: the input variables, the form design, and the
 * initial-settings form. The initial-settings form is reached from both a menu item and the
 * btnManutVar button. Each window is parented to the frame's top-level window rather than to the
 * frame. Only the input-variables window reloads the SQL editor's words when it closes.
 */
#include "desktop/wizard/step4/comandos_variaveis.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/wizard/step4/comandos_ferramentas.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "editors/project/tfrm_variaveis_form.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"

namespace {

void abrirVariaveis(TfrmFrameGetSetSelTablesConv& frame)
{
    TDMOstravelt& dm = frame.modulo();
    auto* janela = new TfrmCadVariaveis(dm, 0, dm.contexto().snapshot().ConversaoAtualId, frame.window());
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // The SQL editor's keywords hold the variables' names.
    recarregarPalavrasAoFechar(frame, *janela);
    janela->open();
}

void abrirFormulario(TfrmFrameGetSetSelTablesConv& frame)
{
    TDMOstravelt& dm = frame.modulo();
    const ContextoExecucao c = dm.contexto().snapshot();
    // The target base kind is passed before the source kind, the reverse of the order the script
    // window takes.
    AbrirFormVariaveis(dm, c.ConversaoAtualId, c.TipoBaseDestino, c.TipoBaseOrigem, frame.window());
}

void abrirDesenho(TfrmFrameGetSetSelTablesConv& frame)
{
    TDMOstravelt& dm = frame.modulo();
    const ContextoExecucao c = dm.contexto().snapshot();
    // The target list's text comes before the source list's, again the reverse of the validations
    // window's order.
    auto* janela = new TfrmVariaveisForm(dm, c.ConversaoAtualId, frame.lstBoxTablesDest()->texto(),
                                         frame.lstBoxTablesOrigem()->texto(), c.TipoBaseDestino, c.TipoBaseOrigem,
                                         frame.window());
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->open();
}

}  // namespace

void ligarComandosVariaveis(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.disponibilizar(QStringLiteral("VariaveisdeEntrada1"), [&frame] { abrirVariaveis(frame); });
    frame.disponibilizar(QStringLiteral("ConfigurarVariaveisparaForm1"), [&frame] { abrirDesenho(frame); });
    frame.disponibilizar(QStringLiteral("ManutencaoVariaveisConfiguracoesIniciais1"), [&frame] { abrirFormulario(frame); });
    // The button and the menu item above run the same function.
    frame.disponibilizar(QStringLiteral("btnManutVar"), [&frame] { abrirFormulario(frame); });
}
