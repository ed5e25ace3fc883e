// Step 4's items that open the data browser and the diagram, and the completion lists that
// "&Atualizar" reloads, over a real knowledge base and real SQLite databases.
#include "editors/code/completion_source.h"
#include "editors/dictionary/diagram_items.h"
#include "editors/dictionary/tfrm_diagrama.h"
#include "editors/project/tfrm_aux_consulta_dados.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Step4Tools : ::testing::Test {
    Step4Tools()
    {
        // Each test starts with the default tables on both sides, connected, and with the frame
        // already entered into step 4.
        CriarTabelasPadrao(p.origem, p.destino);
        p.conectar();
        frame = frameEntrado(p);
    }
    // The browser the command opened (closed again), or null.
    QString navegadorAberto()
    {
        // Finds the browser by type among the frame's children. It returns "title|side" and checks
        // that the browser is modal. Deleting it means the next call finds none unless a new
        // command opened one.
        auto* n = frame->findChild<TfrmAuxConsultaDados*>();
        if (!n)
            return {};
        const QString r = n->windowTitle() + QLatin1Char('|') + n->FTpOrigemDestinoAux();
        EXPECT_TRUE(n->isModal());
        delete n;
        return r;
    }

    ProjetoEtapa4 p;
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
};

TEST_F(Step4Tools, TheBrowserAndDiagramItemsAreAvailable)
{
    for (const char* nome : {"VisualizarDadosTabela1", "VisualizarDadosTabelaOrigem1", "VisualizarDadosTabelaDestino1",
                             "VisualizarDiagrama1"}) {
        SCOPED_TRACE(nome);
        QAction* a = frame->acao(QLatin1String(nome));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        // An empty tooltip passes, and so does any tooltip other than the not-yet-available one.
        EXPECT_TRUE(a->toolTip().isEmpty() || a->toolTip() != QStringLiteral("Disponível em uma próxima versão."));
    }
}

TEST_F(Step4Tools, EachBrowserItemNeedsItsRowOrFocusedItemAndOpensItsSide)
{
    struct Caso {
        const char* item;
        // The warning expected when nothing is chosen comes next, and "esperado" is the browser's
        // "title|side".
        ListaTabelasEtapa4* lista;   // null: the grid
        const char* aviso;
        const char* tabela;
        const char* esperado;
    };
    const QList<Caso> casos = {
        {"VisualizarDadosTabela1", nullptr, "Não à Dados Disponível para Consulta.", "PEDIDOS",
         "Consulta Dados Tabela PEDIDOS|Destino"},
        {"VisualizarDadosTabelaOrigem1", frame->lstBoxTablesOrigem(), "Selecione uma Tabela para Configura-la.",
         "CLIENTES", "Consulta Dados Tabela CLIENTES|Origem"},
        {"VisualizarDadosTabelaDestino1", frame->lstBoxTablesDest(), "Selecione uma Tabela para Visualizá-la.",
         "FORNECEDORES", "Consulta Dados Tabela FORNECEDORES|Destino"},
    };
    // Each case triggers twice. First, with nothing chosen, it expects only the warning and no
    // browser. Then, with the table chosen, it expects that side's browser.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        p.t.ui.avisos.clear();
        if (c.lista)
            c.lista->clearSelection();
        frame->acao(QLatin1String(c.item))->trigger();
        EXPECT_EQ(p.t.ui.avisos, QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(navegadorAberto().isEmpty());
        if (c.lista) {
            // After the warning, the list should hold the focus. An inactive window gives no
            // widget the focus, so the check only applies when the frame is active.
            EXPECT_TRUE(c.lista->hasFocus() || !frame->isActiveWindow());
            selecionarItens(c.lista, {QLatin1String(c.tabela)});
        } else {
            incluirLigacao(p, QLatin1String(c.tabela));
            frame->reabrirLigacoes();
            frame->selecionarLinha(0);
        }
        // Reset first, so the check below shows whether this command set the flag; only the
        // source-side browser does.
        frame->RecarregarCampos = false;
        frame->acao(QLatin1String(c.item))->trigger();
        EXPECT_EQ(navegadorAberto(), QString::fromUtf8(c.esperado));
        EXPECT_EQ(frame->RecarregarCampos, c.lista == frame->lstBoxTablesOrigem());
    }
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join('\n').toStdString();
}

TEST_F(Step4Tools, TheDiagramShowsTheProjectsLinksInRunOrder)
{
    // PEDIDOS is inserted with 2 and CLIENTES with 1, so the diagram listing CLIENTES first shows
    // it follows that number and not insertion order.
    incluirLigacao(p, QStringLiteral("PEDIDOS"), {}, QStringLiteral("N"), 2);
    incluirLigacao(p, QStringLiteral("CLIENTES"), {}, QStringLiteral("N"), 1);
    frame->reabrirLigacoes();
    frame->acao(QStringLiteral("VisualizarDiagrama1"))->trigger();
    auto* diagrama = frame->findChild<TfrmDiagrama*>();
    ASSERT_NE(diagrama, nullptr);
    EXPECT_TRUE(diagrama->isModal());
    QStringList tabelas;
    for (NoDiagrama* no : diagrama->nosTabelas())
        tabelas << no->tabela();
    EXPECT_EQ(tabelas, (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")}));
    // Deleted so the diagram does not stay among the frame's children.
    delete diagrama;
}

TEST_F(Step4Tools, AtualizarEmptiesTheCompletionListsAndReloadsTheSourceEditorsWords)
{
    FonteCompletarSQL& origem = FonteCompletarSQL::doLado(p.dm(), QStringLiteral("Origem"));
    FonteCompletarSQL& destino = FonteCompletarSQL::doLado(p.dm(), QStringLiteral("Destino"));
    // The target source is preloaded with "ANTIGA", so it can be seen that Atualizar empties it.
    destino.carregar(QString(), QStringLiteral("ANTIGA\r\n"), true);
    incluirLigacao(p, QStringLiteral("PEDIDOS"));
    frame->reabrirLigacoes();
    frame->selecionarLinha(0);
    // Runs with PEDIDOS as the grid's current row.
    frame->btnAtualizar1Click();
    EXPECT_TRUE(destino.vazia());
    // The source side's words include table names and column names read from the source database.
    for (const char* esperado : {"CLIENTES", "LOG_ORIGEM", "CLIENTE", "VALOR"})
        EXPECT_TRUE(origem.entradas().contains(QLatin1String(esperado))) << esperado;
    EXPECT_TRUE(origem.tabelas().contains(QStringLiteral("LOG_ORIGEM")));
}

}  // namespace
