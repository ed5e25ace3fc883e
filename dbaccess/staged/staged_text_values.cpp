/*
 * Turns text fields into typed values and guesses column types from samples. analisar is called
 * for each field of a column and counts how many filled values read as 32-bit integers, as numbers
 * and as dates. tipoAdivinhado then picks the first type that every filled sample fits. converter
 * reads one field for a given type and returns the original text whenever it cannot be read. The
 * decimal symbol and an optional date-time format, fixed in the constructor, shape the number and
 * date readings.
 */
#include "dbaccess/staged/staged_text_values.h"

#include <QDateTime>
#include <QLocale>
#include <limits>

namespace {

// Tried in order: day-first wins, so "01/02/2020" reads as 1 February.
const QStringList kFormatosData = {
    QStringLiteral("yyyy-MM-dd"), QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy/M/d"), QStringLiteral("d-M-yyyy"),
    QStringLiteral("d.M.yyyy")};
const QStringList kFormatosHora = {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"), QStringLiteral("H:mm:ss.zzz")};

}  // namespace

ConversorTexto::ConversorTexto(QChar simboloDecimal, QString formatoDataHora)
    : decimal_(simboloDecimal), formatoDataHora_(std::move(formatoDataHora))
{
}

std::optional<qint64> ConversorTexto::inteiro(const QString& texto) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // One optional sign, then ASCII digits only: isDigit also accepts digits of other scripts,
    // which the > '9' test rejects; "+" or "-" alone gives none.
    int i = (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    for (int k = i; k < t.size(); ++k)
        if (!t.at(k).isDigit() || t.at(k).unicode() > '9')
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // toLongLong fails on values beyond the qint64 range, which then give none.
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<double> ConversorTexto::numero(const QString& texto) const
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // With a comma decimal symbol, "1234,5" becomes "1234.5", while "1.234,5" is refused.
    if (decimal_ != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return std::nullopt;   // "." is no digit grouping here: refuse rather than misread
        t.replace(decimal_, QLatin1Char('.'));
    }
    // No grouping marks or spaces are allowed; what passes is read in the C locale.
    for (QChar c : t)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<QDateTime> ConversorTexto::dataHora(const QString& texto) const
{
    const QString t = texto.trimmed();
    // Text shorter than 6 characters or not starting with a digit is never a date.
    if (t.size() < 6 || !t.at(0).isDigit())
        return std::nullopt;
    // The configured format is tried first, against the whole text.
    if (!formatoDataHora_.isEmpty()) {
        const QDateTime d = QDateTime::fromString(t, formatoDataHora_);
        if (d.isValid())
            return d;
    }
    // Date and time are split at the first space, or else at the first 'T': "2020-12-31T10:00"
    // gives "2020-12-31" and "10:00".
    int espaco = t.indexOf(QLatin1Char(' '));
    if (espaco < 0)
        espaco = t.indexOf(QLatin1Char('T'));
    const QString parteData = espaco < 0 ? t : t.left(espaco);
    const QString parteHora = espaco < 0 ? QString() : t.mid(espaco + 1).trimmed();
    QDate data;
    for (const QString& f : kFormatosData) {
        data = QDate::fromString(parteData, f);
        if (data.isValid())
            break;
    }
    if (!data.isValid())
        return std::nullopt;
    // With no time part the time is midnight; a time part that fits no format rejects the whole
    // value.
    QTime hora(0, 0);
    if (!parteHora.isEmpty()) {
        hora = QTime();
        for (const QString& f : kFormatosHora) {
            hora = QTime::fromString(parteHora, f);
            if (hora.isValid())
                break;
        }
        if (!hora.isValid())
            return std::nullopt;
    }
    return DataHoraStaged(data, hora);
}

void ConversorTexto::analisar(int coluna, const std::optional<QString>& campo)
{
    // The slot for the column is created even when the field is absent or empty, but such fields
    // are not counted.
    while (amostras_.size() <= coluna)
        amostras_.append(Amostra{});
    if (!campo || campo->isEmpty())
        return;
    Amostra& a = amostras_[coluna];
    ++a.preenchidos;
    a.maiorTexto = qMax(a.maiorTexto, int(campo->size()));
    // Integers count only within the 32-bit range; a larger whole number still counts as a number,
    // which pushes the column to Real.
    if (const auto i = inteiro(*campo); i && *i >= std::numeric_limits<qint32>::min() && *i <= std::numeric_limits<qint32>::max())
        ++a.inteiros;
    if (numero(*campo))
        ++a.numeros;
    if (const auto d = dataHora(*campo)) {
        ++a.datas;
        // comHora records whether any sampled date carried a time other than midnight.
        a.comHora = a.comHora || d->time() != QTime(0, 0);
    }
}

StagedColumn ConversorTexto::tipoAdivinhado(int coluna, const QString& nome) const
{
    StagedColumn c;
    c.nome = nome;
    const Amostra a = coluna < amostras_.size() ? amostras_[coluna] : Amostra{};
    // Every filled sample must fit. Integer is checked before Real, so "1" and "2.5" give Real; a
    // column with no filled samples becomes Texto.
    if (a.preenchidos > 0 && a.inteiros == a.preenchidos)
        c.tipo = TipoCampoStaged::Inteiro;
    else if (a.preenchidos > 0 && a.numeros == a.preenchidos)
        c.tipo = TipoCampoStaged::Real;
    else if (a.preenchidos > 0 && a.datas == a.preenchidos)
        c.tipo = TipoCampoStaged::DataHora;
    else if (a.maiorTexto > 255)
        c.tipo = TipoCampoStaged::Memo;
    else
        c.tipo = TipoCampoStaged::Texto;
    // The size is 255 whatever type was chosen.
    c.tamanho = 255;
    return c;
}

QVariant ConversorTexto::converter(const std::optional<QString>& campo, TipoCampoStaged tipo) const
{
    if (!campo)
        return {};
    if (campo->isEmpty()) {
        // A quoted empty field of a text column is an empty text, not NULL.
        if (tipo == TipoCampoStaged::Texto || tipo == TipoCampoStaged::Memo)
            return QStringLiteral("");
        return {};
    }
    const QString& t = *campo;
    switch (tipo) {
    case TipoCampoStaged::Texto:
    case TipoCampoStaged::Memo:
        return t;
    case TipoCampoStaged::Byte:
    case TipoCampoStaged::InteiroPequeno:
    case TipoCampoStaged::Inteiro:
    case TipoCampoStaged::InteiroGrande:
    case TipoCampoStaged::AutoIncremento:
        // A value that cannot be read is returned as its original text rather than as NULL.
        if (const auto v = inteiro(t))
            return *v;
        return t;
    case TipoCampoStaged::Simples:
    case TipoCampoStaged::Real:
    case TipoCampoStaged::Moeda:
    case TipoCampoStaged::Numerico:
        if (const auto v = numero(t))
            return *v;
        return t;
    case TipoCampoStaged::Logico: {
        // Matched after trimming and lower-casing: "Sim" and "-1" are true, "N" is false.
        const QString l = t.trimmed().toLower();
        static const QStringList verdade = {QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("-1"),
                                            QStringLiteral("yes"), QStringLiteral("sim"), QStringLiteral("verdadeiro"),
                                            QStringLiteral("s")};
        static const QStringList falso = {QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("no"),
                                          QStringLiteral("não"), QStringLiteral("nao"), QStringLiteral("falso"),
                                          QStringLiteral("n")};
        if (verdade.contains(l))
            return true;
        if (falso.contains(l))
            return false;
        return t;
    }
    case TipoCampoStaged::Data:
        if (const auto d = dataHora(t))
            return d->date();
        return t;
    case TipoCampoStaged::DataHora:
        if (const auto d = dataHora(t))
            return *d;
        return t;
    case TipoCampoStaged::Hora: {
        // Only the time formats are tried, against the trimmed text.
        for (const QString& f : kFormatosHora)
            if (const QTime h = QTime::fromString(t.trimmed(), f); h.isValid())
                return h;
        return t;
    }
    case TipoCampoStaged::Binario:
        // Binary columns store the UTF-8 bytes of the text.
        return t.toUtf8();
    }
    return t;
}
