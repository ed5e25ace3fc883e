#pragma once
// Times and timestamps finer than the millisecond. Qt hands a time or timestamp over as a
// QTime or QDateTime, which keep milliseconds only: the microseconds of a PostgreSQL or
// MariaDB value, or the ten-thousandths of a Firebird one, would be cut on the way without a
// word. This reads the value's own text from the driver's result so that the run can refuse
// such a value instead of changing it.
// Reads only; never moves the query.
#include <QSqlQuery>
#include <QString>
#include <optional>

// The text of the current row's value in the column when it is a time or timestamp whose
// fraction of a second has a digit other than zero beyond the third (PostgreSQL and MySQL
// results, with or without parameters, and results of the exact Firebird driver); nullopt
// for every other value, column or driver.
std::optional<QString> TextoFracaoFina(const QSqlQuery& consulta, int coluna);
