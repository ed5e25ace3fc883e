/*
 * Builds and reads back a table, ESTRANHOS, whose ten rows hold values that are hard to carry
 * between databases: quotes, separators, mixed line breaks, backslash sequences, non-Latin-1 text,
 * an empty string beside NULL, numerics at the edge of NUMERIC(18,4), and dates near the epoch
 * limits. CriarTabelaEstranhos creates the table with DDL chosen per base and inserts kLinhas
 * through bound parameters. LinhasEstranhas gives the rows a given source should yield, as
 * strings. LinhasNormalizadas runs any query and renders each cell in that same string form, so
 * the two lists compare directly. Numbers are compared without trailing zeros, and SQLite takes
 * the valorReal column.
 */
#include "tests/engine/bulk/awkward_values.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

// One row of awkward values. Row 8 has no text and no number at all.
struct Linha {
    int id;
    const char* texto;     // nullptr: NULL
    const char* valor;     // exact sources (PostgreSQL, MariaDB, Firebird)
    const char* valorReal; // sources that keep doubles (SQLite)
    const char* data;      // nullptr: NULL
    const char* momento;
};

// The non-Latin-1 row takes its id from kIdForaLatin1.
const Linha kLinhas[] = {
    {1, "aspas 'simples' e \"duplas\"", "99999999999999.9999", "1234.5", "2024-02-29", "2024-02-29 23:59:58"},
    {2, "ponto;e;vírgula, vírgula|barra", "-12345678901234.5678", "-0.25", "2000-01-01", "2000-01-01 00:00:00"},
    {3, "linha1\r\nlinha2\nlinha3\rfim", "0.0001", "0.0001", "1999-12-31", "1999-12-31 12:00:01"},
    {4, "barra \\ invertida \\N \\. \\\\", "7", "7", nullptr, nullptr},
    {5, "Ação São Paulo ñ ü ß", "100", "100", "1970-01-01", "1970-01-01 00:00:01"},
    {kIdForaLatin1, "emoji 😀 e 中文 Ω", "1.5", "1.5", "2038-01-19", "2038-01-19 03:14:08"},
    {7, "", "-1", "-1", "2001-02-03", "2001-02-03 04:05:06"},
    {8, nullptr, nullptr, nullptr, "2010-10-10", "2010-10-10 10:10:10"},
    {9, "\\.", "2", "2", "2011-11-11", "2011-11-11 11:11:11"},
    {10, "tab\taqui", "3", "3", "2012-12-12", "2012-12-12 12:12:12"},
};

// SQLite is the only base treated as inexact.
bool exato(BaseReal b) { return b != BaseReal::SQLite; }

QString ddl(BaseReal b)
{
    // MariaDB gets DATETIME for the timestamp column; every other base gets TIMESTAMP.
    const QString momento = b == BaseReal::MariaDB ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP");
    return QStringLiteral("CREATE TABLE ESTRANHOS (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(200), "
                          "VALOR NUMERIC(18,4), DATA DATE, MOMENTO %1)")
        .arg(momento);
}

// A null pointer becomes an invalid QVariant, which is bound as SQL NULL.
QVariant ouNulo(const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); }

QString semZerosFinais(QString t)
{
    // Zeros are stripped only from decimal text without an exponent: "1234.5000" gives "1234.5"
    // and "7.0000" gives "7". Text such as "100" has no dot and is left alone, so its zeros stay.
    if (t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

QString celula(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Doubles are printed with 4 decimals and then trimmed, so -0.25 becomes "-0.2500" and then
    // "-0.25", matching the expected text.
    case QMetaType::Double: return semZerosFinais(QString::number(v.toDouble(), 'f', 4));
    default: return v.toString();
    }
}

}  // namespace

void CriarTabelaEstranhosVazia(BaseDeTeste& base) { base.executar({ddl(base.base())}); }

void CriarTabelaEstranhos(BaseDeTeste& base)
{
    CriarTabelaEstranhosVazia(base);
    QSqlQuery q(base.conexao().database());
    if (!q.prepare(QStringLiteral("INSERT INTO ESTRANHOS (ID, TEXTO, VALOR, DATA, MOMENTO) VALUES (?, ?, ?, ?, ?)")))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (const Linha& l : kLinhas) {
        q.addBindValue(l.id);
        q.addBindValue(ouNulo(l.texto));
        // Exact bases get the wide 18,4 values, and SQLite gets values a double holds exactly.
        q.addBindValue(ouNulo(exato(base.base()) ? l.valor : l.valorReal));
        // Dates and timestamps are parsed from the ISO text; a null pointer binds NULL.
        q.addBindValue(l.data ? QVariant(QDate::fromString(QLatin1String(l.data), Qt::ISODate)) : QVariant());
        q.addBindValue(l.momento ? QVariant(QDateTime::fromString(QLatin1String(l.momento), QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                 : QVariant());
        // The first failing insert throws, and the rows inserted before it remain.
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
}

QList<QStringList> LinhasEstranhas(BaseReal origem)
{
    QList<QStringList> linhas;
    for (const Linha& l : kLinhas) {
        const char* valor = exato(origem) ? l.valor : l.valorReal;
        // The expected number is trimmed the same way as the read-back cells, so
        // "99999999999999.9999" stays as it is and "7" stays "7".
        linhas << QStringList{QString::number(l.id), l.texto ? QString::fromUtf8(l.texto) : QStringLiteral("NULL"),
                              valor ? semZerosFinais(QLatin1String(valor)) : QStringLiteral("NULL"),
                              l.data ? QLatin1String(l.data) : QStringLiteral("NULL"),
                              l.momento ? QLatin1String(l.momento) : QStringLiteral("NULL")};
    }
    return linhas;
}

QList<QStringList> LinhasNormalizadas(BaseDeTeste& base, const QString& sql)
{
    QSqlQuery q(base.conexao().database());
    // High precision makes NUMERIC values come back as strings rather than doubles, which could
    // not hold 99999999999999.9999 exactly.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    QList<QStringList> linhas;
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i) {
            QString c = celula(q.value(i));
            // Column 2 is VALOR when the query selects the table's columns in order. A string
            // there, e.g. "7.0000", is trimmed to "7".
            if (q.value(i).typeId() == QMetaType::QString && i == 2)
                c = semZerosFinais(c);
            l << c;
        }
        linhas << l;
    }
    return linhas;
}
