/*
 * Tests how the project repository reads a project's tables, its name and its variable-form
 * entries back from a test knowledge base. Each test builds projects, tables, variables and form
 * rows through BaseConhecimentoDeTeste, then calls a repository function on the base's connection
 * and compares the exact text or flag it returns. The fixture's tables cover every case the two
 * table listings tell apart: a null second value, an "N" flag, a padded name, a tie in order, and
 * a table that belongs to another project.
 */
#include "common/repository/project_repository_project.h"
#include "common/repository/project_repository_tables.h"
#include "tests/support/kb_project.h"

#include <gtest/gtest.h>

namespace {

// Seven tables go into "Vendas" and one into "Outro"; the ids returned by incluirTabela are kept
// because the run list writes each table's id after its name.
class TabelasDoProjeto : public ::testing::Test {
protected:
    void SetUp() override
    {
        projeto_ = kb_.criarProjeto(QStringLiteral("Vendas"));
        outro_ = kb_.criarProjeto(QStringLiteral("Outro"));
        clientes_ = kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), "S", 2});
        pedidos_ = kb_.incluirTabela(projeto_, {QStringLiteral("PEDIDOS"), QStringLiteral("select * from pedidos"), "S", 1});
        itens_ = kb_.incluirTabela(projeto_, {QStringLiteral("ITENS"), QStringLiteral("ITENS"), "N", 3});
        // The null second value is what keeps this table out of the run list while the plain name
        // list still shows it.
        semOrigem_ = kb_.incluirTabela(projeto_, {QStringLiteral("SEM_ORIGEM"), QVariant(), "S", 4});
        // The padded name is there to show that both listings trim it.
        espacos_ = kb_.incluirTabela(projeto_, {QStringLiteral("  ESPACOS  "), QStringLiteral("ESPACOS"), "S", 5});
        // Two tables with the same order number keep the order of their ids.
        empateA_ = kb_.incluirTabela(projeto_, {QStringLiteral("EMPATE_A"), QStringLiteral("A"), "S", 6});
        empateB_ = kb_.incluirTabela(projeto_, {QStringLiteral("EMPATE_B"), QStringLiteral("B"), "S", 6});
        kb_.incluirTabela(outro_, {QStringLiteral("DE_OUTRO"), QStringLiteral("X"), "S", 1});
    }

    // Builds one expected run-list line: linha("PEDIDOS", 42) gives "PEDIDOS(42)\r", with the id
    // between parentheses and a carriage return after every line, including the last.
    static QString linha(const char* nome, int id) { return QString::fromLatin1(nome) + QStringLiteral("(%1)\r").arg(id); }

    BaseConhecimentoDeTeste kb_;
    int projeto_ = 0, outro_ = 0;
    int clientes_ = 0, pedidos_ = 0, itens_ = 0, semOrigem_ = 0, espacos_ = 0, empateA_ = 0, empateB_ = 0;
};

// Only tables flagged "S" whose second value is not null come out, sorted by the fourth value:
// PEDIDOS 1, CLIENTES 2, ESPACOS 5, then the two tables tied at 6 in id order; ITENS ("N") and
// SEM_ORIGEM (null) are left out.
TEST_F(TabelasDoProjeto, RunListHoldsFinishedTablesWithSourceInOrderEachLineEndedByCarriageReturn)
{
    EXPECT_EQ(GetTabelasDestinoConversao(projeto_, kb_.conexao()),
              linha("PEDIDOS", pedidos_) + linha("CLIENTES", clientes_) + linha("ESPACOS", espacos_) +
                  linha("EMPATE_A", empateA_) + linha("EMPATE_B", empateB_));
}

// Unlike the run list, this one keeps all seven tables whatever their flag or second value, has no
// ids, and puts "\r" only between names; the second project yields only its own table.
TEST_F(TabelasDoProjeto, TargetNamesOfEveryTableInOrderWithoutTrailingBreak)
{
    EXPECT_EQ(GetTabelasConversao(projeto_, kb_.conexao()),
              QStringLiteral("PEDIDOS\rCLIENTES\rITENS\rSEM_ORIGEM\rESPACOS\rEMPATE_A\rEMPATE_B"));
    EXPECT_EQ(GetTabelasConversao(outro_, kb_.conexao()), QStringLiteral("DE_OUTRO"));
}

// An empty project, id 0 and an id that does not exist all give empty text from both listings
// rather than an error.
TEST_F(TabelasDoProjeto, ProjectWithoutTablesGivesEmptyTexts)
{
    const int vazio = kb_.criarProjeto(QStringLiteral("Vazio"));
    for (int id : {vazio, 0, 987654}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetTabelasDestinoConversao(id, kb_.conexao()), QString());
        EXPECT_EQ(GetTabelasConversao(id, kb_.conexao()), QString());
    }
}

// Item 1 returns the project's name with its outer spaces removed; the accented letter and the
// apostrophe must come back unchanged.
TEST(DadosDoProjeto, ItemOneIsTheTrimmedNameAnyOtherItemIsEmpty)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("  Migração d'Ana  "));
    struct Caso {
        int projeto;
        int item;
        const char* esperado;
    };
    // Items 0 and 2 and a project id that does not exist all give empty text.
    const Caso casos[] = {
        {projeto, 1, "Migração d'Ana"}, {projeto, 0, ""}, {projeto, 2, ""}, {projeto + 100, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.projeto << " item " << c.item);
        EXPECT_EQ(GetDadosConversao(c.projeto, c.item, kb.conexao()), QString::fromUtf8(c.esperado));
    }
}

// ExisteVariavelForm is true when a form row exists for a variable of that project or for a public
// variable, whatever the row's active flag.
TEST(FormularioDeVariaveis, EntriesOfTheProjectOrOfPublicVariablesCountActiveOrNot)
{
    BaseConhecimentoDeTeste kb;
    const int p1 = kb.criarProjeto(QStringLiteral("P1"));
    const int p2 = kb.criarProjeto(QStringLiteral("P2"));
    // A project variable gets type 2 and the project id; a public one (projeto 0) gets type 1 and
    // a null project id.
    auto variavel = [&](const char* nome, int projeto) {
        return kb.inserir(QStringLiteral("VESK_VARIAVEIS"),
                          {{QStringLiteral("VESK_VARIAVEIS_TIPO"), projeto ? 2 : 1},
                           {QStringLiteral("VESK_VARIAVEIS_VAR"), QString::fromLatin1(nome)},
                           {QStringLiteral("VESK_VARIAVEIS_TYPE"), QStringLiteral("C")},
                           {QStringLiteral("VESK_VARIAVEIS_VALOR"), QStringLiteral("x")},
                           {QStringLiteral("VESK_CONVERSAO_ID"), projeto ? QVariant(projeto) : QVariant()}});
    };
    auto formulario = [&](int variavelId, const char* ativo) {
        kb.inserir(QStringLiteral("VESK_VARIAVEIS_FORM"), {{QStringLiteral("VESK_VARIAVEIS_ID"), variavelId},
                                                           {QStringLiteral("VESK_VARIAVEIS_FORM_LABEL"), QStringLiteral("Rótulo")},
                                                           {QStringLiteral("VESK_VARIAVEIS_FORM_ORDEM"), 1},
                                                           {QStringLiteral("VESK_VARIAVEIS_FORM_ATIVO"), QString::fromLatin1(ativo)}});
    };
    // A variable with no form row does not count.
    variavel("SEM_FORM", p1);
    EXPECT_FALSE(ExisteVariavelForm(p1, kb.conexao()));

    formulario(variavel("DO_P1", p1), "N");   // an inactive entry counts as well
    EXPECT_TRUE(ExisteVariavelForm(p1, kb.conexao()));
    // P1's form row does not count for P2.
    EXPECT_FALSE(ExisteVariavelForm(p2, kb.conexao()));

    // A public variable's form row counts for every project, so P2 now has one too.
    formulario(variavel("PUBLICA", 0), "S");
    EXPECT_TRUE(ExisteVariavelForm(p2, kb.conexao()));
}

}  // namespace
