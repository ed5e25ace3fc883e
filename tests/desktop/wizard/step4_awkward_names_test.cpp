// Step 4's lists and logs with table names that look like something else: a name holding
// " (" (which a row count also brings) is linked, counted, struck through and emptied as
// itself, and a created table whose name holds the words of other statements is logged as
// created, by the command that made the statement.
#include "desktop/wizard/step4/desenho_item_lista.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

// The name ends in a parenthesised number, the same shape as the "(3)" a count appends, so every
// check below asks whether the item is still handled by its whole name once a count sits beside
// it.
const QString kVendas = QStringLiteral("\"Vendas (2024)\"");

// Scans by nomeDoItem rather than by text, so a counted item showing "…(3)" is still found under
// its bare name; the first match wins, and nullptr means no item has that name.
QListWidgetItem* itemDoNome(ListaTabelasEtapa4* lista, const QString& nome)
{
    for (int i = 0; i < lista->count(); ++i)
        if (ListaTabelasEtapa4::nomeDoItem(lista->item(i)) == nome)
            return lista->item(i);
    return nullptr;
}

void selecionarSo(ListaTabelasEtapa4* lista, QListWidgetItem* item)
{
    // With extended selection, clearing and then ClearAndSelect leave exactly this item selected
    // and current, whatever mode or selection the list had before.
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->clearSelection();
    lista->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

TEST(Step4AwkwardNames, ANameHoldingAParenthesisIsLinkedCountedStruckThroughAndEmptiedWhole)
{
    ProjetoEtapa4 p;
    const QStringList tabelas{QStringLiteral("CREATE TABLE \"Vendas (2024)\" (ID INTEGER NOT NULL PRIMARY KEY)"),
                              QStringLiteral("INSERT INTO \"Vendas (2024)\" VALUES (1)"),
                              QStringLiteral("INSERT INTO \"Vendas (2024)\" VALUES (2)"),
                              QStringLiteral("INSERT INTO \"Vendas (2024)\" VALUES (3)")};
    p.origem.executar(tabelas);
    p.destino.executar(tabelas);
    p.conectar();
    auto frame = frameEntrado(p);
    ListaTabelasEtapa4* destino = frame->lstBoxTablesDest();
    QListWidgetItem* item = itemDoNome(destino, kVendas);
    ASSERT_NE(item, nullptr) << destino->linhas().join(' ').toStdString();

    // Counted: the item shows its count and keeps its whole name.
    frame->botao(QStringLiteral("btnContar"))->click();
    // Looked up again after the click, and the wait then polls its text, because the count arrives
    // later and not within click().
    item = itemDoNome(destino, kVendas);
    ASSERT_NE(item, nullptr);
    WAIT_UNTIL(item->text().endsWith(QStringLiteral("(3)")));
    EXPECT_EQ(item->text(), kVendas + QStringLiteral("(3)"));
    // nomes() must give one entry equal to the whole quoted name: the appended "(3)" is dropped,
    // but the " (2024)" inside the name is kept.
    EXPECT_EQ(destino->nomes(), QStringList{kVendas});
    // The buttons stay locked while counting runs; waiting for "&Atualizar" keeps the refresh
    // below from running during the count.
    WAIT_UNTIL(frame->botao(QStringLiteral("btnAtualizar"))->isEnabled());

    // Linked by a double click under its whole name, then struck through.
    frame->btnAtualizar1Click();
    item = itemDoNome(destino, kVendas);
    ASSERT_NE(item, nullptr);
    selecionarSo(destino, item);
    EXPECT_EQ(destino->nomeFocado(), kVendas);
    QTest::mouseClick(destino->viewport(), Qt::LeftButton, {}, destino->visualItemRect(item).center());
    QTest::mouseDClick(destino->viewport(), Qt::LeftButton, {}, destino->visualItemRect(item).center());
    // Only the target side is linked so far, so the source field between the bars is still empty.
    EXPECT_EQ(ligacoesDoProjeto(p), QStringList{kVendas + QStringLiteral("||999|1|N")});
    auto* desenho = qobject_cast<DesenharItemLista*>(destino->itemDelegate());
    ASSERT_NE(desenho, nullptr);
    // The delegate decides the strike-through from the item's text split against its name; a name
    // cut at " (" would not be found as linked.
    EXPECT_TRUE(desenho->riscado(PartesDoItem(item->text(), ListaTabelasEtapa4::nomeDoItem(item))));

    // The source side gives the link its source whole, too.
    ListaTabelasEtapa4* origem = frame->lstBoxTablesOrigem();
    QListWidgetItem* itemOrigem = itemDoNome(origem, kVendas);
    ASSERT_NE(itemOrigem, nullptr);
    selecionarSo(origem, itemOrigem);
    QTest::mouseClick(origem->viewport(), Qt::LeftButton, {}, origem->visualItemRect(itemOrigem).center());
    QTest::mouseDClick(origem->viewport(), Qt::LeftButton, {}, origem->visualItemRect(itemOrigem).center());
    // The source field of the same link now holds the whole source name as well.
    EXPECT_EQ(ligacoesDoProjeto(p), QStringList{kVendas + QLatin1Char('|') + kVendas + QStringLiteral("|999|1|N")});

    // "Excluir Dados" empties that very table.
    selecionarSo(destino, itemDoNome(destino, kVendas));
    // Answers the confirmation with yes, so emptying goes ahead without a warning.
    p.t.ui.resposta = true;
    frame->acao(QStringLiteral("LimparDadosTabelasSelecionadas1"))->trigger();
    EXPECT_TRUE(p.t.ui.avisos.isEmpty()) << p.t.ui.avisos.join('|').toStdString();
    // Only the target copy is emptied; the source keeps all three rows.
    EXPECT_EQ(LinhasDaTabela(p.destino, kVendas), 0);
    EXPECT_EQ(LinhasDaTabela(p.origem, kVendas), 3);
}

TEST(Step4AwkwardNames, ACreatedTableWhoseNameHoldsOtherStatementsWordsIsLoggedAsCreated)
{
    ProjetoEtapa4 p;
    // The quoted name holds the words of drop and delete statements, so the log must classify the
    // statement by its command, not by the words in the name.
    const QString nome = QStringLiteral("\"PEDIDOS DROP TABLE DELETE\"");
    p.origem.executar({QStringLiteral("CREATE TABLE ") + nome + QStringLiteral(" (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))")});
    p.conectar();
    auto frame = frameEntrado(p);
    QListWidgetItem* item = itemDoNome(frame->lstBoxTablesOrigem(), nome);
    ASSERT_NE(item, nullptr) << frame->lstBoxTablesOrigem()->linhas().join(' ').toStdString();
    selecionarSo(frame->lstBoxTablesOrigem(), item);
    frame->botao(QStringLiteral("btnCriar"))->click();
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    const QStringList linhas = frame->frmAuxOcorrencia()->linhas();
    const QString texto = linhas.join(QLatin1Char('\n'));
    EXPECT_FALSE(texto.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << texto.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Criando Tabela: ") + nome + QStringLiteral("..."))) << texto.toStdString();
    // No line about removing or deleting data may appear, because this command only creates the
    // table.
    EXPECT_TRUE(linhas.filter(QStringLiteral("Removendo ")).isEmpty()) << texto.toStdString();
    EXPECT_TRUE(linhas.filter(QStringLiteral("Excluindo Dados ")).isEmpty()) << texto.toStdString();
    // Zero rows means the new table exists and is empty.
    EXPECT_EQ(LinhasDaTabela(p.destino, nome), 0) << "the table was created";
}
