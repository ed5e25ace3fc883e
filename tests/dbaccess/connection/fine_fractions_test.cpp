// TextoFracaoFina on real PostgreSQL, MariaDB and Firebird results: the text of a time or
// timestamp whose fraction goes beyond the millisecond, read on the query's current row
// whether the query runs forward only (one row per result) or holds every row, with or
// without parameters; nothing for the others.
#include "dbaccess/connection/fine_fractions.h"
#include "dbaccess/connection/connection_query.h"
#include "tests/support/real_databases.h"

#include <QDateTime>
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
    // The same rows must come out whether the query is forward only or keeps every row.
    for (const bool somenteAvancar : {true, false}) {
        SCOPED_TRACE(somenteAvancar);
        QSqlQuery q(pg.conexao().database());
        q.setForwardOnly(somenteAvancar);
        // The time zone is set by a separate statement on the same connection, and it must report
        // no error.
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

// Column indexes are 1 TSP DATETIME(6), 2 HOR TIME(6), 3 TS3 DATETIME(3), 4 TXT and 5 TS4
// TIMESTAMP(4). TS3 never gives text. TS4 '.1230' is 123 ms and gives nothing, while '.0001' gives
// text with the column's four places.
TEST(TextoFracaoFina, GivesTheTextOfMariaDbTimesFinerThanTheMillisecond)
{
    BaseDeTeste my(BaseReal::MariaDB);
    EXIGIR_BASE(my);
    my.executar({QStringLiteral("CREATE TABLE FRACOES (ID INTEGER PRIMARY KEY, TSP DATETIME(6), HOR TIME(6), "
                                "TS3 DATETIME(3), TXT VARCHAR(30), TS4 TIMESTAMP(4) NULL)"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (1, '2024-01-31 08:09:10.123456', '08:09:10.1', "
                                "'2024-01-31 08:09:10.123', 'a.1234', '2024-01-31 08:09:10.1230'), "
                                "(2, '2024-01-31 08:09:10.123', '08:09:10.000001', NULL, NULL, "
                                "'2024-01-31 08:09:10.0001'), "
                                "(3, NULL, NULL, NULL, NULL, NULL)")});
    struct Esperado {
        std::optional<QString> tsp, hor, ts4;
    };
    const std::vector<Esperado> esperados = {
        {QStringLiteral("2024-01-31 08:09:10.123456"), std::nullopt, std::nullopt},
        {std::nullopt, QStringLiteral("08:09:10.000001"), QStringLiteral("2024-01-31 08:09:10.0001")},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    // A statement with parameters is prepared: QMYSQL then reads its rows through bound
    // buffers instead of a stored result, and the same texts must come out.
    for (const bool comParametro : {false, true})
        for (const bool somenteAvancar : {true, false}) {
            SCOPED_TRACE(comParametro ? "with a parameter" : "without parameters");
            SCOPED_TRACE(somenteAvancar);
            // Runs through ConnectionQuery on the DbExpress layer rather than a bare QSqlQuery.
            ConnectionQuery q(Layer::DbExpress, &my.conexao());
            q.setForwardOnly(somenteAvancar);
            if (comParametro) {
                q.setSQL(QStringLiteral("SELECT ID, TSP, HOR, TS3, TXT, TS4 FROM FRACOES WHERE ID > ? ORDER BY ID"));
                // ID > 0 keeps all three rows, so both variants expect the same list.
                q.addBindValue(0);
            } else {
                q.setSQL(QStringLiteral("SELECT ID, TSP, HOR, TS3, TXT, TS4 FROM FRACOES ORDER BY ID"));
            }
            q.open();
            size_t linha = 0;
            while (q.next()) {
                ASSERT_LT(linha, esperados.size());
                SCOPED_TRACE(linha);
                EXPECT_EQ(TextoFracaoFina(q.query(), 1), esperados[linha].tsp);
                EXPECT_EQ(TextoFracaoFina(q.query(), 2), esperados[linha].hor);
                EXPECT_EQ(TextoFracaoFina(q.query(), 3), std::nullopt);
                EXPECT_EQ(TextoFracaoFina(q.query(), 4), std::nullopt);
                EXPECT_EQ(TextoFracaoFina(q.query(), 5), esperados[linha].ts4);
                if (linha == 0)   // the value handed over keeps its milliseconds
                    EXPECT_EQ(q.value(1).toDateTime().time(), QTime(8, 9, 10, 123));
                ++linha;
            }
            EXPECT_EQ(linha, esperados.size());
            EXPECT_EQ(TextoFracaoFina(q.query(), 1), std::nullopt);   // past the last row
        }
}

// Reads through a second connection whose copied settings turn on exactFirebirdReads. Row 1: TSP
// .1234 gives text, while HOR .1230 is 123 ms and gives nothing. Row 2: .0001 and .9999 give text.
// Row 3: .9990 is 999 ms and gives nothing.
TEST(TextoFracaoFina, GivesTheTextOfFirebirdTimesWithATenThousandthReadExactly)
{
    BaseDeTeste fb(BaseReal::Firebird);
    EXIGIR_BASE(fb);
    fb.executar({QStringLiteral("CREATE TABLE FRACOES (ID INTEGER NOT NULL PRIMARY KEY, TSP TIMESTAMP, HOR TIME, "
                                "DIA DATE, TXT VARCHAR(30))"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (1, '2024-01-31 08:09:10.1234', '08:09:10.1230', "
                                "'2024-01-31', '08:09:10.1234')"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (2, '0001-01-01 00:00:00.0001', '23:59:59.9999', NULL, NULL)"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (3, '9999-12-31 23:59:59.9990', NULL, NULL, NULL)")});
    ConnectionSettings s = fb.conexao().settings();
    s.exactFirebirdReads = true;
    DbConnection exata(Layer::DbExpress, QStringLiteral("ConexaoExata"));
    exata.open(s);

    struct Esperado {
        std::optional<QString> tsp, hor;
        QDateTime valor;   // what the query hands over: cut to the millisecond
    };
    const std::vector<Esperado> esperados = {
        {QStringLiteral("2024-01-31 08:09:10.1234"), std::nullopt, QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10, 123))},
        {QStringLiteral("0001-01-01 00:00:00.0001"), QStringLiteral("23:59:59.9999"), QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {std::nullopt, std::nullopt, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))},
    };
    for (const bool somenteAvancar : {true, false}) {
        SCOPED_TRACE(somenteAvancar);
        QSqlQuery q(exata.database());
        q.setForwardOnly(somenteAvancar);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, TSP, HOR, DIA, TXT FROM FRACOES ORDER BY ID")));
        size_t linha = 0;
        while (q.next()) {
            ASSERT_LT(linha, esperados.size());
            SCOPED_TRACE(linha);
            EXPECT_EQ(TextoFracaoFina(q, 1), esperados[linha].tsp);
            EXPECT_EQ(TextoFracaoFina(q, 2), esperados[linha].hor);
            EXPECT_EQ(TextoFracaoFina(q, 3), std::nullopt);   // a date has no fraction
            EXPECT_EQ(TextoFracaoFina(q, 4), std::nullopt);   // a text is no time
            EXPECT_EQ(TextoFracaoFina(q, 9), std::nullopt);   // no such column
            // The value still carries only milliseconds: .1234 comes back as 123 ms and .0001 as 0
            // ms.
            EXPECT_EQ(q.value(1).toDateTime(), esperados[linha].valor);
            ++linha;
        }
        EXPECT_EQ(linha, esperados.size());
    }
}

// On SQLite even a text that reads like a timestamp with six decimal places gives nothing.
TEST(TextoFracaoFina, GivesNothingOnOtherDrivers)
{
    BaseDeTeste sqlite(BaseReal::SQLite);
    EXIGIR_BASE(sqlite);
    QSqlQuery q(sqlite.conexao().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT '2024-01-31 08:09:10.123456'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(TextoFracaoFina(q, 0), std::nullopt);
}
