#pragma once
// Times and timestamps finer than the millisecond, the same five rows in each server kind's
// terms (PostgreSQL and MariaDB microseconds, Firebird ten-thousandths), for the tests of
// every path a value leaves by (statements, bulk files, exported files): rows 1, 2 and 4
// hold a digit beyond the millisecond and must be refused naming field and value; rows 3
// and 5 do not (5 with zeros there) and must arrive exactly.
#include "tests/support/real_databases.h"

#include <QStringList>
#include <array>

inline const QString kFineFractionTable = QStringLiteral("FRACOES");

// CREATE TABLE FRACOES (ID, TSP timestamp, HOR time) with the finest fractions the kind keeps.
QString FineFractionTableDdl(BaseReal base);

struct FineFractionRows {
    QStringList inserts;
    std::array<const char*, 3> refused;   // TSP of 1, HOR of 2, TSP of 4, as the source writes them
};
FineFractionRows FineFractionSourceRows(BaseReal base);

// Each of the three refused records has a log line "Registro recusado" naming its field and value.
void ExpectFineFractionRefusals(const QStringList& log, const FineFractionRows& rows);
// The target table holds rows 3 and 5 only, with their values exactly.
void ExpectOnlyMillisecondRowsArrived(BaseDeTeste& target, const QString& log);
