/*
 * Tests for RewriteStagedSql and LiteralDataStaged. Each rewrite case gives dialect SQL (bracketed
 * names, TOP, #dates#, & concatenation, double-quoted strings, comments) and the expected
 * quoted-identifier SQL with LIMIT, plus the stored table names it used, in order of appearance.
 * Each refusal case expects a StagedError with an exact message. Table names resolve through a
 * callback: here resolver maps the names a statement may use to stored names, and unknown names
 * come back as nullopt and stay as written.
 */
#include "dbaccess/staged/staged_source.h"
#include "dbaccess/staged/staged_sql_rewrite.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// A source with a CSV file and an Excel sheet, named as their kinds list them.
std::optional<QString> resolver(const QString& nome)
{
    // Lowercasing first makes lookup ignore case, so "Plan1", "PLAN1$" and "[Plan1$]" without
    // brackets all reach the same stored name.
    const QString n = nome.toLower();
    if (n == QLatin1String("clientes.csv") || n == QLatin1String("clientes#csv"))
        return QStringLiteral("clientes#csv");
    // The apostrophe-quoted sheet name is accepted as well and yields the same stored table.
    if (n == QLatin1String("plan1$") || n == QLatin1String("plan1") || n == QLatin1String("'plan1$'"))
        return QStringLiteral("Plan1$");
    if (n == QLatin1String("pedidos"))
        return QStringLiteral("PEDIDOS");
    return std::nullopt;
}

// One rewrite case: input SQL, exact expected output, and the stored table names the rewrite
// reports, in the order they appear.
struct Caso {
    const char* sql;
    const char* esperado;
    QStringList tabelas;
};

}  // namespace

// An alias with the name as written is added only when it differs from the stored name and the
// statement gave none: "[clientes.csv]" gets AS "clientes.csv", "pedidos p" keeps p. TOP n leaves
// a double space and LIMIT n goes to the end of its own SELECT, even inside a subquery. A trailing
// semicolon is dropped, and strings and comments are never rewritten. A block comment becomes one
// space. An unresolved name passes through with an empty table list.
TEST(ReescritaSqlStaged, RewritesTopDatesConcatenationAndTableNames)
{
    const Caso casos[] = {
        {"SELECT * FROM [clientes.csv]", R"(SELECT * FROM "clientes#csv" AS "clientes.csv")", {"clientes#csv"}},
        {"SELECT * FROM clientes#csv", R"(SELECT * FROM "clientes#csv")", {"clientes#csv"}},
        {"select top 1 * from [Plan1$]", R"(select  * from "Plan1$" LIMIT 1)", {"Plan1$"}},
        {"SELECT DISTINCT TOP 5 Nome FROM [Plan1$] ORDER BY Nome;", R"(SELECT DISTINCT  Nome FROM "Plan1$" ORDER BY Nome LIMIT 5)", {"Plan1$"}},
        {"SELECT Nome & ' - ' & [Cidade] FROM Plan1", R"(SELECT Nome || ' - ' || "Cidade" FROM "Plan1$" AS "Plan1")", {"Plan1$"}},
        {"SELECT * FROM pedidos p WHERE p.Data >= #12/31/2020# AND p.Hora < #2021-01-02 10:30:00#",
         R"(SELECT * FROM "PEDIDOS" p WHERE p.Data >= '2020-12-31' AND p.Hora < '2021-01-02 10:30:00')", {"PEDIDOS"}},
        {"SELECT c.Nome FROM [clientes.csv] AS c INNER JOIN pedidos ON c.Id = pedidos.Cliente",
         R"(SELECT c.Nome FROM "clientes#csv" AS c INNER JOIN "PEDIDOS" AS "pedidos" ON c.Id = pedidos.Cliente)",
         {"clientes#csv", "PEDIDOS"}},
        {"SELECT * FROM (pedidos INNER JOIN [Plan1$] ON pedidos.X = [Plan1$].X)",
         R"(SELECT * FROM ("PEDIDOS" AS "pedidos" INNER JOIN "Plan1$" ON pedidos.X = "Plan1$".X))", {"PEDIDOS", "Plan1$"}},
        {"SELECT * FROM pedidos, [clientes#csv] WHERE 1 = 1", R"(SELECT * FROM "PEDIDOS" AS "pedidos", "clientes#csv" WHERE 1 = 1)",
         {"PEDIDOS", "clientes#csv"}},
        {"SELECT Nome FROM (SELECT TOP 2 Nome FROM pedidos ORDER BY Nome) ORDER BY Nome",
         R"(SELECT Nome FROM (SELECT  Nome FROM "PEDIDOS" AS "pedidos" ORDER BY Nome LIMIT 2) ORDER BY Nome)", {"PEDIDOS"}},
        {"SELECT 'O''Brien & #1/1/2000#' FROM pedidos -- pedidos & [x]\n", R"(SELECT 'O''Brien & #1/1/2000#' FROM "PEDIDOS" AS "pedidos")", {"PEDIDOS"}},
        {"SELECT \"texto\" FROM /* [Plan1$] */ pedidos", R"(SELECT 'texto' FROM   "PEDIDOS" AS "pedidos")", {"PEDIDOS"}},
        {"SELECT * FROM desconhecida", "SELECT * FROM desconhecida", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        // "CSV" is the kind the refusal messages name; it does not change how names resolve.
        const StagedSqlRewrite r = RewriteStagedSql(QString::fromUtf8(c.sql), QStringLiteral("CSV"), resolver);
        EXPECT_EQ(r.sql, QString::fromUtf8(c.esperado));
        EXPECT_EQ(r.tabelas, c.tabelas);
    }
}

// Only one plain SELECT passes. SELECT ... INTO counts as a write, a second statement after ";" is
// refused even when the first is a SELECT, blank input has its own message, and #31/31/2020# fails
// because 31 is no month.
TEST(ReescritaSqlStaged, RefusesAnythingButOneSelect)
{
    const struct {
        const char* sql;
        const char* mensagem;
    } casos[] = {
        {"INSERT INTO pedidos VALUES (1)", "A base de dados do tipo CSV é somente leitura: a instrução INSERT não pode ser executada."},
        {"update pedidos set x = 1", "A base de dados do tipo CSV é somente leitura: a instrução UPDATE não pode ser executada."},
        {"  DELETE FROM pedidos", "A base de dados do tipo CSV é somente leitura: a instrução DELETE não pode ser executada."},
        {"CREATE TABLE t (x INT)", "A base de dados do tipo CSV é somente leitura: a instrução CREATE não pode ser executada."},
        {"DROP TABLE pedidos", "A base de dados do tipo CSV é somente leitura: a instrução DROP não pode ser executada."},
        {"ALTER TABLE pedidos ADD x INT", "A base de dados do tipo CSV é somente leitura: a instrução ALTER não pode ser executada."},
        {"SELECT * INTO copia FROM pedidos", "A base de dados do tipo CSV é somente leitura: a instrução SELECT ... INTO não pode ser executada."},
        {"SELECT * FROM pedidos; DELETE FROM pedidos", "Execute uma instrução SELECT por vez em bases do tipo CSV."},
        {"   ", "Não há SQL a ser executado."},
        {"SELECT TOP 10 PERCENT * FROM pedidos", "TOP ... PERCENT não é suportado em bases do tipo CSV."},
        {"SELECT * FROM pedidos WHERE d = #31/31/2020#", "Data inválida no SQL: #31/31/2020#"},
        {"SELECT 'aberto FROM pedidos", "SQL inválido: texto entre apóstrofos sem fechamento."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        try {
            RewriteStagedSql(QString::fromUtf8(c.sql), QStringLiteral("CSV"), resolver);
            ADD_FAILURE() << "accepted";
        } catch (const StagedError& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(c.mensagem));
        }
    }
}

// Slash dates are month first: 12/31/2020 gives 2020-12-31 and 1/2/2021 gives 2021-01-02. A
// 12-hour PM time is moved on by twelve hours (1:05:09 PM becomes 13:05:09), and a time alone
// stays a time.
TEST(ReescritaSqlStaged, DateLiteralsTakeTheStoredForm)
{
    const struct {
        const char* literal;
        const char* esperado;
    } casos[] = {
        {"12/31/2020", "2020-12-31"},
        {"1/2/2021", "2021-01-02"},
        {"2021-01-02", "2021-01-02"},
        {"2021-01-02 00:00:00", "2021-01-02"},   // midnight compares equal to the date alone
        {"1/2/2021 1:05:09 PM", "2021-01-02 13:05:09"},
        {"13:30:00", "13:30:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(LiteralDataStaged(QLatin1String(c.literal)), QString::fromLatin1(c.esperado));
    }
    // Text that reads as no date gives an empty optional rather than a string.
    EXPECT_FALSE(LiteralDataStaged(QStringLiteral("amanhã")).has_value());
}
