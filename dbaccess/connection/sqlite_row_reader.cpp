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

// Well-formed UTF-8 decoded into text (sized to the bytes beforehand: UTF-16 never takes
// more units than UTF-8 takes bytes) in one pass, as QString::fromUtf8 decodes it. False
// for anything that is not well formed and for U+FFFD to U+FFFF: those are left to the
// general path, which hands them to SQLite's own conversion.
bool decodeWellFormedUtf8(const char* bytes, int size, QString& text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = s + size;
    auto* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* d = start;
    auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (s < end) {
        const unsigned c = *s;
        if (c < 0x80) {
            *d++ = char16_t(c);
            ++s;
            continue;
        }
        if (c < 0xC2)
            return false;   // a continuation byte, or the lead of an overlong form
        if (c < 0xE0) {
            if (end - s < 2 || !continuation(s[1]))
                return false;
            *d++ = char16_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
            continue;
        }
        if (c < 0xF0) {
            if (end - s < 3 || !continuation(s[1]) || !continuation(s[2]))
                return false;
            const unsigned u = ((c & 0x0F) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFD)
                return false;
            *d++ = char16_t(u);
            s += 3;
            continue;
        }
        if (c < 0xF5) {
            if (end - s < 4 || !continuation(s[1]) || !continuation(s[2]) || !continuation(s[3]))
                return false;
            const char32_t u = ((c & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
            if (u < 0x10000 || u > 0x10FFFF)
                return false;
            *d++ = QChar::highSurrogate(u);
            *d++ = QChar::lowSurrogate(u);
            s += 4;
            continue;
        }
        return false;
    }
    text.truncate(d - start);
    return true;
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
        QString text(size, Qt::Uninitialized);
        if (decodeWellFormedUtf8(bytes, size, text))
            return text;
        text = QString::fromUtf8(bytes, size);
        if (!hasReplacementCharacter(text))
            return text;
    }
    return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(statement_, column)),
                   sqlite3_column_bytes16(statement_, column) / qsizetype(sizeof(QChar)));
}
