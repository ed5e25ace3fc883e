/*
 * Opens the project's validations window over the texts of both table lists, titled with the
 * trimmed project name, and registers that opening under "CriarValidacoesGeral1".
 */
#include "desktop/wizard/step4/comandos_validacoes.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/wizard/step4/comandos_ferramentas.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_cad_validacoes.h"

TfrmCadValidacoes* abrirValidacoesProjeto(TfrmFrameGetSetSelTablesConv& frame)
{
    TDMOstravelt& dm = frame.modulo();
    const ContextoExecucao c = dm.contexto().snapshot();
    auto* janela = new TfrmCadValidacoes(dm, frame.lstBoxTablesOrigem()->texto(), frame.lstBoxTablesDest()->texto(),
                                         c.ConversaoAtualId, &frame);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(QStringLiteral("Validações Cadastras para Conversão.: ") + c.NomeConversaoAtual.trimmed());
    // Hooked before open(), so the word reload runs when this window finishes.
    recarregarPalavrasAoFechar(frame, *janela);
    janela->open();
    return janela;
}

void ligarComandosValidacoes(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.disponibilizar(QStringLiteral("CriarValidacoesGeral1"), [&frame] { abrirValidacoesProjeto(frame); });
}
