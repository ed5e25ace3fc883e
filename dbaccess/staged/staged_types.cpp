/*
 * Translates between the staged column types and the type names declared on SQLite columns, and
 * between values as callers hold them and as they are stored. TipoDeclaradoStaged writes the names
 * that LerTipoDeclarado reads back, so a column's type survives the trip through a result column's
 * declared type. ValorParaArmazenar and ValorCampoLido do the same for values, storing dates and
 * times as ISO text and booleans as 0 or 1. LerDataHoraIso is the date-time text parser that the
 * sheet readers share.
 */
#include "dbaccess/staged/staged_types.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace {

// Stored form of a date-time whose time is not midnight; the millisecond form is picked only when
// the milliseconds are non-zero. The short form is 19 characters long, and ValorCampoLido uses
// that length to tell the two apart.
const QString kFormatoDataHora = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kFormatoDataHoraMs = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

TipoCampoLido lido(TipoCampoStaged tipo, QMetaType::Type meta, int tamanho = -1, int precisao = -1)
{
    return {tipo, QMetaType(meta), tamanho, precisao};
}

}  // namespace

QDateTime DataHoraStaged(const QDate& data, const QTime& hora) { return QDateTime(data, hora, Qt::UTC); }

std::optional<QDateTime> LerDataHoraIso(const QString& texto)
{
    // Surrounding blanks are ignored, and the date must be the first ten characters.
    const QString t = texto.trimmed();
    const QDate data = QDate::fromString(t.left(10), Qt::ISODate);
    if (!data.isValid())
        return std::nullopt;
    // A bare date is taken as midnight.
    if (t.size() == 10)
        return DataHoraStaged(data, QTime(0, 0));
    // Anything longer needs a space or 'T' after the date and at least 'HH:mm' after it, which
    // makes 16 characters, so 'yyyy-MM-dd HH' is rejected.
    if (t.size() < 16 || (t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')))
        return std::nullopt;
    // Everything after the separator must parse as an ISO time, with milliseconds allowed, or the
    // whole text is rejected.
    const QTime hora = QTime::fromString(t.mid(11), Qt::ISODateWithMs);
    if (!hora.isValid())
        return std::nullopt;
    return DataHoraStaged(data, hora);
}

QString TipoDeclaradoStaged(const StagedColumn& c)
{
    switch (c.tipo) {
    case TipoCampoStaged::Texto:
        // A width of zero or less falls back to 255: tamanho 0 gives 'VARCHAR(255)' and tamanho 50
        // gives 'VARCHAR(50)'.
        return QStringLiteral("VARCHAR(%1)").arg(c.tamanho > 0 ? c.tamanho : 255);
    case TipoCampoStaged::Memo:
        return QStringLiteral("TEXT");
    case TipoCampoStaged::Byte:
        return QStringLiteral("TINYINT");
    case TipoCampoStaged::InteiroPequeno:
        return QStringLiteral("SMALLINT");
    case TipoCampoStaged::Inteiro:
        return QStringLiteral("INTEGER");
    case TipoCampoStaged::InteiroGrande:
        return QStringLiteral("BIGINT");
    case TipoCampoStaged::AutoIncremento:
        return QStringLiteral("COUNTER");
    case TipoCampoStaged::Simples:
        return QStringLiteral("FLOAT");
    case TipoCampoStaged::Real:
        return QStringLiteral("DOUBLE");
    case TipoCampoStaged::Moeda:
        return QStringLiteral("CURRENCY");
    case TipoCampoStaged::Numerico:
        // Precision defaults to 18 when it is not positive, and a negative scale is clamped to 0,
        // so precisao 0 with escala -1 gives 'NUMERIC(18,0)'.
        return QStringLiteral("NUMERIC(%1,%2)").arg(c.precisao > 0 ? c.precisao : 18).arg(qMax(0, c.escala));
    case TipoCampoStaged::Logico:
        return QStringLiteral("BOOLEAN");
    case TipoCampoStaged::Data:
        return QStringLiteral("DATE");
    case TipoCampoStaged::Hora:
        return QStringLiteral("TIME");
    case TipoCampoStaged::DataHora:
        return QStringLiteral("DATETIME");
    case TipoCampoStaged::Binario:
        return QStringLiteral("BLOB");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("TEXT");
}

std::optional<TipoCampoLido> LerTipoDeclarado(const QString& declarado)
{
    // Matches a name followed by one or two integers in parentheses. The input is already trimmed
    // and uppercased, so 'numeric( 10 , 2 )' matches with name NUMERIC, a = 10 and b = 2.
    static const QRegularExpression comTamanho(QStringLiteral(R"(^\s*([A-Za-z]+)\s*\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\)\s*$)"));
    const QString texto = declarado.trimmed().toUpper();
    if (const auto m = comTamanho.match(texto); m.hasMatch()) {
        const QString nome = m.captured(1);
        const int a = m.captured(2).toInt();
        const int b = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        if (nome == QLatin1String("VARCHAR") || nome == QLatin1String("CHAR"))
            return lido(TipoCampoStaged::Texto, QMetaType::QString, a);
        // For a number, the first integer goes to tamanho as precision and the second to precisao
        // as decimal places; 'DECIMAL(8)' gets 0 places.
        if (nome == QLatin1String("NUMERIC") || nome == QLatin1String("DECIMAL"))
            return lido(TipoCampoStaged::Numerico, QMetaType::Double, a, b);
        // Any other name with a size, such as 'INTEGER(4)', is not a staged type.
        return std::nullopt;
    }
    struct Simples {
        const char* nome;
        TipoCampoStaged tipo;
        QMetaType::Type meta;
        int tamanho;
        int precisao;
    };
    // Names without a size must match exactly, so 'INT' and 'REAL' are not recognised. Only
    // CURRENCY carries a fixed precision, 19 digits with 4 decimal places.
    static constexpr Simples tabela[] = {
        {"TEXT", TipoCampoStaged::Memo, QMetaType::QString, -1, -1},
        {"TINYINT", TipoCampoStaged::Byte, QMetaType::Int, -1, -1},
        {"SMALLINT", TipoCampoStaged::InteiroPequeno, QMetaType::Int, -1, -1},
        {"INTEGER", TipoCampoStaged::Inteiro, QMetaType::Int, -1, -1},
        {"BIGINT", TipoCampoStaged::InteiroGrande, QMetaType::LongLong, -1, -1},
        {"COUNTER", TipoCampoStaged::AutoIncremento, QMetaType::Int, -1, -1},
        {"FLOAT", TipoCampoStaged::Simples, QMetaType::Double, -1, -1},
        {"DOUBLE", TipoCampoStaged::Real, QMetaType::Double, -1, -1},
        {"CURRENCY", TipoCampoStaged::Moeda, QMetaType::Double, 19, 4},
        {"BOOLEAN", TipoCampoStaged::Logico, QMetaType::Bool, -1, -1},
        {"DATE", TipoCampoStaged::Data, QMetaType::QDate, -1, -1},
        {"TIME", TipoCampoStaged::Hora, QMetaType::QTime, -1, -1},
        {"DATETIME", TipoCampoStaged::DataHora, QMetaType::QDateTime, -1, -1},
        {"BLOB", TipoCampoStaged::Binario, QMetaType::QByteArray, -1, -1},
    };
    for (const Simples& s : tabela)
        if (texto == QLatin1String(s.nome))
            return lido(s.tipo, s.meta, s.tamanho, s.precisao);
    return std::nullopt;
}

QVariant ValorParaArmazenar(const QVariant& valor)
{
    // An invalid variant and a null one are both stored as SQL NULL.
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: {
        const QTime t = valor.toTime();
        // Milliseconds are written only when non-zero, so 08:30:00.000 is stored as '08:30:00'.
        return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QDateTime: {
        // Midnight is stored as the date alone, the form a #date# literal takes, so that
        // both compare equal.
        const QDateTime d = valor.toDateTime();
        // ValorCampoLido reads such a date-only text in a DataHora column back as that date at
        // 00:00.
        if (d.time() == QTime(0, 0))
            return d.date().toString(Qt::ISODate);
        return d.toString(d.time().msec() ? kFormatoDataHoraMs : kFormatoDataHora);
    }
    case QMetaType::Bool:
        // Stored as 1 or 0; ValorCampoLido turns any non-zero value that is not text back into
        // true for a Logico column.
        return valor.toBool() ? 1 : 0;
    default:
        return valor;
    }
}

QVariant ValorCampoLido(const QVariant& armazenado, const TipoCampoLido& tipo)
{
    // A null keeps the column's meta type, so a caller gets a typed null, for example a null QDate
    // variant.
    if (!armazenado.isValid() || armazenado.isNull())
        return QVariant(tipo.metaTipo);
    // Only stored text is turned back into dates and times; a stored value of any other type is
    // returned unchanged for those columns.
    const bool texto = armazenado.metaType().id() == QMetaType::QString;
    switch (tipo.tipo) {
    case TipoCampoStaged::Data:
        if (texto) {
            const QDate d = QDate::fromString(armazenado.toString(), Qt::ISODate);
            if (d.isValid())
                return d;
        }
        return armazenado;
    case TipoCampoStaged::Hora:
        if (texto) {
            const QTime t = QTime::fromString(armazenado.toString(), Qt::ISODateWithMs);
            if (t.isValid())
                return t;
        }
        return armazenado;
    case TipoCampoStaged::DataHora:
        if (texto) {
            const QString s = armazenado.toString();
            // More than 19 characters means milliseconds are present: 'yyyy-MM-dd HH:mm:ss.zzz'
            // has 23 characters and is read with the millisecond format.
            QDateTime d = QDateTime::fromString(s, s.size() > 19 ? kFormatoDataHoraMs : kFormatoDataHora);
            if (!d.isValid())
                d = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
            if (d.isValid())
                return d;
        }
        return armazenado;
    case TipoCampoStaged::Logico:
        // A stored integer becomes a boolean (0 is false, anything else true); a text in a boolean
        // column stays text.
        if (!texto)
            return armazenado.toLongLong() != 0;
        return armazenado;
    default:
        return armazenado;
    }
}
