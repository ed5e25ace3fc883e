// The form in which the table lists hand names on.
#include "dbaccess/catalog/catalog_listed_names.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

// Trailing padding is trimmed. Names already quoted are kept. Upper-case names of letters, digits,
// _ and $ that start with a letter stay bare. A leading underscore or digit, a space or a
// non-ASCII letter forces quotes, and an inner quote is doubled.
TEST(NomeListadoFirebird, QuotesWhatCannotBeWrittenBareAndLeavesUpperCaseNamesAlone)
{
    const struct {
        const char* linha;   // as the statement gives it
        const char* nome;
    } casos[] = {
        {"CLIENTES                       ", "CLIENTES"},
        {"RDB_X$1", "RDB_X$1"},
        {"\"Pedidos\"", "\"Pedidos\""},
        {"\"Pedidos Itens\"", "\"Pedidos Itens\""},
        // Upper case but no regular identifier: bare it could not be read.
        {"ITENS PEDIDO", "\"ITENS PEDIDO\""},
        {"_TEMP", "\"_TEMP\""},
        {"1ANO", "\"1ANO\""},
        {"AÇÃO", "\"AÇÃO\""},
        // A double quote inside a name is doubled.
        {"\"o\"k\"", "\"o\"\"k\""},
        {"A\"B", "\"A\"\"B\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(NomeListadoFirebird(QString::fromUtf8(c.linha)), QString::fromUtf8(c.nome));
    }
}

// Schema and table are judged separately. Lower-case letters (ação too), digits, _ and $ stay
// bare. Any upper-case letter, a space, a leading _ or digit, a dot or a quote forces quotes, with
// inner quotes doubled.
TEST(NomeListadoPostgreSQL, QuotesTablesStartingUpperCaseAndAnyNameThatIsNotPlain)
{
    const struct {
        const char* schema;
        const char* tabela;
        const char* nome;
    } casos[] = {
        {"public", "clientes", "public.clientes"},
        {"public", "Pedidos", "public.\"Pedidos\""},
        {"public", "pedidosItens", "public.\"pedidosItens\""},
        {"public", "itens pedido", "public.\"itens pedido\""},
        {"public", "_tmp", "public.\"_tmp\""},
        {"public", "2024", "public.\"2024\""},
        {"public", "ação", "public.ação"},
        {"public", "a\"b", "public.\"a\"\"b\""},
        {"vendas", "notas_2024$", "vendas.notas_2024$"},
        {"Vendas", "notas", "\"Vendas\".notas"},
        {"minha.area", "notas", "\"minha.area\".notas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(NomeListadoPostgreSQL(QString::fromUtf8(c.schema), QString::fromUtf8(c.tabela)), QString::fromUtf8(c.nome));
    }
}

// Names arrive with '#' for each dot. Only names whose last part is csv, in any case, are kept,
// and every '#' becomes '.', so "a#b#csv" gives "a.b.csv" and "csv#dat" is dropped.
TEST(NomesListadosCSV, KeepsOnlyCsvFilesWithTheirDotBack)
{
    EXPECT_EQ(NomesListadosCSV({QStringLiteral("clientes#csv"), QStringLiteral("notas#txt"), QStringLiteral("VENDAS#CSV"),
                                QStringLiteral("a#b#csv"), QStringLiteral("csv#dat")}),
              (QStringList{QStringLiteral("clientes.csv"), QStringLiteral("VENDAS.CSV"), QStringLiteral("a.b.csv")}));
}

// The owner is trimmed and a trailing dot is not doubled. A blank owner leaves the names bare.
TEST(NomesListadosSybase, PutsTheOwnerWithItsDotInFront)
{
    const QStringList tabelas{QStringLiteral("clientes"), QStringLiteral("notas")};
    const struct {
        const char* owner;
        QStringList nomes;
    } casos[] = {
        {"dba", {"dba.clientes", "dba.notas"}},
        {"dba.", {"dba.clientes", "dba.notas"}},
        {" dba ", {"dba.clientes", "dba.notas"}},
        {"", {"clientes", "notas"}},
        {"   ", {"clientes", "notas"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.owner);
        EXPECT_EQ(NomesListadosSybase(tabelas, QLatin1String(c.owner)), c.nomes);
    }
}

// MySQL quotes with backticks and SQLite with double quotes, each doubling its own quote inside.
// "2024vendas" stays bare only for MySQL, while an all-digit name or one with spaces is quoted on
// both.
TEST(NomeListadoMySQLESQLite, QuoteOnlyNamesThatAreNoPlainIdentifierInTheKindsQuotes)
{
    const struct {
        const char* tabela;
        const char* mysql;
        const char* sqlite;
    } casos[] = {
        {"clientes", "clientes", "clientes"},
        {"Pedidos", "Pedidos", "Pedidos"},
        {"notas_2024$", "notas_2024$", "notas_2024$"},
        {"ação", "ação", "ação"},
        {"2024vendas", "2024vendas", "\"2024vendas\""},
        {"2024", "`2024`", "\"2024\""},
        {"itens pedido", "`itens pedido`", "\"itens pedido\""},
        {"x; DROP TABLE y; --", "`x; DROP TABLE y; --`", "\"x; DROP TABLE y; --\""},
        {"a`b\"c", "`a``b\"c`", "\"a`b\"\"c\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        EXPECT_EQ(NomeListadoMySQL(QString::fromUtf8(c.tabela)), QString::fromUtf8(c.mysql));
        EXPECT_EQ(NomeListadoSQLite(QString::fromUtf8(c.tabela)), QString::fromUtf8(c.sqlite));
    }
}
