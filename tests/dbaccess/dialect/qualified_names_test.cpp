/*
 * Checks how GetNomeTabelaSchema splits or builds a table name for each source kind and numeric
 * mode, and how SemAspasIdentificador removes double quotes around an identifier. Each case is run
 * against an in-memory configuration filled only with that case's settings. Reading a setting that
 * is absent stores it with its default. The last test shows this by checking the configuration
 * after two calls.
 */
#include "dbaccess/dialect/qualified_names.h"

#include "tests/dbaccess/dialect_test_support.h"

#include <gtest/gtest.h>

namespace {

// One call of GetNomeTabelaSchema and the text it must return. Kind names are compared
// case-sensitively, so "sqlserver" matches no kind and gives an empty result.
struct Caso {
    const char* tipo;
    const char* tabela;
    // 1 asks for the schema part, 2 for the bare name, 3 for the text after a dot, 4 for the
    // prefixed target name. Any other number, such as 9, gives an empty string.
    int modo;
    const char* esperado;
    // Settings preloaded into the configuration. An empty list leaves every setting to its
    // default.
    std::initializer_list<std::pair<QString, QString>> configuracao;
};

// The trace names kind, table and mode, so a failing row inside the loops can be found.
void verificar(const Caso& c)
{
    SCOPED_TRACE(std::string(c.tipo) + " " + c.tabela + " modo " + std::to_string(c.modo));
    const ConfiguracaoEmMemoria config(c.configuracao);
    EXPECT_EQ(GetNomeTabelaSchema(QLatin1String(c.tipo), QString::fromUtf8(c.tabela), c.modo, config.leitor()),
              QString::fromUtf8(c.esperado));
}

const std::pair<QString, QString> kOwnerOracleS{QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("S")};
// The blanks around the prefix show that it is trimmed before use: " TB_ " with "Clientes" gives
// "TB_Clientes".
const std::pair<QString, QString> kPrefixo{QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral(" TB_ ")};

}  // namespace

TEST(GetNomeTabelaSchema, SchemaAndBareNamePerKind)
{
    // A table name without a schema gets the kind's default: "dbo." for SQLServer, "public." for
    // PostgreSQL, nothing for SyBase. The name splits at its first dot only, so "a.b.c" in mode 2
    // gives "b.c". A configured schema ending in a dot ("crm.") is not dotted twice. Oracle gives
    // "system." in mode 1 only when OWNER_TABLE_ORACLE is "S".
    const Caso casos[] = {
        {"SQLServer", "vendas.clientes", 1, "vendas", {}},
        {"SQLServer", "vendas.clientes", 2, "clientes", {}},
        {"SQLServer", "clientes", 1, "dbo.", {}},
        {"SQLServer", "clientes", 2, "clientes", {}},
        {"SQLServer", "clientes", 1, "crm.", {{QStringLiteral("SCHEMA_CREATE_TABLE_SQLSERVER"), QStringLiteral("crm")}}},
        {"SQLServer", "clientes", 1, "crm.", {{QStringLiteral("SCHEMA_CREATE_TABLE_SQLSERVER"), QStringLiteral("crm.")}}},
        {"SQLServer", "a.b.c", 2, "b.c", {}},
        {"SyBase90", "dba.clientes", 1, "dba", {}},
        {"SyBase90", "dba.clientes", 2, "clientes", {}},
        {"SyBase90", "clientes", 1, "", {}},
        {"SyBase90", "clientes", 2, "clientes", {}},
        {"SyBase12", "dba.clientes", 2, "clientes", {}},
        {"PostgreSQL", "vendas.clientes", 1, "vendas", {}},
        {"PostgreSQL", "vendas.clientes", 2, "clientes", {}},
        {"PostgreSQL", "clientes", 1, "public.", {}},
        {"PostgreSQL", "clientes", 2, "public.clientes", {}},
        {"PostgreSQL", " clientes ", 2, "public.clientes", {}},
        {"Oracle", "CLIENTES", 2, "CLIENTES", {}},
        {"Oracle", "CLIENTES", 2, "CLIENTES", {kOwnerOracleS}},
        {"Oracle", "CLIENTES", 1, "", {}},
        {"Oracle", "CLIENTES", 1, "system.", {kOwnerOracleS}},
        {"Oracle", "HR.CLIENTES", 1, "HR", {}},
        {"Oracle", "HR.CLIENTES", 2, "CLIENTES", {}},
        {"Firebird", "CLIENTES", 1, "", {}},
        {"Firebird", "CLIENTES", 2, "CLIENTES", {}},
        {"MySQL", "clientes", 2, "clientes", {}},
        {"Interbase", "CLIENTES", 2, "CLIENTES", {}},
        {"Access", "Clientes", 1, "", {}},
        {"Access", "Clientes", 2, "", {}},
        {"CSV", "clientes.csv", 2, "", {}},
        {"SQLite", "clientes", 2, "", {}},
        {"sqlserver", "vendas.clientes", 1, "", {}},
    };
    for (const Caso& c : casos)
        verificar(c);
}

TEST(GetNomeTabelaSchema, DotRuleAndPrefixedTargetName)
{
    // Mode 3 keeps what follows a dot, or the whole name when there is none, so "clientes.csv"
    // gives "csv". Mode 4 puts the trimmed prefix before the bare name and keeps any schema:
    // "vendas. clientes " gives "vendas.TB_clientes".
    const Caso casos[] = {
        {"SQLServer", "vendas.clientes", 3, "clientes", {}},
        {"Firebird", "CLIENTES", 3, "CLIENTES", {}},
        {"CSV", "clientes.csv", 3, "csv", {}},
        {"PostgreSQL", "clientes", 3, "clientes", {}},
        {"Access", "Clientes", 4, "TB_Clientes", {kPrefixo}},
        {"Access", " Clientes ", 4, "Clientes", {}},
        {"Firebird", "CLIENTES", 4, "TB_CLIENTES", {kPrefixo}},
        {"SQLServer", "vendas.clientes", 4, "vendas.TB_clientes", {kPrefixo}},
        {"PostgreSQL", "vendas. clientes ", 4, "vendas.TB_clientes", {kPrefixo}},
        {"PostgreSQL", "clientes", 4, "TB_clientes", {kPrefixo}},
        {"Oracle", "HR.CLIENTES", 4, "HR.TB_CLIENTES", {kPrefixo}},
        // A blank schema part: the configured schema, and the name after the dot intact.
        {"SQLServer", ".clientes", 1, "dbo.", {}},
        {"SQLServer", ".clientes", 2, "clientes", {}},
        {"SQLServer", ".clientes", 4, "dbo.TB_clientes", {kPrefixo}},
        {"Firebird", "CLIENTES", 9, "", {}},
    };
    for (const Caso& c : casos)
        verificar(c);
}

TEST(GetNomeTabelaSchema, MissingSettingsAreStoredWithTheirDefaults)
{
    // Empty configuration: every setting read below is missing.
    const ConfiguracaoEmMemoria config;
    // Mode 4 for SQLServer reads both the schema and the prefix settings. Mode 1 for Oracle reads
    // the owner flag.
    GetNomeTabelaSchema(QStringLiteral("SQLServer"), QStringLiteral("t"), 4, config.leitor());
    GetNomeTabelaSchema(QStringLiteral("Oracle"), QStringLiteral("t"), 1, config.leitor());
    EXPECT_EQ(config.valor(QStringLiteral("SCHEMA_CREATE_TABLE_SQLSERVER")), QStringLiteral("dbo"));
    EXPECT_EQ(config.valor(QStringLiteral("OWNER_TABLE_ORACLE")), QStringLiteral("N"));
    // The prefix is stored even though its default is an empty string, so presence and value are
    // checked separately.
    EXPECT_TRUE(config.contem(QStringLiteral("PREFIXO_TABELAS_DEST")));
    EXPECT_EQ(config.valor(QStringLiteral("PREFIXO_TABELAS_DEST")), QString());
}

// Only a whole, trimmed name between double quotes is unquoted, and a doubled quote inside it
// becomes one. A lone quote, or quotes that cover just part of the text ("\"a\".b"), leave the
// input as it is.
TEST(SemAspasIdentificador, UnquotesNamesListedBetweenDoubleQuotes)
{
    EXPECT_EQ(SemAspasIdentificador(QStringLiteral("\"Itens\"")), QStringLiteral("Itens"));
    EXPECT_EQ(SemAspasIdentificador(QStringLiteral(" \"Meu \"\"X\"\"\" ")), QStringLiteral("Meu \"X\""));
    EXPECT_EQ(SemAspasIdentificador(QStringLiteral("ITENS")), QStringLiteral("ITENS"));
    EXPECT_EQ(SemAspasIdentificador(QStringLiteral("\"")), QStringLiteral("\""));
    EXPECT_EQ(SemAspasIdentificador(QStringLiteral("\"a\".b")), QStringLiteral("\"a\".b"));
}
