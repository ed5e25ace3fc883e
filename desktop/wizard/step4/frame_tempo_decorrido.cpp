// The step-4 frame's elapsed-time report of the current link ("Retornar Tempo Decorrido
// Conversão Tabela Atual"): the start and end of the table's last run, read from the
// knowledge base, and the time between them.
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "desktop/wizard/step4/tempo_decorrido.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

void TfrmFrameGetSetSelTablesConv::VerificarTempoDecorridoConverso1Click()
{
    const int id = tabelaAtualId();
    if (id == 0) {
        ui().mostrarAviso(QStringLiteral("Não à Dados Disponível para Consulta."));
        return;
    }
    const std::optional<TempoConversaoTabela> tempo = LerTempoConversaoTabela(dm().SQLConectionBaseOstravelt(), id);
    if (!tempo) {
        ui().mostrarInformacao(QStringLiteral("Não à Tempo Registrado para a Tabela Selecionada."));
        return;
    }
    ui().mostrarInformacao(TextoTempoDecorrido(*tempo, QDateTime::currentDateTime()));
}
