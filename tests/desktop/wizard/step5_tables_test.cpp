// Step 5: the finished tables in "Converte", the moves between the lists, the search,
// Atualizar and the signal that ties Next to "Converte".
#include "desktop/wizard/lista_tabelas_converte.h"
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"
#include "tests/desktop/wizard/wizard_fixture.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

// Clears the selection, then selects every item whose text is listed; texts with no matching item
// are ignored.
void selecionar(ListaTabelasConverte* lista, const QStringList& textos)
{
    lista->clearSelection();
    for (int i = 0; i < lista->count(); ++i)
        if (textos.contains(lista->item(i)->text()))
            lista->item(i)->setSelected(true);
}

}  // namespace

TEST(Step5Tables, EnteringFillsConverteWithTheFinishedTablesOnlyWhenBothListsAreEmpty)
{
    WizardFixture w;
    TfrmFrameSelTabelasConverte frame(w.t.dm);
    // The tester checks the list model's consistency on every change made during the test, not
    // only at the end.
    QAbstractItemModelTester tester(frame.lstBoxTablesConverte()->model());
    QSignalSpy next(&frame, &TfrmFrameSelTabelasConverte::converteMudou);
    // Both lists start empty, so entering fills Converte with exactly the finished tables in their
    // order.
    frame.entrarEtapa();
    EXPECT_EQ(frame.tabelasConverte(), w.finalizadas);
    EXPECT_TRUE(frame.tabelasNaoConverte().isEmpty());
    ASSERT_FALSE(next.isEmpty());
    // The last emission carries true because Converte now has items.
    EXPECT_TRUE(next.last().at(0).toBool());
    EXPECT_TRUE(frame.permiteAvancar());

    // Entering again keeps the user's choice.
    selecionar(frame.lstBoxTablesConverte(), {w.finalizadas[0]});
    frame.btnRemoveConvClick();
    // Entering again does not refill, because Não Converte is no longer empty, so the moved table
    // stays there.
    frame.entrarEtapa();
    EXPECT_EQ(frame.tabelasNaoConverte(), QStringList{w.finalizadas[0]});
    EXPECT_EQ(frame.tabelasConverte().size(), w.finalizadas.size() - 1);
}

TEST(Step5Tables, MovingSelectedItemsAppendsThemInReverseAndSelectsTheItemAtTheOldPosition)
{
    WizardFixture w;
    TfrmFrameSelTabelasConverte frame(w.t.dm);
    frame.entrarEtapa();
    // Moves everything to Não Converte first, so the moves below start from a known order.
    frame.btnRemoveAllClick();
    ASSERT_EQ(frame.tabelasNaoConverte(), w.finalizadas);
    const QString a = w.finalizadas[0], b = w.finalizadas[1], c = w.finalizadas[2], d = w.finalizadas[3];

    selecionar(frame.lstBoxTablesNacConverte(), {a, b, c});
    frame.findChild<QToolButton*>(QStringLiteral("btnSeleciona"))->click();
    // a, b, c are appended in reverse. d, now at row 0 where a was, becomes the only selected
    // item.
    EXPECT_EQ(frame.tabelasConverte(), (QStringList{c, b, a}));
    EXPECT_EQ(frame.tabelasNaoConverte(), QStringList{d});
    ASSERT_EQ(frame.lstBoxTablesNacConverte()->selectedItems().size(), 1);
    EXPECT_EQ(frame.lstBoxTablesNacConverte()->selectedItems()[0]->text(), d);

    // Moving the last item empties the list and selects nothing.
    QSignalSpy next(&frame, &TfrmFrameSelTabelasConverte::converteMudou);
    // Only d is selected, so this moves it. The list empties and d is appended after c, b, a.
    frame.btnSelecionaClick();
    EXPECT_TRUE(frame.tabelasNaoConverte().isEmpty());
    EXPECT_EQ(frame.tabelasConverte(), (QStringList{c, b, a, d}));

    // Nothing selected: nothing moves.
    frame.lstBoxTablesConverte()->clearSelection();
    frame.btnRemoveConvClick();
    EXPECT_EQ(frame.tabelasConverte().size(), 4);

    // Emptying "Converte" tells Next to stop.
    frame.btnRemoveAllClick();
    ASSERT_FALSE(next.isEmpty());
    EXPECT_FALSE(next.last().at(0).toBool());
    EXPECT_FALSE(frame.permiteAvancar());
    // Emptying Converte sends false, and all four tables end in Não Converte.
    EXPECT_EQ(frame.lstBoxTablesNacConverte()->count(), 4);
}

TEST(Step5Tables, DoubleClickAndEnterMoveToThePartnerList)
{
    WizardFixture w;
    TfrmFrameSelTabelasConverte frame(w.t.dm);
    // The frame is shown and made active so the key and mouse events below reach the lists.
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.entrarEtapa();
    ListaTabelasConverte* converte = frame.lstBoxTablesConverte();
    selecionar(converte, {w.finalizadas[1]});
    converte->setFocus();
    // Return on Converte with an item selected moves that item to Não Converte.
    QTest::keyClick(converte, Qt::Key_Return);
    EXPECT_EQ(frame.tabelasNaoConverte(), QStringList{w.finalizadas[1]});

    ListaTabelasConverte* nao = frame.lstBoxTablesNacConverte();
    // Não Converte now holds only the table just moved, at row 0.
    nao->item(0)->setSelected(true);
    const QRect r = nao->visualItemRect(nao->item(0));
    // A double click as the platform delivers it: press, release, then the double click.
    QTest::mouseClick(nao->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(nao->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(frame.tabelasNaoConverte().isEmpty());
    EXPECT_EQ(frame.tabelasConverte().last(), w.finalizadas[1]);
}

TEST(Step5Tables, SearchSelectsTheFirstItemBeginningWithTheTypedLetters)
{
    WizardFixture w;
    TfrmFrameSelTabelasConverte frame(w.t.dm);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.entrarEtapa();
    auto* pesquisa = frame.findChild<QLineEdit*>(QStringLiteral("edtLocTableConverte"));
    pesquisa->setFocus();
    WAIT_UNTIL(pesquisa->hasFocus());
    // While the search field has the focus, Converte is in single selection; the last line checks
    // it returns to extended once the focus leaves.
    EXPECT_EQ(frame.lstBoxTablesConverte()->selectionMode(), QAbstractItemView::SingleSelection);
    struct Caso {
        const char* digitado;
        int linha;
    };
    // CLIENTES(…) comes before CIDADES(…) in the list, and "ci" finds CIDADES.
    for (const Caso& c : {Caso{"cli", 0}, Caso{"ci", 3}, Caso{"VENDAS(", 2}, Caso{"x", 2}}) {
        SCOPED_TRACE(c.digitado);
        pesquisa->clear();
        QTest::keyClicks(pesquisa, QString::fromUtf8(c.digitado));
        ASSERT_EQ(frame.lstBoxTablesConverte()->selectedItems().size(), 1);
        EXPECT_EQ(frame.lstBoxTablesConverte()->currentRow(), c.linha);
    }
    frame.lstBoxTablesNacConverte()->setFocus();
    // Waits because the mode changes only once the focus change has been delivered.
    WAIT_EQ(frame.lstBoxTablesConverte()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST(Step5Tables, AtualizarPutsEveryFinishedTableBackIntoConverte)
{
    WizardFixture w;
    TfrmFrameSelTabelasConverte frame(w.t.dm);
    frame.entrarEtapa();
    selecionar(frame.lstBoxTablesConverte(), {w.finalizadas[0], w.finalizadas[2]});
    frame.btnRemoveConvClick();
    // Clicks the button by object name. Every finished table comes back into Converte in its
    // original order, and Não Converte is emptied.
    frame.findChild<QPushButton*>(QStringLiteral("btnAtualizar1"))->click();
    EXPECT_EQ(frame.tabelasConverte(), w.finalizadas);
    EXPECT_TRUE(frame.tabelasNaoConverte().isEmpty());
}
