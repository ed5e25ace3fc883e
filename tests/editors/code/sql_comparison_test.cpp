// The SQL comparison: the line difference's counts on pairs of texts, and the window that
// shows it (rows, colours, count panels, next/previous difference, F9, Esc).
#include "editors/code/line_diff.h"
#include "editors/code/modelo_comparacao.h"
#include "editors/code/tfrm_compare_vesk.h"
#include "tests/support/desktop_fixture.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One case: two texts and the number of matched, modified, added and deleted lines expected
// between them.
struct ParDeTextos {
    const char* nome;
    const char* primeiro;
    const char* segundo;
    int matches, modifies, adds, deletes;
};

// The cases show how lines are split and compared. A trailing newline adds no empty last line
// ("SELECT *\nFROM t\n" is 2 lines). CR LF and a lone CR split like LF. Case and spacing
// differences count as modifications. "FROM t" against "FROM u" is a modification, and the extra
// "AND 2=2" is an addition.
const ParDeTextos kPares[] = {
    {"ambos vazios", "", "", 0, 0, 0, 0},
    {"primeiro vazio", "", "SELECT *\nFROM t", 0, 0, 2, 0},
    {"segundo vazio", "SELECT *\nFROM t\n", "", 0, 0, 0, 2},
    {"identicos", "SELECT a\nFROM t\nWHERE x = 1", "SELECT a\nFROM t\nWHERE x = 1", 3, 0, 0, 0},
    {"so insercoes", "SELECT a\nFROM t", "SELECT a\n, b\nFROM t\nORDER BY a", 2, 0, 2, 0},
    {"so exclusoes", "SELECT a\n, b\nFROM t\nORDER BY a", "SELECT a\nFROM t", 2, 0, 0, 2},
    {"CR LF contra LF", "SELECT a\r\nFROM t\r\n", "SELECT a\nFROM t\n", 2, 0, 0, 0},
    {"CR sozinho", "SELECT a\rFROM t", "SELECT a\nFROM t", 2, 0, 0, 0},
    {"caixa e brancos contam", "select a\nFROM  t", "SELECT a\nFROM t", 0, 2, 0, 0},
    {"modificada e acrescentada", "SELECT a\nFROM t\nWHERE 1=1", "SELECT a\nFROM u\nWHERE 1=1\nAND 2=2", 2, 1, 1, 0},
};

}  // namespace

TEST(LineDiff, CountsOnPairsOfTexts)
{
    for (const ParDeTextos& par : kPares) {
        SCOPED_TRACE(par.nome);
        const QStringList a = splitLines(QString::fromUtf8(par.primeiro));
        const QStringList b = splitLines(QString::fromUtf8(par.segundo));
        const LineDiff d = diffLines(a, b);
        EXPECT_EQ(d.matches, par.matches);
        EXPECT_EQ(d.modifies, par.modifies);
        EXPECT_EQ(d.adds, par.adds);
        EXPECT_EQ(d.deletes, par.deletes);
        // Every line of both texts appears once, in order.
        int proximo1 = 0;
        int proximo2 = 0;
        for (const LineDiffRecord& r : d.records) {
            if (r.kind != LineChange::Add) {
                EXPECT_EQ(r.line1, proximo1++);
            }
            if (r.kind != LineChange::Delete) {
                EXPECT_EQ(r.line2, proximo2++);
            }
        }
        // Ending exactly at both sizes proves no line was skipped or reported twice.
        EXPECT_EQ(proximo1, a.size());
        EXPECT_EQ(proximo2, b.size());
    }
}

TEST(SqlComparisonWindow, ShowsBothVersionsComparedWithColoursCountsAndCaptions)
{
    DesktopFixture t;
    QPointer<TfrmCompareVesk> janela = new TfrmCompareVesk(t.dm);
    // Attached before the texts are set, so it also watches the model's changes when the window
    // opens and compares.
    QAbstractItemModelTester tester(&janela->modelo());
    // These names appear only in the two captions, after the " SQL/Tabela Source: " and "
    // SQL/Tabela Target: " prefixes.
    janela->_sourceName1 = QStringLiteral("12/03/2024 10:00");
    janela->_sourceName2 = QStringLiteral("13/03/2024 09:30");
    // Against the second text, row 0 "SELECT id" is modified, rows 1 and 2 match, and row 3 "ORDER
    // BY nome" is added. That gives 4 rows with 2 matches, 1 modify, 1 add and 0 deletes.
    janela->_sourceCode1 = QStringLiteral("SELECT id\r\nFROM clientes\r\nWHERE ativo = 1");
    janela->_sourceCode2 = QStringLiteral("SELECT id, nome\r\nFROM clientes\r\nWHERE ativo = 1\r\nORDER BY nome");
    janela->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Compare"));
    EXPECT_EQ(janela->findChild<QLabel*>(QStringLiteral("lblSource1"))->text(),
              QStringLiteral(" SQL/Tabela Source: 12/03/2024 10:00"));
    EXPECT_EQ(janela->findChild<QLabel*>(QStringLiteral("lblSource2"))->text(),
              QStringLiteral(" SQL/Tabela Target: 13/03/2024 09:30"));

    const ModeloComparacao& m = janela->modelo();
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.tipo(0), LineChange::Modify);
    // Columns 0 and 1 hold the left line number and text, and columns 2 and 3 the right ones. A
    // matching row keeps a white background.
    EXPECT_EQ(m.data(m.index(0, 1), Qt::BackgroundRole).value<QColor>(), ModeloComparacao::corModificada());
    EXPECT_EQ(m.data(m.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // The added line: only on the right, number and text, in the added colour.
    EXPECT_EQ(m.tipo(3), LineChange::Add);
    EXPECT_EQ(m.data(m.index(3, 0)).toString(), QString());
    EXPECT_EQ(m.data(m.index(3, 1)).toString(), QString());
    // Line numbers are shown from 1, so index 3 reads "4".
    EXPECT_EQ(m.data(m.index(3, 2)).toString(), QStringLiteral("4"));
    EXPECT_EQ(m.data(m.index(3, 3)).toString(), QStringLiteral("ORDER BY nome"));
    EXPECT_EQ(m.data(m.index(3, 3), Qt::BackgroundRole).value<QColor>(), ModeloComparacao::corAdicionada());

    // Panel 0 is a legend entry with "-" as its text and a tooltip. Panels 3 to 6 carry the
    // counts, each with a leading space.
    EXPECT_EQ(janela->painel(0)->text(), QStringLiteral("-"));
    EXPECT_EQ(janela->painel(0)->toolTip(), QStringLiteral("Deleted"));
    EXPECT_EQ(janela->painel(3)->text(), QStringLiteral(" Matches: 2"));
    EXPECT_EQ(janela->painel(4)->text(), QStringLiteral(" Modifies: 1"));
    EXPECT_EQ(janela->painel(5)->text(), QStringLiteral(" Adds: 1"));
    EXPECT_EQ(janela->painel(6)->text(), QStringLiteral(" Deletes: 0"));

    // F9 compares again to the same result.
    QTest::keyClick(janela, Qt::Key_F9);
    EXPECT_EQ(janela->modelo().rowCount(), 4);
    EXPECT_EQ(janela->painel(3)->text(), QStringLiteral(" Matches: 2"));

    janela->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
    // The window is deleted once it closes, so the QPointer becomes null; QTRY_VERIFY waits for
    // that deferred deletion.
    QTRY_VERIFY(janela.isNull());
    EXPECT_TRUE(t.ui.erros.isEmpty());
}

TEST(SqlComparisonWindow, AnEmptyTextRunsNoComparisonAndShowsTheOtherUncoloured)
{
    DesktopFixture t;
    QPointer<TfrmCompareVesk> janela = new TfrmCompareVesk(t.dm);
    // With one side empty no comparison runs. The other text is listed on its own, numbered and
    // uncoloured, and the count panels stay blank.
    janela->_sourceCode1 = QString();
    janela->_sourceCode2 = QStringLiteral("SELECT 1\nFROM RDB$DATABASE");
    janela->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    const ModeloComparacao& m = janela->modelo();
    EXPECT_FALSE(m.comparado());
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), QStringLiteral("2"));
    EXPECT_EQ(m.data(m.index(1, 3)).toString(), QStringLiteral("FROM RDB$DATABASE"));
    EXPECT_EQ(m.data(m.index(1, 3), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(janela->painel(i)->text().isEmpty());
    QTest::keyClick(janela, Qt::Key_Escape);
    QTRY_VERIFY(janela.isNull());
}

TEST(SqlComparisonWindow, NextAndPreviousStepFromOneDifferenceToTheNext)
{
    DesktopFixture t;
    QPointer<TfrmCompareVesk> janela = new TfrmCompareVesk(t.dm);
    // Rows: 0 same, 1 modified, 2 same, 3 same, 4 deleted, 5 deleted, 6 same, 7 same.
    janela->_sourceCode1 = QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh");
    janela->_sourceCode2 = QStringLiteral("a\nB\nc\nd\ng\nh");
    janela->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    ASSERT_EQ(janela->modelo().rowCount(), 8);
    ASSERT_EQ(janela->modelo().tipo(1), LineChange::Modify);
    ASSERT_EQ(janela->modelo().tipo(4), LineChange::Delete);
    auto* proxima = janela->findChild<QPushButton*>(QStringLiteral("btnProxima"));
    auto* anterior = janela->findChild<QPushButton*>(QStringLiteral("btnAnterior"));
    // Starting at row 0, Next goes to 1 and then to 4. From 4 it goes straight to 7, because rows
    // 4 and 5 form one deleted block that is skipped as a single difference.
    janela->selecionarLinha(0);
    proxima->click();
    EXPECT_EQ(janela->linhaSelecionada(), 1);
    proxima->click();
    EXPECT_EQ(janela->linhaSelecionada(), 4);
    proxima->click();   // no further difference: the last row
    EXPECT_EQ(janela->linhaSelecionada(), 7);
    // From 7, Previous lands on 5, the bottom of the block. From 5 it goes to 1, again skipping
    // row 4 of the same block.
    anterior->click();   // the nearest change above
    EXPECT_EQ(janela->linhaSelecionada(), 5);
    anterior->click();
    EXPECT_EQ(janela->linhaSelecionada(), 1);
    anterior->click();   // none above: the first row
    EXPECT_EQ(janela->linhaSelecionada(), 0);
    janela->close();
}
