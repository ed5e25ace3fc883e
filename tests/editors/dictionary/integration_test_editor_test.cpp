// The first version of the integration-test editor on a real knowledge base: without the
// test objects (as the program creates a knowledge base) it says so and registers nothing;
// with them a new test name is checked, registered once and shown in the tree; the
// parameters are the target table's columns.
#include "editors/dictionary/teste_integracao_base.h"
#include "editors/dictionary/tfrm_teste_integracao.h"
#include "tests/editors/kb_editors_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Every test runs against a SQLite target holding CLIENTES with three columns. These columns
// become the editor's parameters.
class TesteIntegracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An `ASSERT` in `SetUp` ends the test before its body if the target cannot be connected.
        ASSERT_TRUE(f.conectarDestino(BaseReal::SQLite));
        f.destino().executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER, NOME VARCHAR(60), CPF VARCHAR(14))")});
    }
    // Creates the table and generator the editor needs to register tests. A test that skips this
    // call sees both as missing.
    void criarObjetos()
    {
        f.kb.executar(QStringLiteral("CREATE TABLE VESK_TESTE_INTEGRACAO (VESK_TESTE_INTEGRACAO_ID INTEGER NOT NULL "
                                     "PRIMARY KEY, VESK_TESTE_INTEGRACAO_TABELA VARCHAR(200))"));
        f.kb.executar(QStringLiteral("CREATE GENERATOR GEN_VESK_TESTE_INTEGRACAO_ID"));
    }
    TfrmTesteIntegracao* abrir()
    {
        // The table and field are passed with surrounding spaces. The title and `AlTabela()` show
        // them trimmed. `principal` is the parent widget.
        auto* janela = new TfrmTesteIntegracao(f.t.dm, QStringLiteral(" CLIENTES "), QStringLiteral(" CPF "),
                                               QStringLiteral("VARCHAR(14)"), f.projeto, &principal);
        janela->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela));
        return janela;
    }
    // Gathers the column-0 texts of a node's direct children, in tree order.
    static QStringList textos(const QTreeWidgetItem* no)
    {
        QStringList r;
        for (int i = 0; i < no->childCount(); ++i)
            r << no->child(i)->text(0);
        return r;
    }
    QAction* criarTeste(TfrmTesteIntegracao* janela)
    {
        return janela->menuTestes()->findChild<QAction*>(QStringLiteral("CriarNovoTeste1"));
    }

    KbEditorsFixture f;
    QWidget principal;
};

}  // namespace

TEST_F(TesteIntegracao, TreesShowTheGroupsAndTheTablesColumnsAsParameters)
{
    criarObjetos();
    TfrmTesteIntegracao* janela = abrir();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Teste Integração [CLIENTES -> CPF]"));
    EXPECT_EQ(janela->AlTabela(), QStringLiteral("CLIENTES"));
    auto* parametros = janela->findChild<QTreeWidget*>(QStringLiteral("lstParmetros"));
    ASSERT_EQ(parametros->topLevelItemCount(), 1);
    EXPECT_EQ(parametros->topLevelItem(0)->text(0), QStringLiteral("Parâmetros"));
    EXPECT_EQ(textos(parametros->topLevelItem(0)), (QStringList{QStringLiteral(":ID"), QStringLiteral(":NOME"), QStringLiteral(":CPF")}));
    auto* testes = janela->findChild<QTreeWidget*>(QStringLiteral("ListTest"));
    ASSERT_EQ(testes->topLevelItemCount(), 2);
    EXPECT_EQ(testes->topLevelItem(0)->text(0), QStringLiteral("Métodos Públicos"));
    EXPECT_EQ(testes->topLevelItem(1)->text(0), QStringLiteral("Métodos Privados"));
    EXPECT_TRUE(janela->findChild<QLabel*>(QStringLiteral("lblObjetosAusentes"))->isHidden());
    EXPECT_TRUE(janela->findChild<QLineEdit*>(QStringLiteral("edtTabela"))->isReadOnly());
    EXPECT_TRUE(janela->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(TesteIntegracao, NamesAreCheckedAskedAgainAndRegisteredOnce)
{
    criarObjetos();
    TfrmTesteIntegracao* janela = abrir();
    auto* testes = janela->findChild<QTreeWidget*>(QStringLiteral("ListTest"));
    // The private-methods group is selected, so the new test is placed under it.
    testes->setCurrentItem(testes->topLevelItem(1));
    // Answers are consumed in order. "Valida CPF" is refused for its space and "ValidaCPFé" for
    // its accent, each with a warning and a new prompt. " ValidaCPF " is accepted trimmed.
    f.t.ui.respostasTexto = {QStringLiteral("Valida CPF"), QStringLiteral("ValidaCPFé"), QStringLiteral(" ValidaCPF ")};
    criarTeste(janela)->trigger();
    EXPECT_EQ(f.t.ui.avisos,
              (QStringList{QStringLiteral("Atenção Nome do Método Inválido. Não pode conter espaços."),
                           QStringLiteral("Atenção Nome do Método Inválido. Não é Permitido Acentuação ou Caracter Especial.")}));
    // The first prompt proposes a default name, and each refused answer is proposed again in the
    // next prompt.
    EXPECT_EQ(f.t.ui.textosPropostos,
              (QStringList{QStringLiteral("NomeTesteIntegracao"), QStringLiteral("Valida CPF"), QStringLiteral("ValidaCPFé")}));
    EXPECT_EQ(f.t.ui.perguntasTexto.value(0), QStringLiteral("Teste Integração:"));
    EXPECT_EQ(textos(testes->topLevelItem(1)), QStringList{QStringLiteral("ValidaCPF")});
    // The test name is stored in the `..._TABELA` column of the registration table.
    const QVariant id = f.kb.valor(QStringLiteral("SELECT VESK_TESTE_INTEGRACAO_ID FROM VESK_TESTE_INTEGRACAO WHERE "
                                                  "VESK_TESTE_INTEGRACAO_TABELA = 'ValidaCPF'"));
    ASSERT_FALSE(id.isNull());

    // The same name again reuses its row; the tree gets a second node. Cancel adds nothing.
    testes->setCurrentItem(testes->topLevelItem(1)->child(0));
    // The first trigger answers with the existing name. The second trigger gets `nullopt`, which
    // acts as cancel.
    f.t.ui.respostasTexto = {QStringLiteral("ValidaCPF"), std::nullopt};
    criarTeste(janela)->trigger();
    criarTeste(janela)->trigger();
    // Reusing a name adds no row, and `GetIdTesteIntegracao` returns the first id. The tree still
    // gains a node, while the cancel adds none, giving two nodes in total.
    EXPECT_EQ(f.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_TESTE_INTEGRACAO")).toInt(), 1);
    EXPECT_EQ(GetIdTesteIntegracao(QStringLiteral("ValidaCPF"), f.kb.conexao()), id.toInt());
    int nos = 0;
    for (int g = 0; g < testes->topLevelItemCount(); ++g)
        nos += testes->topLevelItem(g)->childCount();
    EXPECT_EQ(nos, 2);
    EXPECT_TRUE(f.t.ui.erros.isEmpty()) << f.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TesteIntegracao, MissingKnowledgeBaseObjectsAreSaidAndNothingIsRegistered)
{
    // The missing objects are listed with the table first and then the generator. The note joins
    // them with ", ".
    EXPECT_EQ(ObjetosTesteIntegracaoAusentes(f.kb.conexao()),
              (QStringList{QStringLiteral("VESK_TESTE_INTEGRACAO"), QStringLiteral("GEN_VESK_TESTE_INTEGRACAO_ID")}));
    TfrmTesteIntegracao* janela = abrir();
    auto* nota = janela->findChild<QLabel*>(QStringLiteral("lblObjetosAusentes"));
    EXPECT_FALSE(nota->isHidden());
    EXPECT_TRUE(nota->text().contains(QStringLiteral("VESK_TESTE_INTEGRACAO, GEN_VESK_TESTE_INTEGRACAO_ID")));
    // Without the objects, the create action is disabled.
    EXPECT_FALSE(criarTeste(janela)->isEnabled());
    // Even when asked, it tells instead of failing.
    f.t.ui.respostaTexto = QStringLiteral("ValidaCPF");
    // Calling `CriarNovoTeste` directly asks no question, shows the note's text as a warning and
    // records no error.
    janela->CriarNovoTeste();
    EXPECT_TRUE(f.t.ui.perguntasTexto.isEmpty());
    EXPECT_EQ(f.t.ui.avisos, QStringList{nota->text()});
    EXPECT_TRUE(f.t.ui.erros.isEmpty());
    // The trees are still there to look at.
    EXPECT_EQ(janela->findChild<QTreeWidget*>(QStringLiteral("lstParmetros"))->topLevelItem(0)->childCount(), 3);
}
