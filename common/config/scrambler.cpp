/*
 * Maps each code point to a two-character code through kTabela, or to "Zz" plus six hexadecimal
 * digits when the table lacks it. DecodificarTexto reverses this by reading the text two
 * characters at a time. The two functions share no state beyond the table and the escape
 * constants, so both directions depend on these staying unchanged.
 */
#include "common/config/scrambler.h"

#include <QList>

#include <array>

namespace {

// A character written as a one-character UTF-16 string, paired with its two-character code.
struct Par {
    const char16_t* caractere;
    const char* codigo;
};

// 115 entries: printable ASCII and the accented letters most used in Portuguese.
// Both programs of an installation must share this table.
constexpr std::array<Par, 115> kTabela{{
    {u" ", "gN"}, {u"!", "LH"}, {u"\"", "6l"}, {u"#", "U7"}, {u"$", "xS"}, {u"%", "tU"},
    {u"&", "DU"}, {u"'", "VW"}, {u"(", "Qa"}, {u")", "LW"}, {u"*", "nr"}, {u"+", "bZ"},
    {u",", "4E"}, {u"-", "Av"}, {u".", "cE"}, {u"/", "Ha"}, {u"0", "Za"}, {u"1", "c6"},
    {u"2", "aV"}, {u"3", "ZR"}, {u"4", "HJ"}, {u"5", "ll"}, {u"6", "pa"}, {u"7", "M9"},
    {u"8", "lW"}, {u"9", "XN"}, {u":", "dZ"}, {u";", "pX"}, {u"<", "Sw"}, {u"=", "7V"},
    {u">", "GE"}, {u"?", "vf"}, {u"@", "Kq"}, {u"A", "6w"}, {u"B", "ab"}, {u"C", "Dz"},
    {u"D", "Uo"}, {u"E", "QK"}, {u"F", "Tw"}, {u"G", "La"}, {u"H", "o2"}, {u"I", "ko"},
    {u"J", "rU"}, {u"K", "Wa"}, {u"L", "YQ"}, {u"M", "fn"}, {u"N", "ub"}, {u"O", "Tg"},
    {u"P", "BD"}, {u"Q", "dp"}, {u"R", "RK"}, {u"S", "Rn"}, {u"T", "u1"}, {u"U", "7r"},
    {u"V", "Pd"}, {u"W", "1q"}, {u"X", "z7"}, {u"Y", "Fd"}, {u"Z", "zw"}, {u"[", "Rs"},
    {u"\\", "cq"}, {u"]", "qS"}, {u"^", "qu"}, {u"_", "CF"}, {u"`", "Y9"}, {u"a", "Ub"},
    {u"b", "Bq"}, {u"c", "xo"}, {u"d", "D3"}, {u"e", "2P"}, {u"f", "UE"}, {u"g", "IA"},
    {u"h", "Kp"}, {u"i", "yt"}, {u"j", "ns"}, {u"k", "9Y"}, {u"l", "9N"}, {u"m", "e9"},
    {u"n", "g2"}, {u"o", "gr"}, {u"p", "Is"}, {u"q", "Fa"}, {u"r", "aj"}, {u"s", "4I"},
    {u"t", "6P"}, {u"u", "Ak"}, {u"v", "T4"}, {u"w", "SR"}, {u"x", "ws"}, {u"y", "Gf"},
    {u"z", "Sp"}, {u"{", "6Y"}, {u"|", "re"}, {u"}", "g5"}, {u"~", "tt"}, {u"á", "9q"},
    {u"à", "zC"}, {u"â", "Bu"}, {u"ã", "EL"}, {u"é", "Tf"}, {u"ê", "gF"}, {u"í", "Gj"},
    {u"ó", "IV"}, {u"ô", "U4"}, {u"õ", "Ir"}, {u"ú", "zc"}, {u"ç", "dV"}, {u"Á", "93"},
    {u"Â", "zG"}, {u"Ã", "UA"}, {u"É", "DG"}, {u"Í", "Xs"}, {u"Ó", "1j"}, {u"Ú", "3C"},
    {u"Ç", "0B"},
}};

// The escape code; its six digits cover every code point up to 0x10FFFF.
constexpr const char* kCodigoEscape = "Zz";
constexpr int kDigitosEscape = 6;

}  // namespace

QString CodificarTexto(const QString& texto)
{
    QString resultado;
    const QList<uint> pontos = texto.toUcs4();
    // Working on UCS-4 code points makes a character outside the BMP a single escape instead of
    // two halves of a surrogate pair.
    for (uint ponto : pontos) {
        bool achou = false;
        for (const Par& par : kTabela)
            if (ponto == par.caractere[0]) {
                resultado += QLatin1String(par.codigo);
                achou = true;
            }
        // Example: U+20AC is not in the table and becomes "Zz" + "0020AC", with the hexadecimal
        // upper-cased.
        if (!achou)
            resultado += QLatin1String(kCodigoEscape)
                + QStringLiteral("%1").arg(ponto, kDigitosEscape, 16, QLatin1Char('0')).toUpper();
    }
    return resultado;
}

QString DecodificarTexto(const QString& texto)
{
    QString resultado;
    int i = 0;
    // Reads whole pairs only, so a trailing odd character is dropped.
    while (i + 1 < texto.size()) {
        const QString peca = texto.mid(i, 2);
        i += 2;
        if (peca == QLatin1String(kCodigoEscape)) {
            // An escape with fewer than six characters left stops decoding, dropping the rest.
            if (texto.size() - i < kDigitosEscape)
                break;
            bool ok = false;
            const uint ponto = texto.mid(i, kDigitosEscape).toUInt(&ok, 16);
            i += kDigitosEscape;
            // Digits that fail to parse or exceed 0x10FFFF are skipped, together with their six
            // characters, and decoding carries on.
            if (ok && ponto <= 0x10FFFF) {
                const char32_t c = ponto;
                resultado += QString::fromUcs4(&c, 1);
            }
            continue;
        }
        // A pair that matches no code adds nothing.
        for (const Par& par : kTabela)
            if (peca == QLatin1String(par.codigo))
                resultado += QChar(par.caractere[0]);
    }
    return resultado;
}
