#include "dbaccess/connection/sqlite_row_reader.h"

#include "dbaccess/connection/sql_error.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace {

sqlite3_stmt* statementOf(const QSqlQuery& query)
{
    if (!query.driver() || query.driver()->handle().typeName() != QByteArray("sqlite3*"))
        return nullptr;
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

// Texts are decoded here as UTF-8 only where SQLite keeps them so; a database in UTF-16
// would have each text converted twice.
bool keepsUtf8(sqlite3* db)
{
    sqlite3_stmt* pragma = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &pragma, nullptr) != SQLITE_OK)
        return false;
    bool utf8 = false;
    if (sqlite3_step(pragma) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0));
        utf8 = text && qstrcmp(text, "UTF-8") == 0;
    }
    sqlite3_finalize(pragma);
    return utf8;
}

// U+FFFD where the decoder met bytes that are no UTF-8 (or where the text holds it), and
// U+FFFE and U+FFFF, which SQLite's conversion to UTF-16 writes as U+FFFD.
bool hasReplacementCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0xFFFD)
            return true;
    return false;
}

bool startsWithByteOrderMark(const char* bytes, int size)
{
    return size >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF';
}

}  // namespace

std::unique_ptr<SqliteRowReader> SqliteRowReader::forQuery(const QSqlQuery& query)
{
    if (!query.isActive() || !query.isSelect() || !query.isForwardOnly())
        return nullptr;
    sqlite3_stmt* statement = statementOf(query);
    if (!statement || !keepsUtf8(sqlite3_db_handle(statement)))
        return nullptr;
    return std::unique_ptr<SqliteRowReader>(
        new SqliteRowReader(statement, query.numericalPrecisionPolicy(), query.record().count()));
}

SqliteRowReader::SqliteRowReader(sqlite3_stmt* statement, QSql::NumericalPrecisionPolicy policy, int columns)
    : statement_(statement), policy_(policy), columns_(columns)
{
}

bool SqliteRowReader::next()
{
    onRow_ = false;
    // A reset statement would run again from its first row.
    if (finished_)
        return false;
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        onRow_ = true;
        return true;
    }
    finished_ = true;
    if (result == SQLITE_DONE) {
        // Ends the read transaction at once, as QSQLITE does.
        sqlite3_reset(statement_);
        return false;
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement_)));
    sqlite3_reset(statement_);
    throw ErroExecucaoSQL(message);
}

QVariant SqliteRowReader::value(int column) const
{
    if (!onRow_ || column < 0 || column >= columns_)
        return QVariant();
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                          sqlite3_column_bytes(statement_, column));
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement_, column)));
    case SQLITE_FLOAT:
        switch (policy_) {
        case QSql::LowPrecisionInt32: return QVariant(sqlite3_column_int(statement_, column));
        case QSql::LowPrecisionInt64: return QVariant(qlonglong(sqlite3_column_int64(statement_, column)));
        default: return QVariant(sqlite3_column_double(statement_, column));
        }
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default: break;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    if (size == 0)
        return QString(QLatin1String(""));   // empty, never null
    // Bytes that are no UTF-8 come out as U+FFFD: then (and for the characters SQLite
    // replaces) SQLite's own conversion decides, as for QSQLITE. So it does for a text
    // that starts with a byte-order mark, which the decoder would drop.
    if (!startsWithByteOrderMark(bytes, size)) {
        QString text = QString::fromUtf8(bytes, size);
        if (!hasReplacementCharacter(text))
            return text;
    }
    return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(statement_, column)),
                   sqlite3_column_bytes16(statement_, column) / qsizetype(sizeof(QChar)));
}
