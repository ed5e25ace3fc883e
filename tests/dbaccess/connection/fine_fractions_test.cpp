// TextoFracaoFina on real PostgreSQL and MariaDB results: the text of a time or timestamp whose
// fraction goes beyond the millisecond, read on the query's current row whether the query
// runs forward only (one row per result) or holds every row; nothing for the others.
#include "dbaccess/connection/fine_fractions.h"
#include "tests/support/real_databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(TextoFracaoFina, GivesTheTextOfTimesFinerThanTheMillisecondOnTheCurrentRow)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    const QString sql = QStringLiteral(
        "SELECT x.* FROM (VALUES "
        "(1, TIMESTAMP '2024-01-31 08:09:10.123456', TIME '08:09:10.1', TIMESTAMPTZ '2024-01-31 08:09:10.5+00', 'a.1234'), "
        "(2, TIMESTAMP '2024-01-31 08:09:10.123', TIME '08:09:10.000001', TIMESTAMPTZ '2024-01-31 08:09:10.0005+00', 'b'), "
        "(3, NULL, TIME '23:59:59', NULL, NULL)) AS x(id, tsp, hor, tz, txt) ORDER BY 1");
    struct Esperado {
        std::optional<QString> tsp, hor, tz;
    };
    const std::vector<Esperado> esperados = {
        {QStringLiteral("2024-01-31 08:09:10.123456"), std::nullopt, std::nullopt},
        {std::nullopt, QStringLiteral("08:09:10.000001"), QStringLiteral("2024-01-31 08:09:10.0005+00")},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const bool somenteAvancar : {true, false}) {
        SCOPED_TRACE(somenteAvancar);
        QSqlQuery q(pg.conexao().database());
        q.setForwardOnly(somenteAvancar);
        ASSERT_TRUE(pg.conexao().database().exec(QStringLiteral("SET TIME ZONE 'UTC'")).lastError().text().isEmpty());
        ASSERT_TRUE(q.exec(sql));
        size_t linha = 0;
        while (q.next()) {
            ASSERT_LT(linha, esperados.size());
            SCOPED_TRACE(linha);
            EXPECT_EQ(TextoFracaoFina(q, 1), esperados[linha].tsp);
            EXPECT_EQ(TextoFracaoFina(q, 2), esperados[linha].hor);
            EXPECT_EQ(TextoFracaoFina(q, 3), esperados[linha].tz);
            EXPECT_EQ(TextoFracaoFina(q, 4), std::nullopt);   // a text is no time
            EXPECT_EQ(TextoFracaoFina(q, 9), std::nullopt);   // no such column
            ++linha;
        }
        EXPECT_EQ(linha, esperados.size());
    }
}

TEST(TextoFracaoFina, GivesTheTextOfMariaDbTimesFinerThanTheMillisecond)
{
    BaseDeTeste my(BaseReal::MariaDB);
    EXIGIR_BASE(my);
    my.executar({QStringLiteral("CREATE TABLE FRACOES (ID INTEGER PRIMARY KEY, TSP DATETIME(6), HOR TIME(6), "
                                "TS3 DATETIME(3), TXT VARCHAR(30))"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (1, '2024-01-31 08:09:10.123456', '08:09:10.1', "
                                "'2024-01-31 08:09:10.123', 'a.1234'), "
                                "(2, '2024-01-31 08:09:10.123', '08:09:10.000001', NULL, NULL), "
                                "(3, NULL, NULL, NULL, NULL)")});
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> esperados = {
        {QStringLiteral("2024-01-31 08:09:10.123456"), std::nullopt},
        {std::nullopt, QStringLiteral("08:09:10.000001")},
        {std::nullopt, std::nullopt},
    };
    for (const bool somenteAvancar : {true, false}) {
        SCOPED_TRACE(somenteAvancar);
        QSqlQuery q(my.conexao().database());
        q.setForwardOnly(somenteAvancar);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, TSP, HOR, TS3, TXT FROM FRACOES ORDER BY ID")));
        size_t linha = 0;
        while (q.next()) {
            ASSERT_LT(linha, esperados.size());
            SCOPED_TRACE(linha);
            EXPECT_EQ(TextoFracaoFina(q, 1), esperados[linha].first);
            EXPECT_EQ(TextoFracaoFina(q, 2), esperados[linha].second);
            EXPECT_EQ(TextoFracaoFina(q, 3), std::nullopt);
            EXPECT_EQ(TextoFracaoFina(q, 4), std::nullopt);
            ++linha;
        }
        EXPECT_EQ(linha, esperados.size());
    }
}

TEST(TextoFracaoFina, GivesNothingOnOtherDrivers)
{
    BaseDeTeste sqlite(BaseReal::SQLite);
    EXIGIR_BASE(sqlite);
    QSqlQuery q(sqlite.conexao().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT '2024-01-31 08:09:10.123456'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(TextoFracaoFina(q, 0), std::nullopt);
}
