// Entering step 4: which tabs, buttons and items the target kind keeps, the lists loaded
// when the project changed or a list is empty (kept lists that showed row counts are
// counted again), the links reopened, and the execution types of the target kind. The
// main window's navigation runs it behind the wait window.
#include "common/connection/database_kind.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/grid_view.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/step4/modelo_ligacoes.h"
#include "desktop/wizard/step4/tipos_execucao.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

namespace {

// What a CSV target does not have: the tabs of the field mapping, hooks and clearing
// condition, the create and linking buttons, and the target-side items.
const char* const kItensSemCSV[] = {
    "CriarTabelaSelecionada1", "LimparConfiguraesTabela1", "SubstituirTiposdeCamposTabelasSelecionadas1",
    "CriarForeignKeyTabelasSelecionadas1", "ExcluirDadosTabelasSelecionadas1", "N15", "Depara1", "c1",
    "RemoverTabela1", "RemoverForeignKeyTabelasSelecionadasDropConstraint1", "N14",
    "LimparDadosTabelasSelecionadas1", "MostrarCamposTabelaDestino1", "CopiarDDL1",
    "RemoverIndicesUniquesTabelasSelecionadasDropIndexUnique1"};
const char* const kBotoesSemCSV[] = {"btnDataPump", "btnCriar", "btnExecutarScript"};

}  // namespace

void TfrmFrameGetSetSelTablesConv::ajustarAoTipoDestino()
{
    const ContextoExecucao c = dm().contexto().snapshot();
    if (QAction* csv = acao(QStringLiteral("ConfigurarArquivoCSV1")))
        csv->setVisible(c.TipoBaseOrigem.trimmed() == QLatin1String("CSV"));
    const bool destinoCSV = c.TipoBaseDestino.trimmed() == QLatin1String("CSV");
    for (PaginaEtapa4 p : {PaginaEtapa4::MapeamentoCampos, PaginaEtapa4::Gatilhos, PaginaEtapa4::CondicaoLimpar})
        cxPgControl()->setTabVisible(static_cast<int>(p), !destinoCSV);
    for (const char* nome : kBotoesSemCSV)
        if (QPushButton* b = botao(QLatin1String(nome)))
            b->setVisible(!destinoCSV);
    for (const char* nome : kItensSemCSV)
        if (QAction* a = acao(QLatin1String(nome)))
            a->setVisible(!destinoCSV);
    // The target table's name is typed in only for a CSV target (the file's name).
    modeloLigacoes().setDestinoEditavel(destinoCSV);
}

void TfrmFrameGetSetSelTablesConv::SetAtualizaTipoExec()
{
    modeloLigacoes().setItensTipoExecucao(ItensTipoExecucao(dm().contexto().snapshot().TipoBaseDestino));
}

void TfrmFrameGetSetSelTablesConv::entrarEtapa4(const EntradaEtapa4& entrada)
{
    UltimaAbaDeixada = 0;
    ajustarAoTipoDestino();
    if (entrada.projetoMudou || lstBoxTablesOrigem()->count() == 0) {
        ++geracaoLista_[0];
        lstBoxTablesOrigem()->clear();
        lstBoxTablesOrigem()->carregar(ListarTabelasLado(dm(), TTypeConnection::tcOrigem, false));
    }
    if (entrada.projetoMudou || lstBoxTablesDest()->count() == 0) {
        ++geracaoLista_[1];
        lstBoxTablesDest()->clear();
        lstBoxTablesDest()->carregar(ListarTabelasLado(dm(), TTypeConnection::tcDestino, false));
    }
    if (ListTabelasSel.isEmpty())
        atualizarTabelasSelecionadas();
    cxPgControl()->setCurrentIndex(0);
    if (entrada.reabrirLigacoes || !cdsConvTabelas().aberto())
        reabrirLigacoes();
    SetAtualizaTipoExec();
    for (auto& a : abas_)
        if (a)
            a->etapaEntrada();
    // Counts still shown from before the step was left tell how the tables were then: a run
    // since may have filled or emptied them, so they are read again (a count still under
    // way goes on).
    const bool contagensAntigas = lstBoxTablesOrigem()->temContagens() || lstBoxTablesDest()->temContagens();
    if (contagensAntigas && !ThreadContagemOrigem && !ThreadContagemDestino)
        btnContarClick();
}
