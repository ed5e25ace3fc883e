/*
 * Checks a value against what its target column can hold, and refuses it by throwing
 * ErroValorRecusado instead of letting the server round, cut or reject it without naming the
 * field. Decimals go through VerificarDecimalNaColuna; DecimalParaColuna runs the same check and
 * then rewrites the text for integer columns. Bound parameters enter at ValorParaColuna, which
 * decodes bytes meant for a text column as UTF-8. It then passes the text to TextoParaColuna,
 * which checks for NUL before VerificarTextoNaColuna checks the character set and length.
 */
#include "engine/record/target_columns.h"

#include "common/connection/database_kind.h"
#include "common/text/general_routines.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/dialect/sql_literal.h"
#include "engine/record/value_literals.h"

#include <optional>

namespace {

// Only these exact-number types get the precision and scale checks; other non-integer columns pass
// unchecked.
bool ehExato(TFieldType t) { return t == TFieldType::ftBCD || t == TFieldType::ftFMTBcd; }

bool ehTextoDeTamanho(TFieldType t)
{
    return t == TFieldType::ftString || t == TFieldType::ftWideString || t == TFieldType::ftFixedChar
        || t == TFieldType::ftFixedWideChar;
}

// Counts code points, not UTF-16 units: a surrogate pair counts once because its low half is
// skipped, so "a😀" (size 3) gives 2.
qsizetype caracteres(const QString& texto)
{
    qsizetype n = 0;
    for (const QChar c : texto)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

// Every refusal leaves through here, so the message always names the field, the value shown and
// the reason.
[[noreturn]] void recusar(const QString& campo, const QString& valor, const QString& motivo)
{
    throw ErroValorRecusado(MensagemValorRecusado(campo, valor, motivo));
}

}  // namespace

// The catalogue is read once, here; the checks later look columns up in memory.
ColunasDestino::ColunasDestino(DbConnection& destino, const QString& tabela) : colunas_(CamposDaTabela(destino, tabela)) {}

namespace {

// The significant digits of a plain decimal text ([+-]digits[.digits]): before the point
// without leading zeros, after it without trailing zeros. nullopt for any other form.
struct Digitos {
    int inteiros = 0;
    int decimais = 0;
};

// Example: "-007.250" gives inteiros 1 and decimais 2, since trailing zeros don't move the last
// non-zero position. "1e5" stops at "e" and gives nullopt. An empty text gives {0,0}.
std::optional<Digitos> contarDigitos(QStringView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    while (i < n && t[i] == QLatin1Char('0'))
        ++i;
    Digitos d;
    for (; i < n && t[i].isDigit(); ++i)
        ++d.inteiros;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        int posicao = 0;
        for (; i < n && t[i].isDigit(); ++i) {
            ++posicao;
            if (t[i] != QLatin1Char('0'))
                d.decimais = posicao;
        }
    }
    if (i != n)
        return std::nullopt;
    return d;
}

}  // namespace

void VerificarDecimalNaColuna(const QString& numero, const TFieldDef& coluna, const QString& tipoDestino,
                              const QString& campo)
{
    // SQLite takes any number into any column (LiteralDecimal knows what it keeps).
    const bool inteira = EhTipoInteiro(coluna.DataType);
    // Non-integer columns are checked only when they are exact and report a positive precision.
    if (IsKind(tipoDestino, DatabaseKind::SQLite) || (!inteira && (!ehExato(coluna.DataType) || coluna.Precision <= 0)))
        return;
    std::optional<Digitos> lidos = contarDigitos(numero);
    if (!lidos)
        lidos = contarDigitos(DecimalCanonico(numero));   // the exponent form
    if (inteira) {
        // An integer column (Firebird reports its NUMERIC(p,0) as one) rounds a fraction
        // without a word; zeros after the point change nothing. A value beyond the
        // column's range is the target's own error, which names no value but loses none.
        if (lidos && lidos->decimais > 0)
            recusar(campo, numero, QStringLiteral("a coluna é de números inteiros e arredondaria a fração."));
        return;
    }
    // A negative Size is read as scale 0.
    const int escala = qMax(coluna.Size, 0);
    auto fora = [&] {
        return QStringLiteral("está fora do intervalo da coluna NUMERIC(%1,%2).").arg(coluna.Precision).arg(escala);
    };
    // A text that is no plain decimal even in canonical form cannot be placed in the column.
    if (!lidos)
        recusar(campo, numero, fora());
    const Digitos d = *lidos;
    if (d.decimais > escala)
        recusar(campo, numero,
                QStringLiteral("a coluna guarda %1 casa(s) decimal(is) e o arredondaria.").arg(escala));
    if (IsFirebirdFamily(tipoDestino)) {
        // An exact number is an integer of its scale's units: SMALLINT, INTEGER or BIGINT
        // by the declared precision, whatever the digits the precision names.
        const int digitos = d.inteiros + escala;
        // Digits that always fit the storage type. Example, NUMERIC(4,2): "300.5" has 3+2=5
        // digits, over 4, so the units are computed as "3005" plus one padding zero, 30050, which
        // fits SMALLINT. "999.99" gives 99999, which is refused.
        const int seguros = coluna.Precision <= 4 ? 4 : coluna.Precision <= 9 ? 9 : 18;
        if (digitos <= seguros)
            return;
        const QString canonico = DecimalCanonico(numero);
        const qsizetype ponto = canonico.indexOf(QLatin1Char('.'));
        QString unidades = ponto < 0 ? canonico : canonico.left(ponto) + canonico.mid(ponto + 1);
        unidades += QString(escala - d.decimais, QLatin1Char('0'));
        bool cabe = false;
        // A number beyond 64 bits fails toLongLong, leaving cabe false, so it is refused.
        const qlonglong n = unidades.toLongLong(&cabe);
        if (cabe && coluna.Precision <= 4)
            cabe = n >= -32768 && n <= 32767;
        else if (cabe && coluna.Precision <= 9)
            cabe = n >= -2147483648LL && n <= 2147483647LL;
        if (!cabe)
            recusar(campo, numero, fora());
        return;
    }
    // Other kinds: integer digits may not exceed precision minus scale; NUMERIC(5,2) refuses
    // "1234.5" (4 > 3).
    if (d.inteiros > coluna.Precision - escala)
        recusar(campo, numero, fora());
}

QString DecimalParaColuna(const QString& numero, const TFieldDef& coluna, const QString& tipoDestino,
                          const QString& campo)
{
    VerificarDecimalNaColuna(numero, coluna, tipoDestino, campo);
    // Non-integer columns and SQLite take the text as given.
    if (!EhTipoInteiro(coluna.DataType) || IsKind(tipoDestino, DatabaseKind::SQLite))
        return numero;
    const QString canonico = DecimalCanonico(numero);
    // "5.000" becomes "5"; a canonical text that is still not plain (an exponent kept as it came)
    // falls back to the original.
    return contarDigitos(canonico) ? canonico : numero;
}

void VerificarTextoNaColuna(const QString& texto, const TFieldDef& coluna, const QString& tipoDestino,
                            const QString& campo)
{
    // A single-byte character set holds only its own characters (the server would refuse
    // the record without naming the field).
    const ushort limite = coluna.CharacterSet == QLatin1String("ISO8859_1") ? 0xFF
                        : coluna.CharacterSet == QLatin1String("ASCII")     ? 0x7F
                                                                            : 0xFFFF;
    if (limite < 0xFFFF)
        for (qsizetype i = 0; i < texto.size(); ++i)
            if (texto[i].unicode() > limite)
                recusar(campo, texto,
                        QStringLiteral("o caractere '%1' não existe no conjunto de caracteres %2 da coluna.")
                            .arg(texto.mid(i, texto[i].isHighSurrogate() ? 2 : 1), coluna.CharacterSet));
    // Length is checked only for sized string types with a positive size.
    if (!ehTextoDeTamanho(coluna.DataType) || coluna.Size <= 0 || IsKind(tipoDestino, DatabaseKind::SQLite))
        return;
    const qsizetype n = caracteres(texto);
    if (n > coluna.Size)
        recusar(campo, texto, QStringLiteral("a coluna guarda até %1 caracteres e o texto tem %2.").arg(coluna.Size).arg(n));
}

QVariant ValorParaColuna(const QVariant& valor, const TFieldDef* coluna, const QString& tipoDestino, const QString& campo)
{
    if (valor.isNull())
        return valor;
    if (valor.typeId() == QMetaType::QByteArray) {
        // A null byte array becomes an empty, non-null one so that an empty blob is not bound as
        // NULL.
        const QByteArray bytes = valor.toByteArray().isNull() ? QByteArray("", 0) : valor.toByteArray();
        if (!coluna || !EhTipoTexto(coluna->DataType))
            return bytes;
        const std::optional<QString> texto = DecodificarUtf8(bytes);
        // The value shown is the hex of at most the first 30 bytes.
        if (!texto)
            recusar(campo, QString::fromLatin1(bytes.left(30).toHex(' ')),
                    QStringLiteral("os bytes não formam um texto UTF-8, e a coluna é de texto."));
        // The decoded text goes back through the string branch, so the NUL and column checks apply
        // to it.
        return ValorParaColuna(*texto, coluna, tipoDestino, campo);
    }
    if (valor.typeId() == QMetaType::QString) {
        const QString texto = valor.toString();
        if (coluna && EhTipoBinario(coluna->DataType))
            return texto.toUtf8().isNull() ? QByteArray("", 0) : texto.toUtf8();
        TextoParaColuna(texto, coluna, tipoDestino, campo);
        // The returned text is not used; the call is made only for its checks.
        return texto.isNull() ? QVariant(QString(QLatin1String(""))) : valor;
    }
    return valor;
}

QString TextoParaColuna(const QString& texto, const TFieldDef* coluna, const QString& tipoDestino, const QString& campo)
{
    // NUL is checked before any column check, so it is refused even when the column is unknown.
    if (!TextoAceitoEmLiteral(texto))
        recusar(campo, texto, MotivoCaractereNulo());
    if (coluna)
        VerificarTextoNaColuna(texto, *coluna, tipoDestino, campo);
    return texto.isNull() ? QString(QLatin1String("")) : texto;
}
