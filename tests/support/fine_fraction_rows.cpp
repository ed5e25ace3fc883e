/*
 * Creates the FRACOES table and its five source rows for each server kind, then checks the outcome
 * of a conversion from the two sides it leaves evidence on. FineFractionSourceRows pairs the
 * inserts with the source's own spelling of the three values that must be refused.
 * ExpectFineFractionRefusals searches the run's log lines for those spellings.
 * ExpectOnlyMillisecondRowsArrived reads the target table itself and uses the joined log only as
 * the message printed on failure.
 */
#include "tests/support/fine_fraction_rows.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

QString FineFractionTableDdl(BaseReal base)
{
    switch (base) {
    case BaseReal::MariaDB: return QStringLiteral("CREATE TABLE FRACOES (ID INTEGER PRIMARY KEY, TSP DATETIME(6), HOR TIME(6))");
    // Firebird's TIMESTAMP and TIME take no precision here: they keep ten-thousandths of a second.
    // ID is declared NOT NULL explicitly in this branch.
    case BaseReal::Firebird: return QStringLiteral("CREATE TABLE FRACOES (ID INTEGER NOT NULL PRIMARY KEY, TSP TIMESTAMP, HOR TIME)");
    // Every kind other than MariaDB and Firebird (PostgreSQL) falls here, with microsecond
    // precision.
    default: return QStringLiteral("CREATE TABLE FRACOES (ID INTEGER PRIMARY KEY, TSP TIMESTAMP(6), HOR TIME(6))");
    }
}

FineFractionRows FineFractionSourceRows(BaseReal base)
{
    // Firebird gets one INSERT per row, because its INSERT takes a single VALUES row; the other
    // kinds take one multi-row statement.
    if (base == BaseReal::Firebird)
        return {{QStringLiteral("INSERT INTO FRACOES VALUES (1, '2024-01-31 08:09:10.1234', '08:09:10.123')"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (2, '2024-01-31 08:09:10.123', '08:09:10.0001')"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (3, '2024-01-31 08:09:10.5', '23:59:59.999')"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (4, '0001-01-01 00:00:00.0001', NULL)"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (5, '9999-12-31 23:59:59.9990', '00:00:00')")},
                {"2024-01-31 08:09:10.1234", "08:09:10.0001", "0001-01-01 00:00:00.0001"}};
    // The third refused string, "...00:00:00.0001", is shorter than the literal row 4 inserts. It
    // is matched as a substring, so a log line showing "...00:00:00.000100" still contains it.
    return {{QStringLiteral("INSERT INTO FRACOES VALUES "
                            "(1, '2024-01-31 08:09:10.123456', '08:09:10.123'), "
                            "(2, '2024-01-31 08:09:10.123', '08:09:10.000001'), "
                            "(3, '2024-01-31 08:09:10.5', '23:59:59.999'), "
                            "(4, '0001-01-01 00:00:00.000100', NULL), "
                            "(5, '9999-12-31 23:59:59.999000', '00:00:00')")},
            {"2024-01-31 08:09:10.123456", "08:09:10.000001", "0001-01-01 00:00:00.0001"}};   // MariaDB: ...000100
}

void ExpectFineFractionRefusals(const QStringList& log, const FineFractionRows& rows)
{
    struct Refusal {
        int id;
        const char* field;
        const char* value;
    };
    // The ids and fields are fixed here, so rows.refused must keep the order TSP of 1, HOR of 2,
    // TSP of 4. Any single log line may satisfy a refusal.
    for (const Refusal& r : {Refusal{1, "TSP", rows.refused[0]}, Refusal{2, "HOR", rows.refused[1]},
                             Refusal{4, "TSP", rows.refused[2]}}) {
        SCOPED_TRACE(r.id);
        const QString value = QString::fromLatin1(r.value);
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& l) {
            // "Registro recusado" and the value must match in case; the field name may appear in
            // any case.
            return l.contains(QStringLiteral("Registro recusado")) && l.contains(value)
                && l.contains(QLatin1String(r.field), Qt::CaseInsensitive);
        })) << log.join(QLatin1Char('\n')).toStdString();
    }
}

void ExpectOnlyMillisecondRowsArrived(BaseDeTeste& target, const QString& log)
{
    QSqlQuery q(target.conexao().database());
    // ASSERT_TRUE returns from this function on failure, so no rows are checked after a failed
    // SELECT.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, TSP, HOR FROM FRACOES ORDER BY ID")));
    QList<int> arrived;
    while (q.next()) {
        arrived << q.value(0).toInt();
        // Only rows 3 and 5 have their values checked. Any other id still lands in arrived and
        // makes the final comparison fail.
        if (q.value(0).toInt() == 3) {
            // Row 3's ".5" arrives as 500 ms, and row 5's ".999000" (Firebird ".9990") arrives as
            // 999 ms.
            EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10, 500)));
            EXPECT_EQ(q.value(2).toTime(), QTime(23, 59, 59, 999));
        } else if (q.value(0).toInt() == 5) {
            EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
            EXPECT_EQ(q.value(2).toTime(), QTime(0, 0, 0));
        }
    }
    // ORDER BY ID makes the list order fixed, so exactly {3, 5} is required.
    EXPECT_EQ(arrived, QList<int>({3, 5})) << log.toStdString();
}
