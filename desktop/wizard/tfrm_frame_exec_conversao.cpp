/*
 * Builds the conversion-run frame; its only content is the Portuguese notice text that the
 * constructor passes to mostrarConteudoFuturo.
 */
#include "desktop/wizard/tfrm_frame_exec_conversao.h"

#include "desktop/base/pending_feature.h"

TfrmFrameExecConversao::TfrmFrameExecConversao(TDMOstravelt& dm, QWidget* parent) : TfrmFramePrincipal(dm, parent)
{
    mostrarConteudoFuturo(this, QStringLiteral("Aqui ficará a execução da conversão: as opções, o log, o tempo, os registros por segundo e o progresso de cada tabela."));
}
