// The table data browser over real tables: opened from a counted list item, its first
// rows (100 at first, 10 from a blank field), the row count on request, PostgreSQL's
// schema-qualified names, the cell viewer and the grid's menu.
#include "desktop/base/grid_view.h"
#include "desktop/base/memo_viewer.h"
#include "editors/code/query_result_panel.h"
#include "editors/project/tfrm_aux_consulta_dados.h"
#include "tests/editors/editors_fixture.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include "tests/support/gui_wait.h"

namespace {

// abrir creates each window with new and shows it. Tests either delete it or let Esc close it, and
// QPointer detects when it is freed.
class NavegadorDados : public EditorsTest {
protected:
    TfrmAuxConsultaDados* abrir(const QString& tabela, const QString& lado)
    {
        auto* janela = new TfrmAuxConsultaDados(dm, tabela, lado);
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela));
        return janela;
    }
    // The object names are used as they stand, including "brnGetRecord" for the count button.
    static GridView* grade(TfrmAuxConsultaDados* j) { return j->findChild<GridView*>(QStringLiteral("cxGridConsultaDados")); }
    static QPushButton* contar(TfrmAuxConsultaDados* j) { return j->findChild<QPushButton*>(QStringLiteral("brnGetRecord")); }
};

TEST_F(NavegadorDados, ACountedListItemOpensItsTableWithTheFirstHundredRows)
{
    conectarSqlite(true, TabelaComLinhas(QStringLiteral("CLIENTES"), 150));
    // The "(12)" suffix is dropped: the title and FTableName hold only CLIENTES. The grid loads by
    // the first-rows field (100), not by that number.
    QPointer<TfrmAuxConsultaDados> j = abrir(QStringLiteral("CLIENTES(12)"), QStringLiteral("Origem"));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Consulta Dados Tabela CLIENTES"));
    EXPECT_EQ(j->FTableName(), QStringLiteral("CLIENTES"));
    EXPECT_EQ(j->FTpOrigemDestinoAux(), QStringLiteral("Origem"));
    EXPECT_EQ(j->findChild<QLineEdit*>(QStringLiteral("rxFirst"))->text(), QStringLiteral("100"));
    EXPECT_EQ(j->findChild<QTabWidget*>()->tabText(0), QStringLiteral("Dados"));
    EXPECT_EQ(contar(j)->text(), QStringLiteral("&Contar Registros"));
    EXPECT_NE(j->findChild<QToolButton*>(QStringLiteral("btnAtualizarConsult")), nullptr);
    EXPECT_EQ(j->findChild<QPushButton*>(QStringLiteral("btnFechar"))->text(), QStringLiteral("Fechar"));
    ASSERT_NE(grade(j), nullptr);
    ASSERT_NE(grade(j)->sourceModel(), nullptr);
    EXPECT_EQ(grade(j)->sourceModel()->rowCount(), 100);
    EXPECT_EQ(grade(j)->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grade(j)->toolTip(), QStringLiteral("Clique com o Botão Direito para verificar as opções disponíveis."));
    EXPECT_TRUE(ui.erros.isEmpty());
    // Fatal mode aborts at the first model inconsistency instead of only logging it.
    QAbstractItemModelTester tester(grade(j)->sourceModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Esc closes the window, and closing frees it.
    QTest::keyClick(j, Qt::Key_Escape);
    // The QPointer becoming null shows that closing with Esc deleted the window.
    WAIT_UNTIL(j.isNull());
}

TEST_F(NavegadorDados, ABlankFirstRowsFieldLoadsTenOnRefresh)
{
    conectarSqlite(false, TabelaComLinhas(QStringLiteral("PRODUTOS"), 40));
    QPointer<TfrmAuxConsultaDados> j = abrir(QStringLiteral("PRODUTOS"), QStringLiteral("Destino"));
    // All 40 rows appear, because 40 is below the default limit of 100.
    EXPECT_EQ(grade(j)->sourceModel()->rowCount(), 40);
    j->findChild<QLineEdit*>(QStringLiteral("rxFirst"))->clear();
    QTest::mouseClick(j->findChild<QToolButton*>(QStringLiteral("btnAtualizarConsult")), Qt::LeftButton);
    // With the first-rows field blank, a refresh loads 10 rows out of 40.
    EXPECT_EQ(grade(j)->sourceModel()->rowCount(), 10);
    EXPECT_TRUE(ui.aguardes.contains(QStringLiteral("Aguarde Consultando Registros...")));
    // No busy dialog may stay open after the refresh.
    EXPECT_EQ(ui.aguardesAbertos, 0);
    delete j;
}

TEST_F(NavegadorDados, CountingGivesTheTablesRowsOrZeroForAnEmptyTable)
{
    conectarSqlite(true, TabelaComLinhas(QStringLiteral("CLIENTES"), 12) + TabelaComLinhas(QStringLiteral("VAZIA"), 0));
    // "(3)" is ignored and the real count of 12 is shown. The empty table gives "0 Registros", not
    // a blank caption.
    for (const auto& [tabela, legenda] : {std::pair{"CLIENTES(3)", "12 Registros"}, std::pair{"VAZIA", "0 Registros"}}) {
        SCOPED_TRACE(tabela);
        ui.aguardes.clear();
        QPointer<TfrmAuxConsultaDados> j = abrir(QString::fromLatin1(tabela), QStringLiteral("Origem"));
        QTest::mouseClick(contar(j), Qt::LeftButton);
        EXPECT_EQ(contar(j)->text(), QString::fromLatin1(legenda));
        EXPECT_TRUE(ui.aguardes.contains(QStringLiteral("Aguarde Contando Registros...")));
        EXPECT_EQ(ui.aguardesAbertos, 0);
        delete j;
    }
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();
}

TEST_F(NavegadorDados, AFailingCountIsShownAndTheButtonKeepsItsBusyCaption)
{
    const QString arquivo = conectarSqlite(true, TabelaComLinhas(QStringLiteral("TEMPORARIA"), 2));
    QPointer<TfrmAuxConsultaDados> j = abrir(QStringLiteral("TEMPORARIA"), QStringLiteral("Origem"));
    // The panel is closed first, then the table is dropped from the SQLite file, so the count
    // queries a table that no longer exists.
    j->painel().fechar();
    execOnSqlite(arquivo, {QStringLiteral("DROP TABLE TEMPORARIA")});
    QTest::mouseClick(contar(j), Qt::LeftButton);
    // After the failure the button keeps its busy caption, while the busy dialog is still closed
    // (517).
    EXPECT_EQ(contar(j)->text(), QStringLiteral("Contando..."));
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros.front().contains(QStringLiteral("TEMPORARIA"))) << ui.erros.front().toStdString();
    EXPECT_EQ(ui.aguardesAbertos, 0);
    delete j;
}

TEST_F(NavegadorDados, APostgreSQLTableIsBrowsedAndCountedByItsSchemaQualifiedName)
{
    REQUIRE_POSTGRES(pg);
    ScratchDatabase base(ScratchDatabase::Server::PostgreSQL, pg);
    execOnPostgres(pg, base.name(), pedidosDeVendas(130));
    conectarPostgres(false, pg, base.name());
    // Only the "(130)" suffix is removed, and the schema prefix stays in the name used for the
    // title and the queries.
    QPointer<TfrmAuxConsultaDados> j = abrir(QStringLiteral("vendas.pedidos(130)"), QStringLiteral("Destino"));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Consulta Dados Tabela vendas.pedidos"));
    ASSERT_NE(grade(j)->sourceModel(), nullptr);
    // The grid loads 100 of the 130 rows, and the count at 532 reports all 130.
    EXPECT_EQ(grade(j)->sourceModel()->rowCount(), 100);
    QTest::mouseClick(contar(j), Qt::LeftButton);
    EXPECT_EQ(contar(j)->text(), QStringLiteral("130 Registros"));
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();
    delete j;
}

TEST_F(NavegadorDados, ADoubleClickShowsTheCellsWholeValueTitledWithItsColumn)
{
    conectarSqlite(true, {QStringLiteral("CREATE TABLE NOTAS (ID INTEGER, TEXTO VARCHAR(400))"),
                          QStringLiteral("INSERT INTO NOTAS VALUES (1, 'uma nota bem longa que não cabe na célula')")});
    QPointer<TfrmAuxConsultaDados> j = abrir(QStringLiteral("NOTAS"), QStringLiteral("Origem"));
    GridView* g = grade(j);
    const QModelIndex celula = g->model()->index(0, 1);
    const QRect r = g->visualRect(celula);
    // The first click selects the cell before the double click opens the viewer on it.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    TAFrm* visor = nullptr;
    // The viewer is awaited as a child of the window, since it does not exist right after the
    // double click.
    WAIT_UNTIL((visor = j->findChild<TAFrm*>()) != nullptr);
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("TEXTO"));
    EXPECT_EQ(visor->memo()->toPlainText(), QStringLiteral("uma nota bem longa que não cabe na célula"));
    delete j;
}

TEST_F(NavegadorDados, TheGridMenuOffersTheExportsAndTheFieldTypesOfTheTable)
{
    conectarSqlite(true, TabelaComLinhas(QStringLiteral("CLIENTES"), 2));
    QPointer<TfrmAuxConsultaDados> j = abrir(QStringLiteral("CLIENTES"), QStringLiteral("Origem"));
    auto* menu = j->findChild<QMenu*>(QStringLiteral("PopMenuGrid"));
    ASSERT_NE(menu, nullptr);
    QStringList titulos;
    // Separators are left out, so only the titles are compared, in menu order.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            titulos << a->text();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Exportar para &XML"), QStringLiteral("Exportar para &HTML"),
                                    QStringLiteral("Exportar para &TXT"), QStringLiteral("Exportar para &XLS"),
                                    QStringLiteral("Mostar Tipo &Campos"), QStringLiteral("Ajustar Campos")}));
    menu->findChild<QAction*>(QStringLiteral("MostarTipoCampos1"))->trigger();
    TAFrm* campos = nullptr;
    WAIT_UNTIL((campos = j->findChild<TAFrm*>()) != nullptr);
    // "0 - ID" is the first column, ID, listed with its position.
    EXPECT_TRUE(campos->memo()->toPlainText().contains(QStringLiteral("0 - ID"))) << campos->memo()->toPlainText().toStdString();
    delete j;
}

}  // namespace
