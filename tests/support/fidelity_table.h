#pragma once
// The fidelity table: one table holding every awkward value a conversion must carry and
// the usual ones (quotes, backslashes, dollar quotes, comment markers, line breaks,
// control characters, accents, Greek, CJK, emoji, empty against NULL, integer and
// numeric(18,4) limits, floats with infinities, NaN, negative zero and denormals, dates
// at the ends of the calendar, fractional times and timestamps, Booleans, long texts and
// large blobs with zero bytes), made alike in SQLite, PostgreSQL, MariaDB (default
// collation, and utf8mb4_bin text columns) and Firebird (a UTF8 database).
//
// It fills a source with every row the kind holds, reads a table back with each cell in
// one canonical form, and compares a target with its source cell by cell: each cell must
// be equal (after the documented rules: the text of a string field is trimmed), or, when
// the target cannot hold a value of the record, the record must be missing from the
// target and the run's log must name the field and the value. The conversion run, the
// bulk insert and the export all pass the same table.
//
// Test support only: it runs its own statements on the databases it is given.
#include "tests/support/real_databases.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The kinds the table is made in. MariaDBBinary is MariaDB with utf8mb4_bin text columns;
// FirebirdLatin1 a Firebird database in ISO8859_1, whose texts hold Latin-1 only (a target
// that must refuse the others; not one of allFidelityKinds()); FirebirdServer the UTF8
// database on the test Firebird server, reached through the server (not one of them either).
enum class FidelityKind { SQLite, PostgreSQL, MariaDB, MariaDBBinary, Firebird, FirebirdLatin1, FirebirdServer };

std::vector<FidelityKind> allFidelityKinds();
std::string fidelityKindName(FidelityKind kind);
inline void PrintTo(FidelityKind kind, std::ostream* os) { *os << fidelityKindName(kind); }
// The real database a kind is made in.
BaseReal fidelityDatabase(FidelityKind kind);
// The character set of a new Firebird database of the kind (UTF8, or ISO8859_1).
QString fidelityFirebirdCharset(FidelityKind kind);

inline const QString kFidelityTable = QStringLiteral("FIDELITY");

// What a column holds, which decides how its cells are read and compared.
enum class FidelityClass {
    Text,        // VARCHAR(200): a string field, trimmed by the conversion
    LongText,    // TEXT, LONGTEXT, BLOB SUB_TYPE TEXT: carried as it is
    SmallInt,
    Integer,
    BigInt,
    Exact,       // numeric(18,4)
    Float,       // double precision
    Date,
    Time,        // with milliseconds
    Timestamp,   // with milliseconds
    Boolean,
    Blob
};

struct FidelityColumn {
    QString name;
    FidelityClass kind;
};
const std::vector<FidelityColumn>& fidelityColumns();

// One row: its id, what it tries, and its non-null values by column name. Values are
// QString (texts, and exact numerics as decimal text), qlonglong, double, QDate, QTime,
// QDateTime, bool and QByteArray.
struct FidelityRow {
    int id = 0;
    QString label;
    std::vector<std::pair<QString, QVariant>> values;
};
const std::vector<FidelityRow>& fidelityRows();

// The CREATE TABLE statement of the kind.
QString fidelityCreateStatement(FidelityKind kind, const QString& table = kFidelityTable);
// Creates the empty table.
void createFidelityTable(BaseDeTeste& db, FidelityKind kind, const QString& table = kFidelityTable);
// Creates the table and inserts, with bound values, every row the kind holds.
void fillFidelityTable(BaseDeTeste& db, FidelityKind kind, const QString& table = kFidelityTable);

// A table read back: id -> one canonical cell per column of fidelityColumns() (the id
// included). Canonical cells are null, a QString or (blobs) a QByteArray: texts as they
// are, numbers as plain decimal text ("-0", "inf", "-inf", "nan" for floats), dates as
// "yyyy-MM-dd", times as "HH:mm:ss.zzz", timestamps as "yyyy-MM-dd HH:mm:ss.zzz",
// Booleans as "true"/"false".
using FidelityCells = std::map<int, QVariantList>;
FidelityCells readFidelityTable(BaseDeTeste& db, FidelityKind kind, const QString& table = kFidelityTable);

// Why the kind cannot hold a canonical cell of the class; nullopt when it holds it.
std::optional<QString> fidelityRefusal(FidelityKind kind, FidelityClass cls, const QVariant& cell);

// How the run's messages show a value (see ValorParaMensagem).
QString fidelityShownValue(FidelityClass cls, const QVariant& cell);

struct FidelityReport {
    QStringList problems;    // empty: every record arrived equal or was refused as it must be
    QStringList arrived;     // labels of the rows that arrived
    QStringList refused;     // labels of the rows refused, with the reason
};

// Compares the target with its source, row by row and cell by cell; log holds the run's
// entries (one may hold several lines), where every refused record must be named by a
// refusal line ("Registro recusado") with a field and its value.
FidelityReport compareFidelity(const FidelityCells& source, const FidelityCells& target, FidelityKind targetKind,
                               const QStringList& log);
