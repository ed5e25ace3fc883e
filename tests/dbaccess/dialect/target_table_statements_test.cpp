/*
 * Checks the dialect code that writes primary-key and table-drop statements for a target kind from
 * a source table's name. It also checks the forms that name a table exactly as the target lists
 * it. Table cases set out the MontarSQLAddChavePrimaria and GetSQLDropTable text for each source
 * and target kind, with the prefix and Oracle owner settings. A parameterized suite runs against
 * real bases in order: create the table on the source, copy its key to the target with
 * GetSQLAddChavePrimaria, read it back with GetChavePrimaria, then drop it with GetSQLDropTable.
 */
#include "dbaccess/dialect/target_table_statements.h"

#include "tests/dbaccess/dialect_test_support.h"

#include <gtest/gtest.h>

namespace {

// Every expected result shows TB_ without the blanks, so the value is trimmed before use.
const std::pair<QString, QString> kPrefixo{QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral(" TB_ ")};
// With this set to S, an Oracle target table gets the system owner, unless the source is Oracle
// and keeps its own.
const std::pair<QString, QString> kOwnerOracleS{QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("S")};

// Builds a key from a column list and a constraint name, in that order.
ChavePrimaria chave(const char* colunas, const char* nome)
{
    return {QLatin1String(colunas), QLatin1String(nome)};
}

}  // namespace

TEST(MontarSQLAddChavePrimaria, StatementPerTargetKind)
{
    struct Caso {
        const char* origem;
        const char* destino;
        const char* tabela;
        ChavePrimaria chave;
        std::initializer_list<std::pair<QString, QString>> configuracao;
        const char* esperado;
    };
    const ChavePrimaria item = chave("ID, SEQ", "PK_ITEM");
    const ChavePrimaria semNome = chave("ID", "");
    // Traced for SQLServer to Firebird with the prefix: dbo. is dropped and TB_ goes before both
    // the table and the constraint name, ending in a semicolon. With no constraint name, PK_ plus
    // the prefixed table is used, as in PK_TB_clientes. PostgreSQL targets get public. and
    // SQLServer targets dbo., while Oracle statements have no semicolon. An SQLite key is only the
    // CONSTRAINT clause with a leading blank. Access, ODBC and blank columns give empty text, and
    // column text starting with Erro: is returned as it is.
    const Caso casos[] = {
        {"SQLServer", "Firebird", "dbo.ITEM", item, {}, "ALTER TABLE ITEM ADD CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ);"},
        {"SQLServer", "Firebird", "dbo.ITEM", item, {kPrefixo},
         "ALTER TABLE TB_ITEM ADD CONSTRAINT TB_PK_ITEM PRIMARY KEY (ID, SEQ);"},
        {"SQLServer", "Interbase", "dbo.ITEM", item, {}, "ALTER TABLE ITEM ADD CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ);"},
        {"MySQL", "PostgreSQL", "clientes", semNome, {}, "ALTER TABLE public.clientes ADD CONSTRAINT PK_clientes PRIMARY KEY (ID);"},
        {"MySQL", "PostgreSQL", "clientes", semNome, {kPrefixo},
         "ALTER TABLE public.TB_clientes ADD CONSTRAINT PK_TB_clientes PRIMARY KEY (ID);"},
        {"PostgreSQL", "SQLServer", "vendas.item", item, {}, "ALTER TABLE dbo.item ADD CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ);"},
        {"SyBase90", "MySQL", "dba.ITEM", item, {}, "ALTER TABLE dba.ITEM ADD CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ);"},
        {"Oracle", "MySQL", "HR.ITEM", item, {}, "ALTER TABLE ITEM ADD CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ);"},
        {"SQLServer", "Oracle", "dbo.ITEM", item, {}, "ALTER TABLE ITEM ADD CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ)"},
        {"SQLServer", "Oracle", "dbo.ITEM", item, {kOwnerOracleS},
         "ALTER TABLE system.ITEM ADD CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ)"},
        // An Oracle source keeps its owner for an Oracle target, and gets no second one.
        {"Oracle", "Oracle", "HR.ITEM", item, {kOwnerOracleS}, "ALTER TABLE HR.ITEM ADD CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ)"},
        {"Firebird", "SQLite", "ITEM", item, {kPrefixo}, " CONSTRAINT TB_PK_ITEM PRIMARY KEY (ID, SEQ)"},
        {"SQLite", "SQLite", "ITEM", chave("ID, SEQ", ""), {}, " CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ)"},
        {"Firebird", "Access", "ITEM", item, {}, ""},
        {"Firebird", "ODBC", "ITEM", item, {}, ""},
        {"Firebird", "Firebird", "ITEM", chave("  ", "PK_ITEM"), {}, ""},
        {"Firebird", "Firebird", "ITEM", chave("Erro: falhou", ""), {}, "Erro: falhou"},
        // Names the target refuses bare are quoted, the prefix inside the quotes.
        {"PostgreSQL", "Firebird", "public.\"Itens Pedido\"", chave("ID, ORDER", ""), {kPrefixo},
         "ALTER TABLE \"TB_Itens Pedido\" ADD CONSTRAINT \"PK_TB_Itens Pedido\" PRIMARY KEY (ID, \"ORDER\");"},
        {"SQLite", "MySQL", "user", chave("order", ""), {}, "ALTER TABLE user ADD CONSTRAINT PK_user PRIMARY KEY (`order`);"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + " -> " + c.destino + " " + c.tabela);
        // A fresh configuration for each case, holding only that case's settings.
        const ConfiguracaoEmMemoria config(c.configuracao);
        EXPECT_EQ(MontarSQLAddChavePrimaria(QLatin1String(c.origem), QLatin1String(c.destino), QLatin1String(c.tabela),
                                            c.chave, config.leitor()),
                  QLatin1String(c.esperado));
    }
}

TEST(GetSQLDropTable, StatementPerTargetKind)
{
    struct Caso {
        const char* origem;
        const char* destino;
        const char* tabela;
        std::initializer_list<std::pair<QString, QString>> configuracao;
        const char* esperado;
    };
    // Firebird, SQLite, PostgreSQL, Oracle and Access targets take the prefix; SQLServer targets
    // do not. A same-kind source keeps its schema. MySQL keeps the dba. owner after the prefix but
    // drops dbo., and Interbase drops dbo. yet keeps public. CSV, ODBC and Excel targets give
    // empty text. The prefixed TB_user stays bare, while the reserved word user alone is quoted.
    const Caso casos[] = {
        {"PostgreSQL", "Firebird", "vendas.clientes", {kPrefixo}, "DROP TABLE TB_clientes;"},
        {"PostgreSQL", "SQLite", "vendas.clientes", {kPrefixo}, "DROP TABLE TB_clientes;"},
        {"PostgreSQL", "SQLServer", "vendas.clientes", {kPrefixo}, "DROP TABLE clientes;"},
        {"SQLServer", "SQLServer", "dbo.clientes", {kPrefixo}, "DROP TABLE dbo.clientes;"},
        {"SyBase90", "MySQL", "dba.clientes", {kPrefixo}, "DROP TABLE TB_dba.clientes;"},
        {"SQLServer", "MySQL", "dbo.clientes", {kPrefixo}, "DROP TABLE TB_clientes;"},
        {"PostgreSQL", "MySQL", "vendas.clientes", {}, "DROP TABLE clientes;"},
        {"SQLServer", "PostgreSQL", "dbo.clientes", {kPrefixo}, "DROP TABLE public.TB_clientes;"},
        {"PostgreSQL", "PostgreSQL", "vendas.clientes", {}, "DROP TABLE vendas.clientes;"},
        {"Oracle", "PostgreSQL", "HR.CLIENTES", {}, "DROP TABLE public.CLIENTES;"},
        {"SQLServer", "Oracle", "dbo.CLIENTES", {}, "DROP TABLE CLIENTES"},
        {"SQLServer", "Oracle", "dbo.CLIENTES", {kOwnerOracleS, kPrefixo}, "DROP TABLE system.TB_CLIENTES"},
        {"SQLServer", "Access", "dbo.Clientes", {kPrefixo}, "DROP TABLE TB_Clientes"},
        {"SQLServer", "Interbase", "dbo.X", {}, "DROP TABLE X;"},
        {"PostgreSQL", "Interbase", "public.x", {}, "DROP TABLE public.x;"},
        {"CSV", "Firebird", "clientes.csv", {}, "DROP TABLE clientes.csv;"},
        {"Firebird", "Firebird", "CLIENTES", {kPrefixo}, "DROP TABLE TB_CLIENTES;"},
        {"Firebird", "CSV", "X", {}, ""},
        {"Firebird", "ODBC", "X", {}, ""},
        {"Firebird", "Excel", "X", {}, ""},
        {"SQLite", "PostgreSQL", "user", {kPrefixo}, "DROP TABLE public.TB_user;"},
        {"SQLite", "PostgreSQL", "user", {}, "DROP TABLE public.\"user\";"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + " -> " + c.destino + " " + c.tabela);
        const ConfiguracaoEmMemoria config(c.configuracao);
        EXPECT_EQ(GetSQLDropTable(QLatin1String(c.origem), QLatin1String(c.destino), QLatin1String(c.tabela), config.leitor()),
                  QLatin1String(c.esperado));
    }
}

TEST(GetSQLDropTable, ANameThatReadsLikeATemplateStaysText)
{
    // The prefix {N} and the name {P} are joined and quoted as they are; neither brace pair is
    // expanded.
    const ConfiguracaoEmMemoria config({{QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("{N}")}});
    // The name, which no target takes bare, is quoted; its braces stay text.
    EXPECT_EQ(GetSQLDropTable(QStringLiteral("Firebird"), QStringLiteral("Firebird"), QStringLiteral("{P}"), config.leitor()),
              QStringLiteral("DROP TABLE \"{N}{P}\";"));
}

// ---- keys of a real source table given to a real target table ----

namespace {

// One source-to-target run: the source kind and its table as listed there, the target kind, and
// the key columns and constraint name the target must report back.
struct Travessia {
    const char* origem;
    const char* tabelaOrigem;   // as listed
    const char* destino;
    const char* chavesDestino;
    const char* constraintDestino;
};

class ChaveEntreBasesReais : public ::testing::TestWithParam<Travessia> {};

}  // namespace

TEST_P(ChaveEntreBasesReais, SourceKeyIsAddedToTheTargetTableAndTheTableDropped)
{
    const Travessia& t = GetParam();
    ABRIR_BASE_REAL(origem, QLatin1String(t.origem));
    ABRIR_BASE_REAL(destino, QLatin1String(t.destino));
    // The source table has a named two-column key, so both the column order and the name have to
    // cross.
    origem->executar({QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL, SEQ INTEGER NOT NULL, "
                                     "CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ))")});
    const ConfiguracaoEmMemoria config;
    // The key statement is built from the source's own catalogue through its connection, using the
    // listed name such as public.item.
    const QString texto = GetSQLAddChavePrimaria(origem->tipo(), destino->tipo(), QLatin1String(t.tabelaOrigem), QString(),
                                                 origem->conexao(), QStringLiteral("5"), config.leitor());
    const QString colunas = QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL, SEQ INTEGER NOT NULL");
    // SQLite takes the key as a clause closed inside CREATE TABLE. Every other target creates the
    // table first and then runs the ALTER TABLE.
    if (destino->tipo() == QLatin1String("SQLite")) {
        // The SQLite key is a clause inside CREATE TABLE.
        ASSERT_TRUE(texto.startsWith(QStringLiteral(" CONSTRAINT "))) << texto.toStdString();
        destino->executar({colunas + QLatin1Char(',') + texto + QLatin1Char(')')});
    } else {
        ASSERT_TRUE(texto.startsWith(QStringLiteral("ALTER TABLE "))) << texto.toStdString();
        destino->executar({colunas + QLatin1Char(')'), texto});
    }
    // The key is read back from the target's catalogue under the bare name ITEM.
    const ChavePrimaria lida = GetChavePrimaria(destino->tipo(), QStringLiteral("ITEM"), destino->conexao(), QString(),
                                                QStringLiteral("5"), config.leitor());
    EXPECT_EQ(lida.chaves, QLatin1String(t.chavesDestino));
    EXPECT_EQ(lida.nomeConstraint, QLatin1String(t.constraintDestino));

    // The drop uses the source's listed name. For a Firebird target, public.item becomes DROP
    // TABLE item;, which names ITEM because Firebird stores bare names in upper case.
    destino->executar({GetSQLDropTable(origem->tipo(), destino->tipo(), QLatin1String(t.tabelaOrigem), config.leitor())});
    // Once the table is dropped, the key lookup must give empty columns rather than fail.
    EXPECT_EQ(GetChavePrimaria(destino->tipo(), QStringLiteral("ITEM"), destino->conexao(), QString(), QStringLiteral("5"),
                               config.leitor()).chaves,
              QString());
}

// Only the Firebird targets report a constraint name; SQLite and MySQL give it empty. Each
// instance is named source, Para, target, as in PostgreSQLParaFirebird.
INSTANTIATE_TEST_SUITE_P(TiposReais, ChaveEntreBasesReais,
                         ::testing::Values(Travessia{"PostgreSQL", "public.item", "Firebird", "ID, SEQ", "PK_ITEM"},
                                           Travessia{"Firebird", "ITEM", "SQLite", "ID, SEQ", ""},
                                           Travessia{"SQLite", "ITEM", "MySQL", "ID, SEQ", ""},
                                           Travessia{"MySQL", "ITEM", "Firebird", "ID, SEQ", "PK_ITEM"}),
                         [](const auto& info) { return std::string(info.param.origem) + "Para" + info.param.destino; });

// A table of the target's own list is named exactly as listed: its quotes and letter case
// kept, a reserved word quoted, nothing prefixed; the twin that differs only in case or
// accents is never the one named.
TEST(GetSQLDropTableListada, NamesExactlyTheListedTable)
{
    struct Caso {
        const char* tipo;
        const char* listado;
        const char* drop;
        const char* del;
    };
    // Listed names keep their quotes, case and schema, and no prefix is added. A bare reserved
    // word gets the kind's own quotes, as ORDER in Firebird or order in MySQL. Oracle drops end
    // without a semicolon, and DELETE never takes one.
    const Caso casos[] = {
        {"Firebird", "\"Clientes\"", "DROP TABLE \"Clientes\";", "DELETE FROM \"Clientes\""},
        {"Firebird", "CLIENTES", "DROP TABLE CLIENTES;", "DELETE FROM CLIENTES"},
        {"Firebird", "\"Ação\"", "DROP TABLE \"Ação\";", "DELETE FROM \"Ação\""},
        {"Firebird", "\"AÇÃO\"", "DROP TABLE \"AÇÃO\";", "DELETE FROM \"AÇÃO\""},
        {"Firebird", "ORDER", "DROP TABLE \"ORDER\";", "DELETE FROM \"ORDER\""},
        {"Firebird", "\"x\"\"y\"", "DROP TABLE \"x\"\"y\";", "DELETE FROM \"x\"\"y\""},
        {"Firebird", "\"a (b)\"", "DROP TABLE \"a (b)\";", "DELETE FROM \"a (b)\""},
        {"Interbase", "\"Clientes\"", "DROP TABLE \"Clientes\";", "DELETE FROM \"Clientes\""},
        {"PostgreSQL", "public.\"Clientes\"", "DROP TABLE public.\"Clientes\";", "DELETE FROM public.\"Clientes\""},
        {"PostgreSQL", "public.clientes", "DROP TABLE public.clientes;", "DELETE FROM public.clientes"},
        {"PostgreSQL", "public.\"order\"", "DROP TABLE public.\"order\";", "DELETE FROM public.\"order\""},
        {"PostgreSQL", "\"Vendas.2024\".\"a.b\"", "DROP TABLE \"Vendas.2024\".\"a.b\";", "DELETE FROM \"Vendas.2024\".\"a.b\""},
        {"MySQL", "order", "DROP TABLE `order`;", "DELETE FROM `order`"},
        {"MySQL", "`Nome Cliente`", "DROP TABLE `Nome Cliente`;", "DELETE FROM `Nome Cliente`"},
        {"MySQL", "`a``b`", "DROP TABLE `a``b`;", "DELETE FROM `a``b`"},
        {"MySQL", "Clientes", "DROP TABLE Clientes;", "DELETE FROM Clientes"},
        {"SQLite", "order", "DROP TABLE \"order\";", "DELETE FROM \"order\""},
        {"SQLite", "\"t; DELETE FROM victim\"", "DROP TABLE \"t; DELETE FROM victim\";", "DELETE FROM \"t; DELETE FROM victim\""},
        {"SQLite", "Ação", "DROP TABLE Ação;", "DELETE FROM Ação"},
        {"Oracle", "VENDAS.\"Clientes\"", "DROP TABLE VENDAS.\"Clientes\"", "DELETE FROM VENDAS.\"Clientes\""},
        {"SQLServer", "dbo.Clientes", "DROP TABLE dbo.Clientes;", "DELETE FROM dbo.Clientes"},
    };
    // Each listed name must give the same table in both the DROP and the DELETE.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + ": " + c.listado);
        EXPECT_EQ(GetSQLDropTableListada(QString::fromUtf8(c.tipo), QString::fromUtf8(c.listado)), QString::fromUtf8(c.drop));
        EXPECT_EQ(GetSQLDeleteTabelaListada(QString::fromUtf8(c.tipo), QString::fromUtf8(c.listado)),
                  QString::fromUtf8(c.del));
    }
    // A kind without DROP TABLE form has none.
    EXPECT_TRUE(GetSQLDropTableListada(QStringLiteral("CSV"), QStringLiteral("x.csv")).isEmpty());
}
