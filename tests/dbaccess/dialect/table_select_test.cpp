/*
 * Checks GetSQLSelectTabela, which turns a table name into SELECT * FROM text for a source or
 * target side. It picks or keeps the access layer in its in/out classe argument, may store the
 * bracket setting, and hands the finished text to a substitution callback. Also checks
 * GetIdTabelaConversao, which looks a target table up by name and project in a test knowledge
 * base. It returns 0 when nothing matches and throws ErroExecucaoSQL when the query fails.
 */
#include "dbaccess/dialect/table_select.h"

#include "tests/dbaccess/dialect_test_support.h"
#include "tests/support/kb_project.h"

#include <gtest/gtest.h>

TEST(GetSQLSelectTabela, SelectPerSideAndAccessLayer)
{
    using L = std::optional<Layer>;
    struct Caso {
        const char* texto;
        const char* lado;
        const char* origem;
        const char* destino;
        const char* colchete;   // DEFAULT_COLCHET_ODBC_ORG; empty: not set
        L classeAntes;
        const char* esperado;
        L classeDepois;
    };
    // Excel names are always bracketed, never twice. An ODBC source brackets unless the setting is
    // N, and an empty setting acts as S. Text that already begins with a select, in any case and
    // after blanks, is returned untouched. An unknown source kind returns the text and clears the
    // layer. Another side builds the SELECT only when a layer was given. Excel or ODBC sources and
    // Access targets get Ado.
    const Caso casos[] = {
        {"Planilha1$", "Origem", "Excel", "Firebird", "S", {}, "SELECT * FROM [Planilha1$]", Layer::Ado},
        {"Planilha1$", "Origem", "Excel", "Firebird", "N", {}, "SELECT * FROM [Planilha1$]", Layer::Ado},
        {"[Planilha1$]", "Origem", "Excel", "Firebird", "N", {}, "SELECT * FROM [Planilha1$]", Layer::Ado},
        {" Clientes ", "Origem", "ODBC", "Firebird", "", {}, "SELECT * FROM [Clientes]", Layer::Ado},
        {" Clientes ", "Origem", "ODBC", "Firebird", "N", {}, "SELECT * FROM Clientes", Layer::Ado},
        {" Clientes ", "Destino", "Firebird", "Access", "S", {}, "SELECT * FROM Clientes", Layer::Ado},
        {" Clientes ", "Destino", "Excel", "Access", "S", {}, "SELECT * FROM [Clientes]", Layer::Ado},
        {" CLIENTES ", "Origem", "Firebird", "MySQL", "S", {}, "SELECT * FROM CLIENTES", Layer::DbExpress},
        {" clientes ", "Destino", "Firebird", "PostgreSQL", "S", {}, "SELECT * FROM clientes", Layer::Zeos},
        {" clientes ", "Destino", "Firebird", "SQLite", "S", {}, "SELECT * FROM clientes", Layer::Zeos},
        {"select id from clientes", "Origem", "Firebird", "SQLite", "S", {}, "select id from clientes", Layer::DbExpress},
        {" Select * From [Planilha1$] ", "Origem", "Excel", "SQLite", "S", {}, " Select * From [Planilha1$] ", Layer::Ado},
        {"T", "Origem", "Desconhecido", "Firebird", "S", Layer::DbExpress, "T", L{}},
        {"T", "Outro", "Firebird", "Firebird", "S", Layer::Zeos, "SELECT * FROM T", Layer::Zeos},
        {"T", "Outro", "Firebird", "Firebird", "S", L{}, "T", L{}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " " + c.lado + " " + c.origem + "/" + c.destino);
        ConfiguracaoEmMemoria config;
        // An empty colchete leaves the key unset, so the default is tested.
        if (*c.colchete)
            config = ConfiguracaoEmMemoria({{QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), QLatin1String(c.colchete)}});
        // classe is passed by reference and overwritten, so each case starts from its own copy.
        L classe = c.classeAntes;
        const QString sql = GetSQLSelectTabela(QLatin1String(c.texto), QLatin1String(c.lado), classe,
                                               {QLatin1String(c.origem), QLatin1String(c.destino)}, config.leitor(), {});
        EXPECT_EQ(sql, QLatin1String(c.esperado));
        EXPECT_EQ(classe, c.classeDepois);
    }
}

TEST(GetSQLSelectTabela, BracketSettingIsReadOnlyForAnAdoSource)
{
    std::optional<Layer> classe;
    const ConfiguracaoEmMemoria config;
    GetSQLSelectTabela(QStringLiteral("T"), QStringLiteral("Origem"), classe,
                       {QStringLiteral("Firebird"), QStringLiteral("ODBC")}, config.leitor(), {});
    GetSQLSelectTabela(QStringLiteral("T"), QStringLiteral("Destino"), classe,
                       {QStringLiteral("Firebird"), QStringLiteral("ODBC")}, config.leitor(), {});
    // Neither side touches the setting when the source is Firebird and the target is ODBC.
    EXPECT_FALSE(config.contem(QStringLiteral("DEFAULT_COLCHET_ODBC_ORG")));
    GetSQLSelectTabela(QStringLiteral("T"), QStringLiteral("Origem"), classe,
                       {QStringLiteral("CSV"), QStringLiteral("Firebird")}, config.leitor(), {});
    // A CSV source does store S, written through the reader even though config is declared const.
    EXPECT_EQ(config.valor(QStringLiteral("DEFAULT_COLCHET_ODBC_ORG")), QStringLiteral("S"));
}

TEST(GetSQLSelectTabela, VariablesAreReplacedInTheFinishedText)
{
    std::optional<Layer> classe;
    const ConfiguracaoEmMemoria config;
    QStringList vistos;
    const SubstituidorVariaveis substituir = [&](const QString& texto) {
        vistos << texto;
        return QString(texto).replace(QStringLiteral("@TABELA"), QStringLiteral("CLIENTES"));
    };
    EXPECT_EQ(GetSQLSelectTabela(QStringLiteral(" @TABELA "), QStringLiteral("Origem"), classe,
                                 {QStringLiteral("Firebird"), QStringLiteral("Firebird")}, config.leitor(), substituir),
              QStringLiteral("SELECT * FROM CLIENTES"));
    // The callback runs once, on the assembled SELECT with the name already trimmed, not on the
    // raw name with its blanks.
    EXPECT_EQ(vistos, QStringList({"SELECT * FROM @TABELA"}));
}

// ---- table id lookup on the knowledge base ----

TEST(GetIdTabelaConversao, FindsTheTargetTableOfTheCurrentProject)
{
    BaseConhecimentoDeTeste kb;
    kb.criarProjeto(QStringLiteral("Um"), 1);
    kb.criarProjeto(QStringLiteral("Dois"), 2);
    // Each call adds one table with the given id to a conversion; the other fields are the same
    // for every table.
    auto incluirTabela = [&](int id, int conversao, const QString& destino) {
        kb.incluirTabela(conversao, {destino, QVariant(), QStringLiteral("N"), id, id});
    };
    incluirTabela(11, 1, QStringLiteral("CLIENTES"));
    incluirTabela(12, 1, QStringLiteral("PEDIDOS"));
    incluirTabela(21, 2, QStringLiteral("CLIENTES"));
    incluirTabela(13, 1, QStringLiteral("O'BRIEN"));
    struct Caso {
        const char* tabela;
        int conversao;
        int id;
    };
    // Names are trimmed and matched with case, and only within the given conversion. A quote
    // inside a name is matched literally, and text shaped to change a condition finds nothing and
    // returns 0.
    const Caso casos[] = {
        {"CLIENTES", 1, 11}, {"  PEDIDOS ", 1, 12}, {"CLIENTES", 2, 21}, {"PEDIDOS", 2, 0},
        {"O'BRIEN", 1, 13},  {"NADA", 1, 0},        {"' OR '1'='1", 1, 0}, {"clientes", 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + " " + std::to_string(c.conversao));
        EXPECT_EQ(GetIdTabelaConversao(QString::fromUtf8(c.tabela), c.conversao, kb.conexao()), c.id);
    }
}

TEST(GetIdTabelaConversao, FailingQueryRaises)
{
    // This real Firebird base lacks the queried table, so the lookup's failure must surface as an
    // exception rather than as 0.
    ABRIR_BASE_REAL(kb, QStringLiteral("Firebird"));   // no VESK_CONVERSAO_TABELAS in it
    EXPECT_THROW(GetIdTabelaConversao(QStringLiteral("CLIENTES"), 1, kb->conexao()), ErroExecucaoSQL);
}
