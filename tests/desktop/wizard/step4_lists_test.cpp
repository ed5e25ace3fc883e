// Step 4's table lists: filled from real databases of each kind on entering the step and
// by "&Atualizar" (PostgreSQL names qualified by their schema), the filter that picks the
// first matching item, and how an item is drawn (counts green and red, linked tables
// struck through).
#include "desktop/wizard/step4/desenho_item_lista.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Parameterised over a pair of database kinds, source first and target second, so each
// instantiation below runs the whole test against real databases of both kinds.
class Step4ListsPerKind : public ::testing::TestWithParam<ParBases> {};

}  // namespace

TEST_P(Step4ListsPerKind, EnteringTheStepListsBothSidesSortedAndAtualizarListsThemAgain)
{
    ProjetoEtapa4 p(GetParam().origem, GetParam().destino);
    EXIGIR_BASE(p.origem);
    EXIGIR_BASE(p.destino);
    CriarTabelasPadrao(p.origem, p.destino);
    p.conectar();
    auto frame = frameEntrado(p);
    // QAbstractItemModelTester checks each model's signals and row bookkeeping for as long as it
    // lives, so it is made here to watch the lists while "&Atualizar" fills them again below.
    QAbstractItemModelTester testerOrigem(frame->lstBoxTablesOrigem()->model());
    QAbstractItemModelTester testerDestino(frame->lstBoxTablesDest()->model());
    // The same sorted names are expected for every pair of kinds: the source has LOG_ORIGEM where
    // the target has FORNECEDORES, and both share CLIENTES, PEDIDOS and PRODUTOS.
    const QStringList origem{QStringLiteral("CLIENTES"), QStringLiteral("LOG_ORIGEM"), QStringLiteral("PEDIDOS"),
                             QStringLiteral("PRODUTOS")};
    const QStringList destino{QStringLiteral("CLIENTES"), QStringLiteral("FORNECEDORES"), QStringLiteral("PEDIDOS"),
                              QStringLiteral("PRODUTOS")};
    EXPECT_EQ(nomesComparaveis(frame->lstBoxTablesOrigem()), origem);
    EXPECT_EQ(nomesComparaveis(frame->lstBoxTablesDest()), destino);
    // PostgreSQL lists its tables under their schema.
    for (auto [lista, base] : {std::pair{frame->lstBoxTablesOrigem(), &p.origem}, std::pair{frame->lstBoxTablesDest(), &p.destino}})
        if (base->base() == BaseReal::PostgreSQL) {
            // The raw lines are checked here because nomesComparaveis gives the same names for
            // every kind; on failure the message prints every line of the list.
            EXPECT_TRUE(lista->linhas().contains(QStringLiteral("public.clientes"))) << lista->linhas().join(QLatin1Char(' ')).toStdString();
        }

    // A table made meanwhile shows after "&Atualizar", which also puts the first page in front.
    p.destino.executar({QStringLiteral("CREATE TABLE ZONAS (ID INTEGER NOT NULL PRIMARY KEY)")});
    // The page control is moved away from the first page so that the check below proves the
    // refresh brought page 0 back to the front.
    frame->cxPgControl()->setCurrentIndex(3);
    frame->botao(QStringLiteral("btnAtualizar"))->click();
    // ZONAS sorts after CLIENTES, FORNECEDORES, PEDIDOS and PRODUTOS, so it must be the last of
    // the five target names.
    EXPECT_EQ(nomesComparaveis(frame->lstBoxTablesDest()).last(), QStringLiteral("ZONAS"));
    EXPECT_EQ(frame->cxPgControl()->currentIndex(), 0);
    // The wait message must have been shown during the refresh, and every wait that was opened
    // must have been closed again, leaving the count at 0.
    EXPECT_TRUE(p.t.ui.aguardes.contains(QStringLiteral("Atualizando Dados Consulta...")));
    EXPECT_EQ(p.t.ui.aguardesAbertos, 0);
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

// Each of the four kinds appears once as a source and once as a target; NomeParBases names each
// instance after its pair.
INSTANTIATE_TEST_SUITE_P(Kinds, Step4ListsPerKind,
                         ::testing::Values(ParBases{BaseReal::SQLite, BaseReal::Firebird},
                                           ParBases{BaseReal::PostgreSQL, BaseReal::MariaDB},
                                           ParBases{BaseReal::Firebird, BaseReal::PostgreSQL},
                                           ParBases{BaseReal::MariaDB, BaseReal::SQLite}),
                         NomeParBases);

TEST(Step4Lists, TypingInTheFilterSelectsOneItemAndAClickInTheListSelectsSeveralAgain)
{
    ProjetoEtapa4 p;
    CriarTabelasPadrao(p.origem, p.destino);
    p.conectar();
    auto frame = frameEntrado(p);
    // The list must be on screen so that the clicks at item rectangles below land on real items.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    ListaTabelasEtapa4* lista = frame->lstBoxTablesOrigem();
    auto* filtro = frame->findChild<QLineEdit*>(QStringLiteral("edtLocTableOrigem"));
    struct Caso {
        const char* digitado;
        const char* selecionado;   // nullptr: what was selected stays
    };
    // "p" picks PEDIDOS because it sorts before PRODUTOS; "pr" narrows it to PRODUTOS; "x" matches
    // nothing, so LOG_ORIGEM stays selected and exactly one item is still selected.
    for (const Caso& c : {Caso{"p", "PEDIDOS"}, Caso{"pr", "PRODUTOS"}, Caso{"LOG", "LOG_ORIGEM"}, Caso{"x", nullptr}}) {
        SCOPED_TRACE(c.digitado);
        // Clearing first makes each case start from an empty filter rather than appending to the
        // previous text.
        filtro->clear();
        QTest::keyClicks(filtro, QLatin1String(c.digitado));
        EXPECT_EQ(lista->selectionMode(), QAbstractItemView::SingleSelection);
        if (c.selecionado) {
            EXPECT_EQ(lista->nomeFocado(), QLatin1String(c.selecionado));
        }
        EXPECT_EQ(lista->selectedItems().size(), 1);
    }
    // A plain click puts the list back into extended selection; the shift-click on item 2 then
    // selects items 0 to 2: CLIENTES, LOG_ORIGEM and PEDIDOS.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
    EXPECT_EQ(lista->selectionMode(), QAbstractItemView::ExtendedSelection);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ShiftModifier, lista->visualItemRect(lista->item(2)).center());
    EXPECT_EQ(lista->nomesSelecionados(),
              (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("LOG_ORIGEM"), QStringLiteral("PEDIDOS")}));
}

TEST(Step4Lists, AnItemIsDrawnWithItsCountGreenForNoRowsRedOtherwiseAndLinkedTablesStruckThrough)
{
    struct Caso {
        const char* texto;
        const char* nome;
        const char* contagem;
    };
    // Surrounding spaces are dropped, a text without parentheses has an empty count, and in
    // "VENDAS(2020)(5)" only the first parenthesised group, "(2020)", is taken as the count.
    for (const Caso& c : {Caso{"CLIENTES", "CLIENTES", ""}, Caso{"CLIENTES(12)", "CLIENTES", "(12)"},
                          Caso{" PEDIDOS(0) ", "PEDIDOS", "(0)"}, Caso{"VENDAS(2020)(5)", "VENDAS", "(2020)"}}) {
        SCOPED_TRACE(c.texto);
        const PartesItemLista partes = PartesDoItem(QLatin1String(c.texto));
        EXPECT_EQ(partes.nome, QLatin1String(c.nome));
        EXPECT_EQ(partes.contagem, QLatin1String(c.contagem));
        // nomeTabela must agree with PartesDoItem on the name for every case.
        EXPECT_EQ(ListaTabelasEtapa4::nomeTabela(QLatin1String(c.texto)), QLatin1String(c.nome));
    }
    // Only a zero count such as "(0)" is drawn green, (0,128,0); any other count, such as "(12)",
    // is drawn red.
    EXPECT_EQ(DesenharItemLista::corDaContagem(QStringLiteral("(0)")), kCorContagemVazia);
    EXPECT_EQ(DesenharItemLista::corDaContagem(QStringLiteral("(12)")), kCorContagem);
    EXPECT_EQ(kCorContagemVazia, QColor(0, 128, 0));
    EXPECT_EQ(kCorContagem, QColor(Qt::red));

    const QStringList vinculadas{QStringLiteral("CLIENTES")};
    DesenharItemLista destino([&](const QString& t) { return vinculadas.contains(t); });
    EXPECT_TRUE(destino.riscado(QStringLiteral("CLIENTES")));
    EXPECT_FALSE(destino.riscado(QStringLiteral("PEDIDOS")));
    // The predicate only knows "CLIENTES", so riscado must strip the count before asking it.
    EXPECT_TRUE(destino.riscado(QStringLiteral("CLIENTES(3)")));   // still linked beside its count
    EXPECT_FALSE(destino.riscado(QStringLiteral("PEDIDOS(3)")));
    // Built with an empty function, the drawer strikes nothing through.
    DesenharItemLista origem({});
    EXPECT_FALSE(origem.riscado(QStringLiteral("CLIENTES")));
}
