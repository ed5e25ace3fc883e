/*
 * Turns values into the unquoted texts that work files hold. TextoNumeroArquivo writes floats in
 * shortest round-trip form made plain decimal, integers as Qt prints them, and anything else as
 * checked numeric text; the NaoFinitos choice decides between writing and refusing non-finite
 * floats. The other helpers rely on the shared readers or change case and write hex.
 */
#include "engine/record/file_values.h"

#include "engine/record/value_literals.h"

#include <cmath>

QString TextoNumeroArquivo(const QVariant& valor, const QString& campo, NaoFinitos naoFinitos)
{
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // Zero is handled first to keep its sign: -0.0 gives "-0".
        if (d == 0)
            return std::signbit(d) ? QStringLiteral("-0") : QStringLiteral("0");   // Qt writes both as "0"
        if (std::isfinite(d))
            return DecimalCanonico(QString::number(d, 'g', QLocale::FloatingPointShortest));
        const QString texto = std::isnan(d) ? QStringLiteral("NaN") : d > 0 ? QStringLiteral("Infinity")
                                                                            : QStringLiteral("-Infinity");
        if (naoFinitos == NaoFinitos::Recusar)
            throw ErroValorCampo(QStringLiteral("O valor %1 do campo %2 não pode ser gravado no destino.").arg(texto, campo));
        return texto;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return valor.toString();
    default: break;
    }
    const QString texto = valor.toString();
    const QString t = texto.trimmed();
    // Non-finite texts pass through only when writing is allowed; under Recusar they go to
    // TextoNumerico like any other text.
    if (naoFinitos == NaoFinitos::Escrever
        && (t == QLatin1String("NaN") || t == QLatin1String("Infinity") || t == QLatin1String("-Infinity")))
        return t;
    // Plain decimal notation, as every reader of the file takes it: an exponent form (a
    // driver's text of a floating value) is written out in full.
    const QString numero = TextoNumerico(texto, campo);
    // Only an exponent form is rewritten; other results keep the digits TextoNumerico returned.
    return numero.contains(QLatin1Char('e'), Qt::CaseInsensitive) ? DecimalCanonico(numero) : numero;
}

QString TextoDataArquivo(const QVariant& valor, TFieldType tipoOrigem, const QString& formato,
                         const RegionalSettings& regional)
{
    return FormatarDataConversao(formato, DataHoraValorOrigem(valor, tipoOrigem, regional), regional);
}

QString TextoValorArquivo(const QVariant& valor, TFieldType tipo, const RegionalSettings& regional)
{
    switch (valor.typeId()) {
    case QMetaType::Double:
    // Floats take the file number form with an empty field name; strings pass through unchanged.
    case QMetaType::Float: return TextoNumeroArquivo(valor, QString());
    case QMetaType::QString: return valor.toString();   // a numeric fetched exactly already has "."
    default: return TextoValorOrigem(valor, tipo, regional);
    }
}

void AplicarCaixaTexto(QString& texto, const QString& caixa)
{
    if (caixa == QLatin1String("UpperCase"))
        texto = texto.toUpper();
    else if (caixa == QLatin1String("LowerCase"))
        texto = texto.toLower();
}

QString TextoHexadecimal(const QByteArray& bytes, QLatin1String prefixo)
{
    return prefixo + QString::fromLatin1(bytes.toHex());
}
