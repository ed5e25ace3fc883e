#include "desktop/wizard/step4/comandos_validacoes.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/guarded_slot.h"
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
    // The validations' queries may have taught the completion new names.
    QObject::connect(janela, &QDialog::finished, &frame, [&frame] {
        if (frame.AtualizarPalavrasChaveEditor)
            runGuarded(frame.ui(), frame.AtualizarPalavrasChaveEditor);
    });
    janela->open();
    return janela;
}

void ligarComandosValidacoes(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.disponibilizar(QStringLiteral("CriarValidacoesGeral1"), [&frame] { abrirValidacoesProjeto(frame); });
}
