/*
 * Registers "ConfigurarArquivoCSV1", which opens the CSV settings window for the source list's
 * focused file, titled with the file's name, using the source connection's database setting.
 */
#include "desktop/wizard/step4/comandos_csv.h"

#include "common/connection/db_connection.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/mappings/tfrm_cfg_arq_csv.h"

void ligarComandosCSV(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.disponibilizar(QStringLiteral("ConfigurarArquivoCSV1"), [&frame] {
        const QString arquivo = frame.exigirTabelaFocada(frame.lstBoxTablesOrigem(), QStringLiteral("Selecione um Arquivo CSV."));
        DbConnection* origem = ConexaoDoLado(frame.modulo(), TTypeConnection::tcOrigem);
        // Without a focused item (after its warning) or without a source connection, nothing
        // opens.
        if (arquivo.isEmpty() || !origem)
            return;
        auto* janela = new TfrmCfgArqCSV(frame.modulo(), origem->settings().database, arquivo, &frame);
        janela->setWindowTitle(QStringLiteral("Configuração Arquivo ") + arquivo);
        janela->open();
    });
}
