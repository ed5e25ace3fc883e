// The source list's commands on the project's table-creation settings: open the settings
// of the focused table (one settings form, kept by the frame), clear the settings of the
// selected tables, and replace a type text in the settings of the selected tables.
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/wizard/step4/ddl_destino.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/mappings/configuracao_tabelas.h"
#include "editors/mappings/tfrm_aux_subst_tipo_campo.h"
#include "editors/mappings/tfrm_config_tabelas.h"

#include <QCoreApplication>

void ConfigurarCamposTabela(TfrmFrameGetSetSelTablesConv& frame)
{
    const QString tabela = frame.exigirTabelaFocada(frame.lstBoxTablesOrigem(),
                                                    QStringLiteral("Selecione uma Tabela para Configura-la."));
    if (tabela.isEmpty())
        return;
    // frmConfigTabelas: made once, owned by the frame, shown again for each table.
    auto* form = frame.findChild<TfrmConfigTabelas*>();
    if (!form)
        form = new TfrmConfigTabelas(frame.modulo(), &frame);
    form->setWindowTitle(QStringLiteral("Configurações Tabela: ") + tabela.trimmed());
    form->GetFieldsTables(frame.modulo().contexto().snapshot().ConversaoAtualId, tabela.trimmed());
    form->open();
}

void LimparConfiguracoesTabelas(TfrmFrameGetSetSelTablesConv& frame)
{
    ListaTabelasEtapa4* lista = frame.lstBoxTablesOrigem();
    if (frame.exigirTabelaFocada(lista, QStringLiteral("Selecione uma Tabela para Remover as Configurações.")).isEmpty())
        return;
    UiHooks& ui = frame.ui();
    if (!ui.perguntar(QStringLiteral("Deseja Realmente Limpar as Configurações de Campos das Tabelas Selecionadas?")))
        return;
    TDMOstravelt& dm = frame.modulo();
    {
        WaitGuard aguarde(ui, QStringLiteral("Aguarde Removendo Configurações..."));
        const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm);
        const int projeto = dm.contexto().snapshot().ConversaoAtualId;
        // A failing delete is shown by the runner; the others still go.
        for (const QString& tabela : lista->nomesSelecionados()) {
            RemoverConfiguracaoTabela(ambiente, dm.SQLConectionBaseOstravelt(), projeto, tabela);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    ui.mostrarInformacao(QStringLiteral("Configurações Removidas Com Sucesso."));
}

void SubstituirTiposCamposTabelas(TfrmFrameGetSetSelTablesConv& frame)
{
    ListaTabelasEtapa4* lista = frame.lstBoxTablesOrigem();
    if (frame.exigirTabelaFocada(lista, QStringLiteral("Selecione pelo menos uma Tabela para Substituir os Tipos de "
                                                       "Campos."))
            .isEmpty())
        return;
    auto* dialogo = new TfrmAuxSubstTipoCampo(frame.modulo(), lista->nomesSelecionados(), &frame);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
