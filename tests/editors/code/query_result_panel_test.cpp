// The query-result panel over real databases: the first rows of a query in the grid, more
// as the grid asks, the database's own error text in place of the grid, the first-rows
// field and the refresh.
#include "dbaccess/catalog/catalog_grid_dataset.h"
#include "desktop/base/grid_view.h"
#include "editors/code/query_result_panel.h"
#include "tests/editors/editors_fixture.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Each test gets its own PainelResultadoConsulta as a fixture member, so the panel is built before
// the test body runs and destroyed when the test ends.
class PainelConsulta : public EditorsTest {
protected:
    // Gives the panel a size and waits until it is really on screen, so that later mouse clicks
    // reach laid-out widgets. The ASSERT only returns from this helper, not from the calling test.
    void mostrar()
    {
        painel.resize(600, 300);
        painel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&painel));
    }

    // What the grid shows: its rows and its column captions.
    int linhasNaGrade() const { return painel.grade()->model()->rowCount(); }
    // Reads the captions through the grid's model rather than the dataset, so the test checks what
    // the view actually offers as headers.
    QStringList colunasNaGrade() const
    {
        QStringList c;
        for (int i = 0; i < painel.grade()->model()->columnCount(); ++i)
            c << painel.grade()->model()->headerData(i, Qt::Horizontal).toString();
        return c;
    }

    PainelResultadoConsulta painel;
};

TEST_F(PainelConsulta, ShowsTheFirstRowsOfASQLiteQueryAndMoreWhenTheGridAsks)
{
    // The table has 25 rows, and the first-rows field is set to 10. So the first read shows 10
    // rows, one fetchMore shows 20, and the last 5 arrive only when something fetches again.
    conectarSqlite(true, TabelaComLinhas(QStringLiteral("ITENS"), 25));
    painel.ligar(dm, QStringLiteral("Origem"));
    painel.rxFirst()->setText(QStringLiteral("10"));
    painel.executar(QStringLiteral("SELECT ID, NOME FROM ITENS ORDER BY ID"));

    ASSERT_NE(painel.conjunto(), nullptr);
    EXPECT_FALSE(painel.grade()->isHidden());
    EXPECT_FALSE(painel.mostrandoErro());
    EXPECT_EQ(colunasNaGrade(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
    EXPECT_EQ(linhasNaGrade(), 10);
    // Row index 9 is the tenth row. Its name column reads "nome 10", so the generated rows are
    // numbered from 1.
    EXPECT_EQ(painel.grade()->model()->index(9, 1).data().toString(), QStringLiteral("nome 10"));
    painel.conjunto()->fetchMore();
    EXPECT_EQ(linhasNaGrade(), 20);
    // Two reads happened, but only the query itself raised a wait message; the fetchMore raised
    // none. A count of zero still open means every wait that was opened was also closed.
    EXPECT_EQ(ui.aguardes, QStringList{QStringLiteral("Aguarde Consultando Registros...")});
    EXPECT_EQ(ui.aguardesAbertos, 0);
    // The model tester fetches more rows while it probes the model, which is why the count reaches
    // all 25 only after it is built.
    QAbstractItemModelTester tester(painel.conjunto(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(linhasNaGrade(), 25);
}

TEST_F(PainelConsulta, ShowsTheFirstRowsOfAPostgreSQLQuery)
{
    // REQUIRE_POSTGRES guards the test. ScratchDatabase provides a throwaway database that the two
    // statements below fill with ids 1 to 40.
    REQUIRE_POSTGRES(pg);
    ScratchDatabase base(ScratchDatabase::Server::PostgreSQL, pg);
    execOnPostgres(pg, base.name(),
                   {QStringLiteral("CREATE TABLE itens (id integer primary key, nome varchar(20))"),
                    QStringLiteral("INSERT INTO itens SELECT g, 'nome ' || g FROM generate_series(1, 40) g")});
    conectarPostgres(false, pg, base.name());
    painel.ligar(dm, QStringLiteral("Destino"));
    painel.rxFirst()->setText(QStringLiteral("15"));
    // With id > 5 there are 35 matching rows, of which the first 15 are shown. The first of them
    // has id 6, not 1.
    painel.executar(QStringLiteral("SELECT id, nome FROM itens WHERE id > 5 ORDER BY id"));
    ASSERT_NE(painel.conjunto(), nullptr);
    EXPECT_EQ(linhasNaGrade(), 15);
    EXPECT_EQ(painel.grade()->model()->index(0, 0).data().toInt(), 6);
    EXPECT_FALSE(painel.mostrandoErro());
    // Built last, so it checks the final model. Fatal mode aborts the test on the first
    // inconsistency it finds.
    QAbstractItemModelTester tester(painel.conjunto(), QAbstractItemModelTester::FailureReportingMode::Fatal);
}

TEST_F(PainelConsulta, TheDatabasesErrorTextTakesThePlaceOfTheGrid)
{
    struct Caso {
        const char* nome;
        bool postgres;
        const char* trecho;   // part of the database's own text
    };
    // Each case contributes a fragment of the server's own error wording, which must appear in the
    // memo.
    for (const Caso& caso : {Caso{"SQLite", false, "no such table"}, Caso{"PostgreSQL", true, "does not exist"}}) {
        SCOPED_TRACE(caso.nome);
        // Declared before the panel, so the panel is destroyed first and never outlives the
        // database it queried.
        std::unique_ptr<ScratchDatabase> base;
        if (caso.postgres) {
            REQUIRE_POSTGRES(pg);
            base = std::make_unique<ScratchDatabase>(ScratchDatabase::Server::PostgreSQL, pg);
            conectarPostgres(true, pg, base->name());
        } else {
            conectarSqlite(true, TabelaComLinhas(QStringLiteral("ITENS"), 3));
        }
        PainelResultadoConsulta p;
        p.ligar(dm, QStringLiteral("Origem"));
        p.show();
        // A good query runs first, so the grid has been shown and the bad query must hide it
        // again.
        p.executar(QStringLiteral("SELECT * FROM ITENS"));
        if (caso.postgres)
            p.executar(QStringLiteral("SELECT * FROM nao_existe"));
        else
            p.executar(QStringLiteral("SELECT * FROM NAO_EXISTE"));
        EXPECT_TRUE(p.mostrandoErro());
        EXPECT_FALSE(p.grade()->isVisible());
        EXPECT_TRUE(p.memoErros()->isVisible());
        EXPECT_TRUE(p.memoErros()->isReadOnly());
        EXPECT_TRUE(p.memoErros()->toPlainText().contains(QLatin1String(caso.trecho)))
            << p.memoErros()->toPlainText().toStdString();
        // The error went into the memo, so no error dialog was raised.
        EXPECT_TRUE(ui.erros.isEmpty());

        // A good query again: the grid comes back.
        p.executar(caso.postgres ? QStringLiteral("SELECT 1 AS um") : QStringLiteral("SELECT * FROM ITENS"));
        EXPECT_FALSE(p.mostrandoErro());
        EXPECT_TRUE(p.grade()->isVisible());
        // Closes the panel's result before the next case reconnects the data module.
        p.fechar();
    }
}

TEST_F(PainelConsulta, WithoutTheMemoTheErrorGoesToADialog)
{
    conectarSqlite(true, {});
    painel.ligar(dm, QStringLiteral("Origem"));
    // Turning the memo off routes the error to a dialog, and the panel does not enter its error
    // state.
    painel.setMemoErros(false);
    painel.executar(QStringLiteral("SELECT * FROM NAO_EXISTE"));
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros.front().contains(QStringLiteral("NAO_EXISTE")));
    EXPECT_FALSE(painel.mostrandoErro());
}

TEST_F(PainelConsulta, TheFirstRowsFieldCountsTenWhenBlankOrNotANumber)
{
    struct Caso {
        const char* texto;
        int primeiros;
    };
    // Blank and whitespace-only text count as 10. "4294967295" does not fit in an int and comes
    // back clamped to 2147483647.
    for (const Caso& c : {Caso{"100", 100}, Caso{"", 10}, Caso{"  ", 10}, Caso{"1", 1}, Caso{"4294967295", 2147483647}}) {
        SCOPED_TRACE(c.texto);
        painel.rxFirst()->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(painel.primeiros(), c.primeiros);
    }
    // The field takes digits only.
    painel.rxFirst()->clear();
    QTest::keyClicks(painel.rxFirst(), QStringLiteral("1a2"));
    EXPECT_EQ(painel.rxFirst()->text(), QStringLiteral("12"));
    // The caption beside the first-rows field.
    EXPECT_EQ(painel.lblPrimeiros()->text(), QStringLiteral("Primeiros:"));
}

TEST_F(PainelConsulta, RefreshReadsAgainWithTheNewFirstRowsCount)
{
    conectarSqlite(true, TabelaComLinhas(QStringLiteral("ITENS"), 30));
    painel.ligar(dm, QStringLiteral("Origem"));
    // Refresh with no query open does nothing, so no wait message is shown.
    QTest::mouseClick(painel.btnAtualizar(), Qt::LeftButton);   // nothing open yet: nothing
    EXPECT_TRUE(ui.aguardes.isEmpty());
    painel.rxFirst()->setText(QStringLiteral("5"));
    // A bare table name is accepted as the text to run; here it returns the table's first 5 rows.
    painel.executar(QStringLiteral("ITENS"));
    EXPECT_EQ(linhasNaGrade(), 5);
    // The current row is moved before the refresh. Afterwards the first row still holds ID 1, so
    // the refresh reads again from the start with the new count of 12 rather than continuing from
    // the cursor.
    painel.grade()->setCurrentSourceRow(3);
    painel.rxFirst()->setText(QStringLiteral("12"));
    QTest::mouseClick(painel.btnAtualizar(), Qt::LeftButton);
    EXPECT_EQ(linhasNaGrade(), 12);
    EXPECT_EQ(painel.grade()->model()->index(0, 0).data().toInt(), 1);
    // One wait message for the first read and one for the refresh.
    EXPECT_EQ(ui.aguardes.size(), 2);
    EXPECT_EQ(ui.aguardesAbertos, 0);
}

TEST_F(PainelConsulta, ExecutarRunsTheOwnersText)
{
    conectarSqlite(true, TabelaComLinhas(QStringLiteral("ITENS"), 3));
    painel.ligar(dm, QStringLiteral("Origem"));
    mostrar();
    // textoConsulta is not set yet, so clicking Executar leaves no dataset open.
    QTest::mouseClick(painel.btnExecutar(), Qt::LeftButton);   // no text source: nothing
    EXPECT_EQ(painel.conjunto(), nullptr);
    // The button takes its text from this callable, which the owner of the panel supplies.
    painel.textoConsulta = [] { return QStringLiteral("SELECT NOME FROM ITENS"); };
    QTest::mouseClick(painel.btnExecutar(), Qt::LeftButton);
    EXPECT_EQ(linhasNaGrade(), 3);
    EXPECT_EQ(colunasNaGrade(), QStringList{QStringLiteral("NOME")});
}

}  // namespace
