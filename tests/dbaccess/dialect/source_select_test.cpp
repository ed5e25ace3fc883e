// A link's source as the statements that read it write it: a table name (as the source list
// gives it, or as an older link stored it) by the source kind's own rule, so that a name
// that is one of the kind's reserved words is that table and not a syntax error; a query
// and any text that is no listed name as they stand. On real bases, every table the kind
// lists is read whole through the query made of its listed name.
#include "dbaccess/catalog/catalog_tables.h"
#include "dbaccess/dialect/source_select.h"
#include "dbaccess/dialect/table_select.h"
#include "tests/dbaccess/dialect_test_support.h"
#include "tests/support/real_databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The rows a query gives on a base; -1 when the base refuses it.
int linhasDaConsulta(BaseDeTeste& base, const QString& sql, QString& erro)
{
    QSqlQuery q(base.conexao().database());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        erro = q.lastError().text();
        return -1;
    }
    int linhas = 0;
    while (q.next())
        ++linhas;
    return linhas;
}

}  // namespace

TEST(SQLOrigemDaTabela, ATableNameIsWrittenByTheSourceKindsRuleAndAnyOtherTextStaysAsItIs)
{
    const struct {
        const char* origem;
        const char* tipo;
        const char* esperado;
    } casos[] = {
        // Reserved words of the kind, as the list shows them or as a link stored them.
        {"order", "SQLite", "SELECT * FROM \"order\""},
        {" order ", "SQLite", "SELECT * FROM \"order\""},
        {"\"order\"", "SQLite", "SELECT * FROM \"order\""},
        {"order", "MySQL", "SELECT * FROM `order`"},
        {"group", "MySQL", "SELECT * FROM `group`"},
        {"ORDER", "Firebird", "SELECT * FROM \"ORDER\""},
        {"USER", "Firebird", "SELECT * FROM \"USER\""},
        {"order", "Firebird", "SELECT * FROM \"ORDER\""},   // bare, it always meant ORDER
        {"\"order\"", "Firebird", "SELECT * FROM \"order\""},
        {"public.user", "PostgreSQL", "SELECT * FROM public.\"user\""},
        {"public.\"Order\"", "PostgreSQL", "SELECT * FROM public.\"Order\""},
        {"dbo.order", "SQLServer", "SELECT * FROM dbo.\"order\""},
        // Ordinary names stay as they were.
        {"artigo", "SQLite", "SELECT * FROM artigo"},
        {"ARTIGO", "Firebird", "SELECT * FROM ARTIGO"},
        {"clientes", "Firebird", "SELECT * FROM clientes"},
        {"public.artigo", "PostgreSQL", "SELECT * FROM public.artigo"},
        // Texts that are no listed name, queries and kinds without a rule: as they stand.
        {"order o", "SQLite", "SELECT * FROM order o"},
        {"@TABELA", "SQLite", "SELECT * FROM @TABELA"},
        {"select * from \"order\"", "SQLite", "select * from \"order\""},
        {" SELECT ID FROM ORDEM ", "Firebird", "SELECT ID FROM ORDEM"},
        {"order", "ODBC", "SELECT * FROM order"},
        {"order", "CSV", "SELECT * FROM order"},
        {"", "SQLite", "SELECT * FROM "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + ": " + c.origem);
        EXPECT_EQ(SQLOrigemDaTabela(QString::fromUtf8(c.origem), QLatin1String(c.tipo)), QString::fromUtf8(c.esperado));
    }
}

TEST(SQLOrigemDaTabela, TheBrowsingSelectReadsASourceTableByItsKindsRuleAndLeavesTargetsAsTheyWere)
{
    const ConfiguracaoEmMemoria config;
    const struct {
        const char* tabela;
        const char* lado;
        const char* esperado;
    } casos[] = {
        {"order", "Origem", "SELECT * FROM \"order\""},
        {"order", "Destino", "SELECT * FROM order"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lado);
        std::optional<Layer> classe;
        EXPECT_EQ(GetSQLSelectTabela(QLatin1String(c.tabela), QLatin1String(c.lado), classe,
                                     {QStringLiteral("SQLite"), QStringLiteral("MySQL")}, config.leitor(), {}),
                  QLatin1String(c.esperado));
    }
}

namespace {

// A base with a table named by one of its kind's reserved words (3 rows) and an ordinary
// one (2 rows), and the texts a link may hold for each: the listed name and the forms an
// older link or a user wrote.
struct CasoLeitura {
    BaseReal base;
    QStringList tabelas;
    QStringList reservada;   // each must read 3 rows
    QStringList comum;       // each must read 2 rows
};
void PrintTo(const CasoLeitura& c, std::ostream* os) { *os << NomeBaseReal(c.base); }

class SourceSelectReadsEveryListedTable : public ::testing::TestWithParam<CasoLeitura> {};

}  // namespace

TEST_P(SourceSelectReadsEveryListedTable, TheQueryOfEachListedNameAndOfTheOlderFormsReadsTheWholeTable)
{
    const CasoLeitura& c = GetParam();
    BaseDeTeste base(c.base);
    EXIGIR_BASE(base);
    base.executar(c.tabelas);
    const QString tipo = base.tipoBase();

    auto conferir = [&](const QString& origem, int linhas) {
        SCOPED_TRACE(origem.toStdString());
        const QString sql = SQLOrigemDaTabela(origem, tipo);
        QString erro;
        EXPECT_EQ(linhasDaConsulta(base, sql, erro), linhas) << sql.toStdString() << ": " << erro.toStdString();
    };
    const QStringList listadas = ListaTabelas(tipo, &base.conexao(), &base.conexao(), {});
    ASSERT_EQ(listadas.size(), 2) << listadas.join(QLatin1Char(' ')).toStdString();
    for (const QString& listada : listadas)
        conferir(listada, c.reservada.contains(listada) ? 3 : 2);
    for (const QString& origem : c.reservada)
        conferir(origem, 3);
    for (const QString& origem : c.comum)
        conferir(origem, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SourceSelectReadsEveryListedTable,
    ::testing::Values(
        CasoLeitura{BaseReal::SQLite,
                    {QStringLiteral("CREATE TABLE \"order\" (id integer primary key, descr text, qtd integer)"),
                     QStringLiteral("INSERT INTO \"order\" (descr, qtd) VALUES ('a', 1), ('b', 2), ('c', 3)"),
                     QStringLiteral("CREATE TABLE artigo (id integer primary key)"),
                     QStringLiteral("INSERT INTO artigo VALUES (1), (2)")},
                    {QStringLiteral("order"), QStringLiteral("\"order\""), QStringLiteral("ORDER")},
                    {QStringLiteral("artigo")}},
        CasoLeitura{BaseReal::MariaDB,
                    {QStringLiteral("CREATE TABLE `group` (id INTEGER NOT NULL PRIMARY KEY, descr VARCHAR(20))"),
                     QStringLiteral("INSERT INTO `group` VALUES (1, 'a'), (2, 'b'), (3, 'c')"),
                     QStringLiteral("CREATE TABLE artigo (id INTEGER NOT NULL PRIMARY KEY)"),
                     QStringLiteral("INSERT INTO artigo VALUES (1), (2)")},
                    {QStringLiteral("group"), QStringLiteral("`group`")},
                    {QStringLiteral("artigo")}},
        CasoLeitura{BaseReal::Firebird,
                    {QStringLiteral("CREATE TABLE \"ORDER\" (ID INTEGER NOT NULL PRIMARY KEY, DESCR VARCHAR(20))"),
                     QStringLiteral("INSERT INTO \"ORDER\" VALUES (1, 'a')"), QStringLiteral("INSERT INTO \"ORDER\" VALUES (2, 'b')"),
                     QStringLiteral("INSERT INTO \"ORDER\" VALUES (3, 'c')"),
                     QStringLiteral("CREATE TABLE ARTIGO (ID INTEGER NOT NULL PRIMARY KEY)"),
                     QStringLiteral("INSERT INTO ARTIGO VALUES (1)"), QStringLiteral("INSERT INTO ARTIGO VALUES (2)")},
                    {QStringLiteral("ORDER"), QStringLiteral("order"), QStringLiteral("\"ORDER\"")},
                    {QStringLiteral("ARTIGO"), QStringLiteral("artigo")}},
        CasoLeitura{BaseReal::PostgreSQL,
                    {QStringLiteral("CREATE TABLE \"user\" (id INTEGER NOT NULL PRIMARY KEY, nome VARCHAR(20))"),
                     QStringLiteral("INSERT INTO \"user\" VALUES (1, 'a'), (2, 'b'), (3, 'c')"),
                     QStringLiteral("CREATE TABLE artigo (id INTEGER NOT NULL PRIMARY KEY)"),
                     QStringLiteral("INSERT INTO artigo VALUES (1), (2)")},
                    {QStringLiteral("public.user"), QStringLiteral("public.\"user\"")},
                    {QStringLiteral("public.artigo")}}),
    [](const ::testing::TestParamInfo<CasoLeitura>& i) { return NomeBaseReal(i.param.base); });
