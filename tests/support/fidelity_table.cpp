/*
 * Defines one wide table of thirteen columns, one per value class, and a fixed list of rows that
 * hit each class's limits, then creates, fills, reads and compares it on each database kind. Rows
 * are built once, numbered from 1 in list order, and only name the cells they set, so every other
 * cell is NULL. Filling skips whole rows the kind refuses to take as a source and writes
 * everything in one transaction. Reading turns each cell into a canonical text or byte form keyed
 * by ID, so a source read and a target read compare directly. Comparing uses fidelityRefusal to
 * decide which rows a target may drop; those must be absent and named by a "Registro recusado" log
 * line, and every other row must match cell by cell.
 */
#include "tests/support/fidelity_table.h"

#include "common/text/general_routines.h"
#include "engine/record/value_literals.h"
#include "engine/record/value_refusal.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using enum FidelityClass;

QVariant texto(const char* utf8) { return QString::fromUtf8(utf8); }
// QChar(0) is appended as its own piece because a zero inside the C string would end it at that
// point.
QVariant textoComNulo(const char* antes, const char* depois)
{
    return QString::fromUtf8(antes) + QChar(0) + QString::fromUtf8(depois);
}
// Exact numerics stay as their decimal text, so no double ever rounds them before they are written
// as literals.
QVariant numero(const char* decimal) { return QString::fromLatin1(decimal); }
QVariant inteiro(qlonglong n) { return n; }
QVariant flutuante(double d) { return d; }
QVariant data(int a, int m, int d) { return QDate(a, m, d); }
QVariant hora(int h, int m, int s, int ms = 0) { return QTime(h, m, s, ms); }
QVariant momento(int a, int me, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(a, me, d), QTime(h, mi, s, ms));
}
// Qt keeps an array built from a data pointer and length 0 non-null, so an empty blob is written
// as zero bytes and not as NULL.
QVariant bytes(const QByteArray& b) { return b.isNull() ? QVariant(QByteArray("", 0)) : QVariant(b); }

// A long text of every kind of character (accents, Greek, CJK, emoji), 100,000 of them.
QString textoLongo()
{
    const QString bloco = QString::fromUtf8("Ação Ωμέγα 中文 😀 'q' \"d\" \\ ; -- /* */ $$\r\n\t");
    QString t;
    // QString::size counts UTF-16 code units, so each emoji in the block counts as two towards the
    // 100,000.
    while (t.size() < 100000)
        t += bloco;
    t.truncate(100000);
    // A surrogate pair cut in two would not be text.
    if (t.back().isHighSurrogate())
        t.chop(1);
    return t;
}

// One MiB of every byte value, zeros included, starting and ending with a zero byte.
QByteArray blobGrande()
{
    // 1 << 20 is 1,048,576 bytes; because 7 and 256 share no factor, each run of 256 indexes gives
    // every byte value once (i = 1 gives 7, i = 37 gives 259 % 256 = 3), and i = 0 gives the
    // leading zero.
    QByteArray b(1 << 20, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 7) % 256);
    b[b.size() - 1] = '\0';
    return b;
}

std::vector<FidelityRow> montarLinhas()
{
    std::vector<FidelityRow> r;
    // The id is the row's position plus one, so ids run 1, 2, 3 in list order and do not depend on
    // the database.
    auto linha = [&r](const char* rotulo, std::vector<std::pair<QString, QVariant>> valores) {
        FidelityRow l;
        l.id = int(r.size()) + 1;
        l.label = QString::fromUtf8(rotulo);
        l.values = std::move(valores);
        r.push_back(std::move(l));
    };
    const auto c = [](const char* nome) { return QString::fromLatin1(nome); };
    linha("usual values",
          {{c("TXT"), texto("Cliente comum")}, {c("MEMO"), texto("Observação comum")}, {c("I16"), inteiro(123)},
           {c("I32"), inteiro(123456)}, {c("I64"), inteiro(1234567890123LL)}, {c("NUM"), numero("1234.5678")},
           {c("DBL"), flutuante(3.25)}, {c("DAT"), data(2024, 2, 29)}, {c("HOR"), hora(13, 45, 30)},
           {c("TSP"), momento(2024, 2, 29, 13, 45, 30)}, {c("BOO"), true},
           {c("BIN"), bytes(QByteArray("\x01\x02\x03", 3))}});
    // An empty list writes only the ID, leaving every other column NULL.
    linha("every column null", {});
    linha("empty text and empty blob",
          {{c("TXT"), texto("")}, {c("MEMO"), texto("")}, {c("BIN"), bytes(QByteArray("", 0))}});
    linha("blanks only", {{c("TXT"), texto("   ")}, {c("MEMO"), texto("   ")}});
    linha("leading and trailing blanks", {{c("TXT"), texto("  margens \t")}, {c("MEMO"), texto(" \r\n margens \t\r\n")}});
    linha("quotes", {{c("TXT"), texto("O'Brien ''duas'' \"aspas\" `crase`")},
                     {c("MEMO"), texto("'; DELETE FROM FIDELITY; --\n\"x\" ''")}});
    linha("backslashes", {{c("TXT"), texto("C:\\pasta\\n\\t \\' \\\\ fim\\")}, {c("MEMO"), texto("\\x00 \\0 \\\\x41 E'\\n'")}});
    linha("dollar quotes", {{c("TXT"), texto("$$ corpo $$ $tag$ x $tag$ $1")}, {c("MEMO"), texto("$$; $a$'$a$")}});
    linha("statement and comment markers",
          {{c("TXT"), texto("a; DROP TABLE FIDELITY; -- fim /* c */ */ # x")}, {c("MEMO"), texto("/* ; */ -- ;\n# ;")}});
    linha("line breaks and tabs", {{c("TXT"), texto("linha1\r\nlinha2\nlinha3\rfim\tcoluna")},
                                   {c("MEMO"), texto("a\r\nb\nc\rd\te")}});
    linha("control characters", {{c("TXT"), texto("a\x01" "b\x1f" "c\x7f" "d\x1b" "e")},
                                 {c("MEMO"), texto("\x02\x03\x1b[0m\x7f")}});
    linha("accents", {{c("TXT"), texto("Ação, coração, pão, útil, Ñandú, Grüße, Œuvre, à è ì ò ù ç")},
                      {c("MEMO"), texto("ÁÉÍÓÚ áéíóú ÂÊÔ âêô ÃÕ ãõ Ç ç")}});
    linha("Greek", {{c("TXT"), texto("Ελληνικά αβγδ ΣΩ ς")}, {c("MEMO"), texto("Ωμέγα")}});
    linha("CJK", {{c("TXT"), texto("中文字符 日本語 한국어")}, {c("MEMO"), texto("漢字")}});
    linha("four-byte characters", {{c("TXT"), texto("😀🎉 𝄞 𠜎 👍🏽")}, {c("MEMO"), texto("🙂")}});
    {
        // 200 copies of ç fill VARCHAR(200) exactly, and each one is a character above ASCII.
        QString cedilhas(200, QChar(0x00E7));
        linha("long texts", {{c("TXT"), cedilhas}, {c("MEMO"), textoLongo()}});
    }
    linha("integer maxima", {{c("I16"), inteiro(32767)}, {c("I32"), inteiro(2147483647)},
                             {c("I64"), inteiro(std::numeric_limits<qint64>::max())}});
    // Written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int, so the minimum
    // cannot be written as a negated literal.
    linha("integer minima", {{c("I16"), inteiro(-32768)}, {c("I32"), inteiro(-2147483647LL - 1)},
                             {c("I64"), inteiro(std::numeric_limits<qint64>::min())}});
    linha("integer zero", {{c("I16"), inteiro(0)}, {c("I32"), inteiro(0)}, {c("I64"), inteiro(0)}});
    // 14 integer digits and 4 decimals make the 18 digits of DECIMAL/NUMERIC(18,4).
    linha("numeric maximum", {{c("NUM"), numero("99999999999999.9999")}});
    linha("numeric minimum", {{c("NUM"), numero("-99999999999999.9999")}});
    linha("numeric of 18 digits", {{c("NUM"), numero("-12345678901234.5678")}});
    linha("numeric smallest step", {{c("NUM"), numero("0.0001")}});
    linha("numeric negative step", {{c("NUM"), numero("-0.0001")}});
    linha("numeric zero", {{c("NUM"), numero("0")}});
    linha("float tenth", {{c("DBL"), flutuante(0.1)}});
    linha("float third", {{c("DBL"), flutuante(1.0 / 3.0)}});
    linha("float maximum", {{c("DBL"), flutuante(std::numeric_limits<double>::max())}});
    // numeric_limits<double>::min is the smallest positive normal, so this row holds its negative.
    linha("float smallest normal", {{c("DBL"), flutuante(-std::numeric_limits<double>::min())}});
    linha("float denormal", {{c("DBL"), flutuante(std::numeric_limits<double>::denorm_min())}});
    linha("float negative zero", {{c("DBL"), flutuante(-0.0)}});
    linha("float infinity", {{c("DBL"), flutuante(std::numeric_limits<double>::infinity())}});
    linha("float negative infinity", {{c("DBL"), flutuante(-std::numeric_limits<double>::infinity())}});
    linha("float NaN", {{c("DBL"), flutuante(std::numeric_limits<double>::quiet_NaN())}});
    linha("first day", {{c("DAT"), data(1, 1, 1)}, {c("TSP"), momento(1, 1, 1, 0, 0, 0)}, {c("HOR"), hora(0, 0, 0)}});
    linha("last day", {{c("DAT"), data(9999, 12, 31)}, {c("TSP"), momento(9999, 12, 31, 23, 59, 59, 999)},
                       {c("HOR"), hora(23, 59, 59, 999)}});
    linha("fractions of a second", {{c("TSP"), momento(2024, 1, 31, 8, 9, 10, 123)}, {c("HOR"), hora(8, 9, 10, 123)}});
    linha("dates around the old epochs", {{c("DAT"), data(1899, 12, 30)}, {c("TSP"), momento(1582, 10, 15, 12, 0, 0)}});
    linha("false", {{c("BOO"), false}});
    linha("large blob with zero bytes", {{c("BIN"), bytes(blobGrande())}});
    // Three zero bytes, told apart both from an empty blob and from NULL.
    linha("blob of zero bytes", {{c("BIN"), bytes(QByteArray(3, '\0'))}});
    linha("NUL in a string", {{c("TXT"), textoComNulo("antes", "depois")}});
    linha("NUL in a long text", {{c("MEMO"), textoComNulo("longo antes", "longo depois")}});
    return r;
}

bool ehMariaDB(FidelityKind k) { return k == FidelityKind::MariaDB || k == FidelityKind::MariaDBBinary; }
bool ehFirebird(FidelityKind k)
{
    // FirebirdServer counts as Firebird here, so it gets the Firebird column types and the NUMERIC
    // read through a cast.
    return k == FidelityKind::Firebird || k == FidelityKind::FirebirdLatin1 || k == FidelityKind::FirebirdServer;
}

// Builds one column definition, "NAME TYPE": I16 gives "I16 SMALLINT" on every kind, MEMO gives
// "MEMO BLOB SUB_TYPE TEXT" on Firebird and "MEMO TEXT" on PostgreSQL and SQLite. The binary
// MariaDB kind differs from MariaDB only by the utf8mb4_bin collation on its two text columns.
QString nomeColuna(FidelityKind k, const FidelityColumn& c)
{
    const bool binario = k == FidelityKind::MariaDBBinary;
    const bool my = k == FidelityKind::MariaDB || binario;
    const bool fb = ehFirebird(k);
    const bool pg = k == FidelityKind::PostgreSQL;
    QString tipo;
    switch (c.kind) {
    case Text: tipo = binario ? QStringLiteral("VARCHAR(200) COLLATE utf8mb4_bin") : QStringLiteral("VARCHAR(200)"); break;
    case LongText:
        tipo = binario ? QStringLiteral("LONGTEXT COLLATE utf8mb4_bin")
            : my       ? QStringLiteral("LONGTEXT")
            : fb       ? QStringLiteral("BLOB SUB_TYPE TEXT")
                       : QStringLiteral("TEXT");
        break;
    case SmallInt: tipo = QStringLiteral("SMALLINT"); break;
    case Integer: tipo = QStringLiteral("INTEGER"); break;
    case BigInt: tipo = QStringLiteral("BIGINT"); break;
    case Exact: tipo = my ? QStringLiteral("DECIMAL(18,4)") : QStringLiteral("NUMERIC(18,4)"); break;
    case Float: tipo = my ? QStringLiteral("DOUBLE") : QStringLiteral("DOUBLE PRECISION"); break;
    case Date: tipo = QStringLiteral("DATE"); break;
    case Time: tipo = my ? QStringLiteral("TIME(3)") : QStringLiteral("TIME"); break;
    case Timestamp: tipo = my ? QStringLiteral("DATETIME(3)") : QStringLiteral("TIMESTAMP"); break;
    case Boolean: tipo = QStringLiteral("BOOLEAN"); break;
    case Blob:
        tipo = pg ? QStringLiteral("BYTEA") : my ? QStringLiteral("LONGBLOB") : fb ? QStringLiteral("BLOB SUB_TYPE BINARY")
                                                                              : QStringLiteral("BLOB");
        break;
    }
    return c.name + QLatin1Char(' ') + tipo;
}

const FidelityColumn* coluna(const QString& nome)
{
    // A linear search of the static column list; the pointer it returns stays valid for the whole
    // program, and an unknown name throws, so a mistyped column in montarLinhas stops the fill.
    for (const FidelityColumn& c : fidelityColumns())
        if (c.name == nome)
            return &c;
    throw std::logic_error("fidelity column " + nome.toStdString());
}

QString textoFlutuante(double d)
{
    // Special values get fixed spellings so drivers that return them differently still compare as
    // the same text.
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The d == 0 test holds for both +0 and -0, so signbit is what tells them apart.
    if (d == 0)
        return std::signbit(d) ? QStringLiteral("-0") : QStringLiteral("0");
    // The shortest text that reads back to the same double: 0.1 gives "0.1", 1.0 / 3.0 gives
    // "0.3333333333333333".
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Dates, times and timestamps that a kind keeps as text (SQLite): as Qt binds them (ISO),
// or as the conversion writes them into SQLite (mm/dd/yyyy, hh:mm:ss and the fraction).
std::optional<QDateTime> lerMomentoTexto(const QString& t)
{
    // fromString needs the whole text to match, and the first format that gives a valid value
    // wins, so the formats with milliseconds are tried before the same shapes without them.
    static const char* formatos[] = {"yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                                     "yyyy-MM-dd HH:mm:ss",     "yyyy-MM-dd",          "MM/dd/yyyy HH:mm:ss.zzz",
                                     "MM/dd/yyyy HH:mm:ss",     "MM/dd/yyyy"};
    for (const char* f : formatos) {
        const QDateTime m = QDateTime::fromString(t, QString::fromLatin1(f));
        if (m.isValid())
            return m;
    }
    return std::nullopt;
}

std::optional<QTime> lerHoraTexto(const QString& t)
{
    // Tried with milliseconds first, so "08:09:10.123" keeps its fraction and "08:09:10" still
    // parses.
    for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss"}) {
        const QTime h = QTime::fromString(t, QString::fromLatin1(f));
        if (h.isValid())
            return h;
    }
    return std::nullopt;
}

QString textoData(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// Always written with three fraction digits, so a time read as "13:45:30" and one read as
// "13:45:30.000" both become "13:45:30.000".
QString textoHora(const QTime& h) { return h.toString(QStringLiteral("HH:mm:ss.zzz")); }
QString textoMomento(const QDateTime& m) { return textoData(m.date()) + QLatin1Char(' ') + textoHora(m.time()); }

// One cell as read from the driver, in its canonical form.
QVariant canonico(FidelityClass cls, const QVariant& v)
{
    // NULL and missing values both become an invalid QVariant, so every kind's NULL compares
    // equal.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (cls) {
    case Text:
    case LongText:
        // Some drivers hand back text as bytes; those bytes are decoded as UTF-8.
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    case SmallInt:
    case Integer:
    // Every integer width becomes decimal text through a 64-bit value, so an int from one driver
    // and a qlonglong from another compare equal.
    case BigInt: return QString::number(v.toLongLong());
    case Exact:
        // A double (the query asks for high precision, but not every value arrives as text) goes
        // to its shortest text first, so DecimalCanonico works on text in every case.
        if (v.typeId() == QMetaType::Double)
            return DecimalCanonico(QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
        return DecimalCanonico(v.toString());
    case Float:
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            bool ok = false;
            const double d = t.toDouble(&ok);
            // Text that does not parse as a number is kept as it came, so the comparison shows it
            // instead of turning it into 0.
            return ok ? textoFlutuante(d) : t;
        }
        return textoFlutuante(v.toDouble());
    case Date:
        if (v.typeId() == QMetaType::QString) {
            const auto m = lerMomentoTexto(v.toString());
            // Text in none of the known formats is kept unchanged, which makes a mismatch visible
            // and not hidden.
            return m ? textoData(m->date()) : v.toString();
        }
        return textoData(v.toDate());
    case Time:
        if (v.typeId() == QMetaType::QString) {
            const auto h = lerHoraTexto(v.toString());
            return h ? textoHora(*h) : v.toString();
        }
        return textoHora(v.toTime());
    case Timestamp:
        if (v.typeId() == QMetaType::QString) {
            const auto m = lerMomentoTexto(v.toString());
            return m ? textoMomento(*m) : v.toString();
        }
        return textoMomento(v.toDateTime());
    case Boolean:
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed().toLower();
            // Only "1", "true" and "t" (after trimming and lower-casing) count as true; any other
            // text, "yes" included, becomes "false".
            return (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("t"))
                ? QStringLiteral("true")
                : QStringLiteral("false");
        }
        return v.toBool() || v.toLongLong() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case Blob: {
        const QByteArray b = v.toByteArray();
        // A null array becomes an empty one, so an empty blob and a blob read back as a null array
        // compare equal.
        return b.isNull() ? QByteArray("", 0) : b;
    }
    }
    return v;
}


// How the row's value is written into the kind: exact numerics as literals (QIBASE binds
// a decimal text through a double), everything else bound.
bool literal(const FidelityColumn& c) { return c.kind == Exact; }

// Whether the kind takes the value at all (it may still keep it changed, as SQLite keeps
// numerics as doubles and NaN as NULL: the source is what is read back).
bool origemAceita(FidelityKind kind, FidelityClass cls, const QVariant& cell)
{
    // NULL goes into every kind.
    if (cell.isNull())
        return true;
    if ((cls == Text || cls == LongText) && kind == FidelityKind::PostgreSQL)
        return !cell.toString().contains(QChar(0));
    if ((cls == Text || cls == LongText) && kind == FidelityKind::FirebirdLatin1)
        return !fidelityRefusal(kind, cls, cell);
    // The cell has already been canonicalized, so infinities arrive as "Infinity" and "-Infinity"
    // and both end in "Infinity".
    if (cls == Float && ehMariaDB(kind))
        return cell.toString() != QLatin1String("NaN") && !cell.toString().endsWith(QLatin1String("Infinity"));
    return true;
}

QSqlQuery consulta(BaseDeTeste& db)
{
    QSqlQuery q(db.conexao().database());
    // Asks the driver for numeric values without loss of precision; canonico accepts them as text
    // or as double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return q;
}

}  // namespace

std::vector<FidelityKind> allFidelityKinds()
{
    // Five kinds; FirebirdLatin1 and FirebirdServer are not in this list.
    return {FidelityKind::SQLite, FidelityKind::PostgreSQL, FidelityKind::MariaDB, FidelityKind::MariaDBBinary,
            FidelityKind::Firebird};
}

std::string fidelityKindName(FidelityKind kind)
{
    switch (kind) {
    case FidelityKind::SQLite: return "SQLite";
    case FidelityKind::PostgreSQL: return "PostgreSQL";
    case FidelityKind::MariaDB: return "MariaDB";
    case FidelityKind::MariaDBBinary: return "MariaDBBinaryCollation";
    case FidelityKind::Firebird: return "Firebird";
    case FidelityKind::FirebirdLatin1: return "FirebirdLatin1";
    case FidelityKind::FirebirdServer: return "FirebirdServer";
    }
    // Reached only for a value outside the enum's named cases.
    return "?";
}

BaseReal fidelityDatabase(FidelityKind kind)
{
    switch (kind) {
    case FidelityKind::SQLite: return BaseReal::SQLite;
    case FidelityKind::PostgreSQL: return BaseReal::PostgreSQL;
    case FidelityKind::MariaDB:
    // Both MariaDB kinds use the same database and differ only in the text collation nomeColuna
    // gives them.
    case FidelityKind::MariaDBBinary: return BaseReal::MariaDB;
    case FidelityKind::Firebird:
    case FidelityKind::FirebirdLatin1: return BaseReal::Firebird;
    case FidelityKind::FirebirdServer: return BaseReal::FirebirdServer;
    }
    return BaseReal::SQLite;
}

QString fidelityFirebirdCharset(FidelityKind kind)
{
    // Every kind except FirebirdLatin1 gets "UTF8", including the kinds that are not Firebird.
    return kind == FidelityKind::FirebirdLatin1 ? QStringLiteral("ISO8859_1") : QStringLiteral("UTF8");
}

const std::vector<FidelityColumn>& fidelityColumns()
{
    // This order fixes each cell's index everywhere: readFidelityTable selects the columns in this
    // order and reads the ID from index 0, and compareFidelity pairs source and target cells by
    // index.
    static const std::vector<FidelityColumn> colunas = {
        {QStringLiteral("ID"), Integer},       {QStringLiteral("TXT"), Text},      {QStringLiteral("MEMO"), LongText},
        {QStringLiteral("I16"), SmallInt},     {QStringLiteral("I32"), Integer},   {QStringLiteral("I64"), BigInt},
        {QStringLiteral("NUM"), Exact},        {QStringLiteral("DBL"), Float},     {QStringLiteral("DAT"), Date},
        {QStringLiteral("HOR"), Time},         {QStringLiteral("TSP"), Timestamp}, {QStringLiteral("BOO"), Boolean},
        {QStringLiteral("BIN"), Blob},
    };
    return colunas;
}

const std::vector<FidelityRow>& fidelityRows()
{
    // A function-local static, so the rows (a 1 MiB blob and a 100,000-character text among them)
    // are built once, on the first call.
    static const std::vector<FidelityRow> linhas = montarLinhas();
    return linhas;
}

QString fidelityCreateStatement(FidelityKind kind, const QString& table)
{
    QStringList partes;
    for (const FidelityColumn& c : fidelityColumns())
        partes << (c.name == QLatin1String("ID") ? QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY") : nomeColuna(kind, c));
    QString sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(table, partes.join(QStringLiteral(", ")));
    if (ehMariaDB(kind))
        sql += QStringLiteral(" CHARACTER SET utf8mb4");
    return sql;
}

void createFidelityTable(BaseDeTeste& db, FidelityKind kind, const QString& table)
{
    db.executar({fidelityCreateStatement(kind, table)});
}

void fillFidelityTable(BaseDeTeste& db, FidelityKind kind, const QString& table)
{
    createFidelityTable(db, kind, table);
    // One transaction: a commit per row makes the setup the slowest part of the test.
    QSqlDatabase banco = db.conexao().database();
    if (!banco.transaction())
        throw std::runtime_error(banco.lastError().text().toStdString());
    for (const FidelityRow& linha : fidelityRows()) {
        // The whole row is left out as soon as one of its cells is refused: on PostgreSQL "NUL in
        // a string" is never inserted, and on MariaDB neither is "float NaN".
        const bool cabe = std::all_of(linha.values.begin(), linha.values.end(), [&](const auto& par) {
            // The cell is canonicalized first, so a NaN double becomes the text "NaN" that
            // origemAceita and fidelityRefusal test for.
            return origemAceita(kind, coluna(par.first)->kind, canonico(coluna(par.first)->kind, par.second));
        });
        if (!cabe)
            continue;   // the kind refuses the row: it is left out of the source
        QStringList nomes{QStringLiteral("ID")};
        QStringList marcas{QStringLiteral("?")};
        QVariantList valores{linha.id};
        for (const auto& [nome, valor] : linha.values) {
            nomes << nome;
            // An exact numeric goes into the SQL as its own text, so the row "numeric maximum"
            // gives VALUES (?, 99999999999999.9999) with only the ID bound.
            if (literal(*coluna(nome))) {
                marcas << valor.toString();
            } else {
                marcas << QStringLiteral("?");
                valores << valor;
            }
        }
        // A new query for each row, since each row names a different set of columns.
        QSqlQuery q = consulta(db);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        if (!q.prepare(sql))
            throw std::runtime_error((linha.label + QStringLiteral(": ") + q.lastError().text()).toStdString());
        // Bound in the same order as the "?" marks: the ID first, then the non-literal values in
        // the row's order.
        for (const QVariant& v : valores)
            q.addBindValue(v);
        // The message carries the kind and the row label, so the row a database turns down is
        // named in the failure.
        if (!q.exec())
            throw std::runtime_error((fidelityKindName(kind) + " cannot take the row '" + linha.label.toStdString()
                                      + "': " + q.lastError().text().toStdString()));
    }
    if (!banco.commit())
        throw std::runtime_error(banco.lastError().text().toStdString());
}

FidelityCells readFidelityTable(BaseDeTeste& db, FidelityKind kind, const QString& table)
{
    QStringList expressoes;
    for (const FidelityColumn& c : fidelityColumns()) {
        // QIBASE reads NUMERIC through a double: the text of the value is asked instead.
        if (c.kind == Exact && ehFirebird(kind))
            expressoes << QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(c.name);
        else
            expressoes << c.name;
    }
    QSqlQuery q = consulta(db);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(expressoes.join(QStringLiteral(", ")), table);
    // ORDER BY ID only sets the reading order; the result is keyed by ID in any case.
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(" -> ") + q.lastError().text()).toStdString());
    FidelityCells celulas;
    const auto& colunas = fidelityColumns();
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < int(colunas.size()); ++i)
            linha << canonico(colunas[size_t(i)].kind, q.value(i));
        // The key is the raw value of column 0, the ID; the same value is also kept,
        // canonicalized, as the list's first cell.
        celulas[q.value(0).toInt()] = linha;
    }
    return celulas;
}

std::optional<QString> fidelityRefusal(FidelityKind kind, FidelityClass cls, const QVariant& cell)
{
    // A NULL cell is never refused.
    if (cell.isNull())
        return std::nullopt;
    const bool my = ehMariaDB(kind);
    switch (cls) {
    case Text:
    case LongText:
        // NUL is refused for text on every kind, so no target is expected to hold it, even when
        // the source kept it.
        if (cell.toString().contains(QChar(0)))
            return QStringLiteral("NUL is written into no kind");
        if (kind == FidelityKind::FirebirdLatin1) {
            const QString t = cell.toString();
            // Any UTF-16 unit above 0xFF is refused; the two halves of an emoji are both above it,
            // so every four-byte character is refused too.
            if (std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() > 0xFF; }))
                return QStringLiteral("characters outside ISO8859_1");
        }
        return std::nullopt;
    case Exact: {
        // For "-12345678901234.5678": ponto is 15, the integer part without its sign is
        // "12345678901234" (14 digits), and decimais is 20 - 15 - 1 = 4.
        const QString t = cell.toString();
        const qsizetype ponto = t.indexOf(QLatin1Char('.'));
        const QString inteiros = QString(ponto < 0 ? t : t.left(ponto)).remove(QLatin1Char('-'));
        const int decimais = ponto < 0 ? 0 : int(t.size() - ponto - 1);
        if (decimais > 4)
            return QStringLiteral("more than 4 decimals");
        if (kind == FidelityKind::SQLite) {
            // SQLite keeps an integer, or the nearest double of a decimal.
            bool inteiro = false;
            t.toLongLong(&inteiro);
            // A decimal passes only if the shortest text of its nearest double, put through
            // DecimalCanonico, equals the cell. The nearest double to 99999999999999.9999 is 1e14,
            // whose shortest text is "1e+14", so that value is refused.
            if (!inteiro && DecimalCanonico(QString::number(t.toDouble(), 'g', QLocale::FloatingPointShortest)) != t)
                return QStringLiteral("SQLite keeps numbers as doubles");
            return std::nullopt;
        }
        if (ehFirebird(kind)) {
            // NUMERIC(18,4) is a BIGINT of ten-thousandths.
            bool ok = false;
            // The decimal point is removed and the text padded to four decimals: "0.0001" becomes
            // "00001", "0" becomes "00000", and the 18-digit maximum still fits in a qint64.
            QString escalado = QString(t).remove(QLatin1Char('.'));
            escalado += QString(4 - decimais, QLatin1Char('0'));
            escalado.toLongLong(&ok);
            return ok ? std::nullopt : std::optional<QString>(QStringLiteral("beyond a BIGINT of ten-thousandths"));
        }
        // The leading minus sign was removed earlier, so negative values get the same 14-digit
        // limit as positive ones.
        if (inteiros.size() > 14)
            return QStringLiteral("more than 14 integer digits");
        return std::nullopt;
    }
    case Float: {
        const QString t = cell.toString();
        const bool nan = t == QLatin1String("NaN");
        const bool infinito = t.endsWith(QLatin1String("Infinity"));
        const bool zeroNegativo = t == QLatin1String("-0");
        // Only PostgreSQL takes NaN; MariaDB and Firebird refuse infinities too, and MariaDB and
        // SQLite refuse negative zero.
        if (nan && kind != FidelityKind::PostgreSQL)
            return QStringLiteral("no NaN");
        if (infinito && (my || ehFirebird(kind)))
            return QStringLiteral("no infinity");
        if (zeroNegativo && (my || kind == FidelityKind::SQLite))
            return QStringLiteral("no negative zero");
        return std::nullopt;
    }
    // Integers, dates, times, timestamps, booleans and blobs are never refused.
    default: return std::nullopt;
    }
}

QString fidelityShownValue(FidelityClass cls, const QVariant& cell)
{
    // A blob shows as an empty string, and every line contains the empty string, so for a blob
    // field compareFidelity only needs the field's name in a refusal line.
    if (cls == Blob)
        return QString();
    return ValorParaMensagem(cell.toString());
}

FidelityReport compareFidelity(const FidelityCells& source, const FidelityCells& target, FidelityKind targetKind,
                               const QStringList& log)
{
    FidelityReport r;
    const auto& colunas = fidelityColumns();
    // A log entry may hold several lines (a failing statement and its error).
    QStringList linhasRecusa;
    // Splits each entry on runs of CR and LF, so one refusal line counts only if it names both the
    // field and the value.
    for (const QString& entrada : log)
        for (const QString& l : entrada.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
            if (l.contains(QLatin1String("Registro recusado")))
                linhasRecusa << l;
    // Looks the label up in the fixed rows; an id not among them is shown as "row N".
    auto rotulo = [](int id) {
        for (const FidelityRow& l : fidelityRows())
            if (l.id == id)
                return l.label;
        return QStringLiteral("row %1").arg(id);
    };
    // Source rows fall into one of four outcomes: refused but arrived (a problem), refused and
    // properly named in the log, missing from the target although allowed, or compared cell by
    // cell.
    for (const auto& [id, celulas] : source) {
        const QString nome = rotulo(id);
        // The cells the target cannot hold.
        QStringList motivos;
        QList<int> recusadas;
        // The refusals are judged for the target kind, against the cells as read back from the
        // source.
        for (int i = 0; i < int(colunas.size()); ++i)
            if (const auto motivo = fidelityRefusal(targetKind, colunas[size_t(i)].kind, celulas.at(i))) {
                motivos << colunas[size_t(i)].name + QStringLiteral(": ") + *motivo;
                recusadas << i;
            }
        const auto alvo = target.find(id);
        if (!recusadas.isEmpty()) {
            if (alvo != target.end()) {
                r.problems << QStringLiteral("'%1' arrived although the target cannot hold it (%2)")
                                  .arg(nome, motivos.join(QStringLiteral("; ")));
                continue;
            }
            // The run must say which field and which value, in one refusal line.
            bool nomeado = false;
            for (int i : recusadas) {
                const QString campo = colunas[size_t(i)].name;
                const QString valor = fidelityShownValue(colunas[size_t(i)].kind, celulas.at(i));
                // The field goes by the target's name for it or the source's: letter case aside.
                for (const QString& l : linhasRecusa)
                    if (l.contains(campo, Qt::CaseInsensitive) && l.contains(valor))
                        nomeado = true;
            }
            if (!nomeado)
                r.problems << QStringLiteral("'%1' was refused without a line naming the field and the value (%2)")
                                  .arg(nome, motivos.join(QStringLiteral("; ")));
            // A refused row is listed even when it also produced a problem, so the report names
            // every refused row.
            r.refused << nome + QStringLiteral(" (") + motivos.join(QStringLiteral("; ")) + QLatin1Char(')');
            continue;
        }
        if (alvo == target.end()) {
            r.problems << QStringLiteral("'%1' is missing from the target").arg(nome);
            continue;
        }
        QStringList diferencas;
        for (int i = 0; i < int(colunas.size()); ++i) {
            QVariant esperado = celulas.at(i);
            // A string field's text is trimmed on the way (the documented rule).
            if (colunas[size_t(i)].kind == Text && !esperado.isNull())
                esperado = Aparar(esperado.toString());
            const QVariant obtido = alvo->second.at(i);
            // Nullness is compared on its own, so a NULL and a non-null value never pass as equal.
            if (esperado.isNull() != obtido.isNull() || esperado != obtido) {
                auto mostrar = [&](const QVariant& v) {
                    if (v.isNull())
                        return QStringLiteral("NULL");
                    if (v.typeId() == QMetaType::QByteArray)
                        return QStringLiteral("%1 bytes").arg(v.toByteArray().size());
                    const QString t = v.toString();
                    // Long values show their length and short ones are shown in brackets, so
                    // leading and trailing blanks stay visible in the report.
                    return t.size() > 80 ? QStringLiteral("%1 characters").arg(t.size()) : QLatin1Char('[') + t + QLatin1Char(']');
                };
                diferencas << QStringLiteral("%1: source %2, target %3")
                                  .arg(colunas[size_t(i)].name, mostrar(esperado), mostrar(obtido));
            }
        }
        if (diferencas.isEmpty())
            r.arrived << nome;
        else
            r.problems << QStringLiteral("'%1' changed: %2").arg(nome, diferencas.join(QStringLiteral("; ")));
    }
    // A second pass finds rows that only the target has.
    for (const auto& [id, celulas] : target)
        if (!source.count(id))
            r.problems << QStringLiteral("row %1 is in the target but not in the source").arg(id);
    return r;
}
