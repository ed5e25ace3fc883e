#pragma once
// Reads the rows of a forward-only SELECT that QSQLITE has executed straight from its
// sqlite3 statement. QSQLITE has SQLite convert every text of every row to UTF-16 and then
// copies it once more; here a text is decoded from SQLite's own UTF-8 and only the columns
// asked for are read. The values are the ones QSQLITE gives, type for type (64-bit
// integers, doubles after the query's precision policy, texts, byte arrays, and a null of
// type QString for NULL); a text whose bytes are no valid UTF-8 is taken through SQLite's
// own conversion, as QSQLITE takes it.
//
// QSQLITE fetches the first row while it executes: that row stays its own, and the
// statement is stepped here only from the second row on. Once stepping here, the
// QSqlQuery must neither be moved nor read. A failing step raises ErroExecucaoSQL with
// SQLite's message (QSQLITE would end the rows as if the result were complete).
// Owner thread of the query only; it never owns the statement.
#include <QSqlQuery>
#include <QVariant>
#include <memory>

struct sqlite3_stmt;

class SqliteRowReader {
public:
    // A reader for an executed, forward-only SELECT on a QSQLITE connection whose
    // database keeps its texts in UTF-8; null for any other query.
    static std::unique_ptr<SqliteRowReader> forQuery(const QSqlQuery& query);

    // Steps to the next row; false at the end (and ever after).
    bool next();
    // The value of a column of the row the last next() reached (read anew on every call).
    QVariant value(int column) const;

private:
    SqliteRowReader(sqlite3_stmt* statement, QSql::NumericalPrecisionPolicy policy, int columns);

    sqlite3_stmt* statement_;
    QSql::NumericalPrecisionPolicy policy_;
    int columns_;
    bool onRow_ = false;
    bool finished_ = false;
};
