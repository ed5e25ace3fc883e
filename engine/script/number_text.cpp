/*
 * Converts doubles and integers to and from text under regional settings. FloatParaTexto writes up
 * to 15 significant digits in fixed or E form, and the two parsers accept only strict forms,
 * returning nullopt otherwise. FormatarFloat picks a section from a "pos;neg;zero" pattern through
 * Secoes and lays the number out with AplicarSecao. Rounding for patterns and FixarDecimais works
 * on the shortest decimal text that to_chars produces, rounding half away from zero, so 0.285 to
 * two places gives 0.29.
 */
#include "engine/script/number_text.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace script {

namespace {

// Shortest fixed decimal form of |valor| ("0.285", "100000000000000000000").
std::string DecimalCurto(double valor)
{
    // The fixed form of any finite double fits here: at most 309 integer digits, or about 326
    // characters for the smallest subnormal. fabs removes the sign first.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// Rounds a non-negative decimal text to 'decimais' fraction digits, half away from zero.
// Returns the integer digits and the fraction digits (exactly 'decimais' of them).
void ArredondarDecimal(const std::string& texto, int decimais, std::string& inteiro, std::string& fracao)
{
    const auto ponto = texto.find('.');
    inteiro = ponto == std::string::npos ? texto : texto.substr(0, ponto);
    fracao = ponto == std::string::npos ? std::string() : texto.substr(ponto + 1);
    // A negative count rounds to a whole number.
    if (decimais < 0)
        decimais = 0;
    bool sobe = false;
    if (int(fracao.size()) > decimais) {
        // Only the first dropped digit decides: "0.285" to two decimals sees '5' and rounds up to
        // 0 and "29".
        sobe = fracao[decimais] >= '5';
        fracao.resize(decimais);
    }
    while (int(fracao.size()) < decimais)
        fracao += '0';
    // The carry runs right to left through the fraction, then into the integer digits, and all
    // nines grow a leading 1. For example, "9.96" to one decimal keeps "9", which becomes "0", and
    // the integer "9" becomes "10".
    if (sobe) {
        int k = int(fracao.size()) - 1;
        for (; k >= 0; --k) {
            if (fracao[k] == '9') {
                fracao[k] = '0';
            } else {
                ++fracao[k];
                break;
            }
        }
        if (k < 0) {
            int j = int(inteiro.size()) - 1;
            for (; j >= 0; --j) {
                if (inteiro[j] == '9') {
                    inteiro[j] = '0';
                } else {
                    ++inteiro[j];
                    break;
                }
            }
            if (j < 0)
                inteiro.insert(inteiro.begin(), '1');
        }
    }
    // Leading zeros are stripped, keeping a single "0" when nothing else remains.
    const auto nz = inteiro.find_first_not_of('0');
    inteiro = nz == std::string::npos ? std::string("0") : inteiro.substr(nz);
}

bool SoZeros(const std::string& a, const std::string& b)
{
    // True when both digit strings are all zeros or empty, so callers drop the minus sign when
    // -0.004 shows as 0.00.
    return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

// Splits "pos;neg;zero" at semicolons outside quotes.
QStringList Secoes(const QString& formato)
{
    // Quoted text is copied with its quotes, so AplicarSecao still sees the literals. A trailing
    // ';' yields an empty last section.
    QStringList partes;
    QString atual;
    QChar aspas;
    for (QChar c : formato) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            atual += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            aspas = c;
        if (c == QLatin1Char(';')) {
            partes << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    partes << atual;
    return partes;
}

QString Agrupar(const std::string& digitos, QChar separador)
{
    QString saida;
    const int n = int(digitos.size());
    for (int k = 0; k < n; ++k) {
        // A separator goes before each digit whose count from the right end is a multiple of
        // three, so "1234567" becomes 1,234,567.
        if (k > 0 && (n - k) % 3 == 0)
            saida += separador;
        saida += QLatin1Char(digitos[k]);
    }
    return saida;
}

QString AplicarSecao(const QString& secao, double valor, bool comSinal, const RegionalSettings& r)
{
    // First pass: what the section asks for.
    int inteirosTotal = 0, inteirosMinimo = 0, decimaisMinimo = 0, decimaisTotal = 0;
    bool temPonto = false, agrupar = false, cientifico = false, expoenteComMais = false;
    int digitosExpoente = 0;
    qsizetype posExpoente = -1;
    bool zeroVisto = false;
    QChar aspas;
    for (qsizetype k = 0; k < secao.size(); ++k) {
        const QChar c = secao[k];
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
            continue;
        }
        // After the exponent marker, the rest of the section adds no placeholders.
        if (cientifico)
            continue;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (temPonto) {
                ++decimaisTotal;
                if (c == QLatin1Char('0'))
                    decimaisMinimo = decimaisTotal;
            } else {
                ++inteirosTotal;
                if (c == QLatin1Char('0'))
                    zeroVisto = true;
                if (zeroVisto)
                    ++inteirosMinimo;
            }
        } else if (c == QLatin1Char('.') && !temPonto) {
            temPonto = true;
        } else if (c == QLatin1Char(',') && !temPonto) {
            // A ',' anywhere before the point only turns on grouping; where it stands does not
            // matter.
            agrupar = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && k + 1 < secao.size()
                   && (secao[k + 1] == QLatin1Char('+') || secao[k + 1] == QLatin1Char('-'))) {
            cientifico = true;
            expoenteComMais = secao[k + 1] == QLatin1Char('+');
            posExpoente = k;
            // The number of '0's after E+ or E- is the minimum width of the exponent.
            qsizetype j = k + 2;
            while (j < secao.size() && secao[j] == QLatin1Char('0')) {
                ++digitosExpoente;
                ++j;
            }
        }
    }
    if (inteirosTotal == 0 && decimaisTotal == 0 && !cientifico) {
        // A section without placeholders is written as it stands (quotes removed).
        QString saida;
        QChar q;
        for (QChar c : secao) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    saida += c;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                q = c;
            } else {
                saida += c;
            }
        }
        return saida;
    }

    int expoente = 0;
    double magnitude = std::fabs(valor);
    // Scales the value to as many integer digits as there are integer placeholders, at least one.
    // For example, 12345 under "0.00E+00" gives expoente 4 and magnitude 1.2345.
    if (cientifico && magnitude != 0) {
        const int casas = std::max(1, inteirosTotal);
        expoente = int(std::floor(std::log10(magnitude))) - (casas - 1);
        magnitude = magnitude / std::pow(10.0, expoente);
        // Rounding may carry into one more integer digit (9,99 -> 10,0).
        std::string i0, f0;
        ArredondarDecimal(DecimalCurto(magnitude), decimaisTotal, i0, f0);
        if (int(i0.size()) > casas) {
            ++expoente;
            magnitude /= 10;
        }
    }
    std::string inteiro, fracao;
    ArredondarDecimal(DecimalCurto(magnitude), decimaisTotal, inteiro, fracao);
    // Trailing zeros past decimaisMinimo are dropped: 2.5 under "0.0##" rounds to "500" and shows
    // 2.5.
    while (int(fracao.size()) > decimaisMinimo && !fracao.empty() && fracao.back() == '0')
        fracao.pop_back();
    // With no forced integer digit, a zero integer part disappears, so 0.5 under "#.##" is written
    // ".5".
    if (inteiro == "0" && inteirosMinimo == 0)
        inteiro.clear();
    while (int(inteiro.size()) < inteirosMinimo)
        inteiro.insert(inteiro.begin(), '0');

    QString saida;
    // The minus sign comes only with the first section, and only when some digit shown is not
    // zero.
    if (comSinal && valor < 0 && !SoZeros(inteiro, fracao))
        saida += QLatin1Char('-');
    int placeholderInteiro = 0;
    int placeholderDecimal = 0;
    bool depoisDoPonto = false;
    // excesso is how many more digits the number has than integer placeholders. For example, 12345
    // under "00" gives 3, so the first placeholder writes "1234" and the second writes "5".
    const int excesso = int(inteiro.size()) - inteirosTotal;
    aspas = QChar();
    for (qsizetype k = 0; k < secao.size(); ++k) {
        const QChar c = secao[k];
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            else
                saida += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
            continue;
        }
        // The marker letter, the sign and the zero-padded digits are written here, and k then
        // skips the sign and the '0's already counted, so expoente 4 under "E+00" gives "E+04".
        if (k == posExpoente) {
            saida += c;
            if (expoente < 0)
                saida += QLatin1Char('-');
            else if (expoenteComMais)
                saida += QLatin1Char('+');
            saida += QStringLiteral("%1").arg(std::abs(expoente), digitosExpoente, 10, QLatin1Char('0'));
            k += 1 + digitosExpoente;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!depoisDoPonto) {
                // With grouping on, the whole grouped integer part goes out at the first
                // placeholder, and later placeholders write nothing.
                if (agrupar) {
                    if (placeholderInteiro == 0)
                        saida += Agrupar(inteiro, r.ThousandSeparator);
                } else if (placeholderInteiro == 0 && excesso > 0) {
                    saida += QString::fromLatin1(inteiro.substr(0, excesso + 1));
                } else {
                    // Placeholders are aligned to the right end of the digits.
                    const int idx = placeholderInteiro + excesso;
                    // With fewer digits than placeholders, the leading positions write nothing: 7
                    // under "##0" has excesso -2, so only the last placeholder writes '7'.
                    if (idx >= 0 && idx < int(inteiro.size()))
                        saida += QLatin1Char(inteiro[idx]);
                }
                ++placeholderInteiro;
            } else {
                // Placeholders past the kept fraction digits write nothing, which is how '#'
                // positions vanish.
                if (placeholderDecimal < int(fracao.size()))
                    saida += QLatin1Char(fracao[placeholderDecimal]);
                ++placeholderDecimal;
            }
            continue;
        }
        if (c == QLatin1Char('.')) {
            if (!depoisDoPonto) {
                depoisDoPonto = true;
                // The decimal separator appears only when a fraction digit survives.
                if (!fracao.empty())
                    saida += r.DecimalSeparator;
            }
            continue;
        }
        // Grouping commas are consumed. Any other character, and a comma after the point, is
        // written as it stands.
        if (c == QLatin1Char(',') && !depoisDoPonto)
            continue;
        saida += c;
    }
    return saida;
}

}   // namespace

QString FloatParaTexto(double valor, const RegionalSettings& regional)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Both signed zeros compare equal to 0 and come out as "0".
    if (valor == 0)
        return QStringLiteral("0");
    char buf[64];
    // Fourteen fraction digits in scientific form give 15 significant digits, already rounded by
    // to_chars.
    auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14);
    std::string t(buf, r.ptr);   // "-d.dddddddddddddde+XX"
    bool negativo = false;
    if (t[0] == '-') {
        negativo = true;
        t.erase(0, 1);
    }
    const auto e = t.find('e');
    std::string digitos = t.substr(0, 1) + t.substr(2, e - 2);
    const int expoente = std::stoi(t.substr(e + 1));
    // Trailing zeros are removed, so 0.1 leaves the digits "1" and expoente -1.
    while (digitos.size() > 1 && digitos.back() == '0')
        digitos.pop_back();
    QString saida;
    if (negativo)
        saida += QLatin1Char('-');
    // Exponents above 14 or below -5 use E notation: 1e20 gives "1E20", and 1.5e-7 gives "1.5E-7"
    // with the regional separator.
    if (expoente > 14 || expoente < -5) {
        saida += QLatin1Char(digitos[0]);
        if (digitos.size() > 1) {
            saida += regional.DecimalSeparator;
            saida += QString::fromLatin1(digitos.substr(1));
        }
        saida += QLatin1Char('E');
        saida += QString::number(expoente);
        return saida;
    }
    // 0.00123 has expoente -3, so "0", the separator, two zeros and then "123" are written.
    if (expoente < 0) {
        saida += QLatin1Char('0');
        saida += regional.DecimalSeparator;
        saida += QString(-expoente - 1, QLatin1Char('0'));
        saida += QString::fromLatin1(digitos);
        return saida;
    }
    // Digits are padded with zeros to fill the integer part: 1.5e3 has the digits "15", padded to
    // "1500" with no fraction.
    const int inteiros = expoente + 1;
    while (int(digitos.size()) < inteiros)
        digitos += '0';
    saida += QString::fromLatin1(digitos.substr(0, inteiros));
    if (int(digitos.size()) > inteiros) {
        saida += regional.DecimalSeparator;
        saida += QString::fromLatin1(digitos.substr(inteiros));
    }
    return saida;
}

std::optional<double> TextoParaFloat(const QString& texto, const RegionalSettings& regional)
{
    // After trimming, only an optional sign, ASCII digits, the regional separator and an optional
    // exponent are accepted. The text is rebuilt with '.' so that from_chars reads it in its C
    // form.
    const QString t = texto.trimmed();
    std::string ascii;
    ascii.reserve(t.size());
    qsizetype k = 0;
    if (k < t.size() && (t[k] == QLatin1Char('+') || t[k] == QLatin1Char('-'))) {
        if (t[k] == QLatin1Char('-'))
            ascii += '-';
        ++k;
    }
    int digitos = 0;
    while (k < t.size() && t[k].isDigit() && t[k].unicode() < 128) {
        ascii += char(t[k].unicode());
        ++k;
        ++digitos;
    }
    if (k < t.size() && t[k] == regional.DecimalSeparator) {
        ascii += '.';
        ++k;
        while (k < t.size() && t[k].isDigit() && t[k].unicode() < 128) {
            ascii += char(t[k].unicode());
            ++k;
            ++digitos;
        }
    }
    // At least one digit is required on either side of the separator, so "-" alone fails while
    // "5," and ",5" parse (with ',' as the separator).
    if (digitos == 0)
        return std::nullopt;
    if (k < t.size() && (t[k] == QLatin1Char('e') || t[k] == QLatin1Char('E'))) {
        ascii += 'e';
        ++k;
        if (k < t.size() && (t[k] == QLatin1Char('+') || t[k] == QLatin1Char('-'))) {
            ascii += char(t[k].unicode());
            ++k;
        }
        int expo = 0;
        while (k < t.size() && t[k].isDigit() && t[k].unicode() < 128) {
            ascii += char(t[k].unicode());
            ++k;
            ++expo;
        }
        // An 'e' with no exponent digits makes the whole text invalid.
        if (expo == 0)
            return std::nullopt;
    }
    if (k != t.size())
        return std::nullopt;
    double valor = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), valor);
    // Values out of range, such as "1e999", fail here with result_out_of_range.
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size())
        return std::nullopt;
    return valor;
}

std::optional<qint64> TextoParaInteiro(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype k = 0;
    bool negativo = false;
    if (k < t.size() && (t[k] == QLatin1Char('+') || t[k] == QLatin1Char('-'))) {
        negativo = t[k] == QLatin1Char('-');
        ++k;
    }
    int base = 10;
    // '$' or "0x" after the sign switches to hexadecimal.
    if (k < t.size() && t[k] == QLatin1Char('$')) {
        base = 16;
        ++k;
    } else if (k + 1 < t.size() && t[k] == QLatin1Char('0') && (t[k + 1] == QLatin1Char('x') || t[k + 1] == QLatin1Char('X'))) {
        base = 16;
        k += 2;
    }
    // A sign or prefix with nothing after it is rejected, as is empty text.
    if (k >= t.size())
        return std::nullopt;
    quint64 valor = 0;
    // The limit admits one more for a negative number, so -9223372036854775808 parses.
    const quint64 limite = negativo ? quint64(std::numeric_limits<qint64>::max()) + 1
                                    : quint64(std::numeric_limits<qint64>::max());
    for (; k < t.size(); ++k) {
        const char16_t c = t[k].unicode();
        int digito;
        if (c >= u'0' && c <= u'9')
            digito = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digito = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digito = c - u'A' + 10;
        else
            return std::nullopt;
        // Overflow is tested before multiplying, so valor * base + digito stays within limite.
        if (valor > (limite - quint64(digito)) / quint64(base)) {
            // Hexadecimal texts may fill all 64 bits (as $FFFFFFFFFFFFFFFF = -1).
            if (base == 16 && !negativo && valor <= (std::numeric_limits<quint64>::max() - digito) / 16) {
                valor = valor * 16 + quint64(digito);
                continue;
            }
            return std::nullopt;
        }
        valor = valor * quint64(base) + quint64(digito);
    }
    // Negating in unsigned before converting keeps the smallest qint64 without signed overflow.
    return negativo ? qint64(0 - valor) : qint64(valor);
}

bool ArredondarBancario(double valor, qint64& resultado)
{
    // Rejects NaN, infinities and magnitudes of 2^63 and above, which do not fit a qint64.
    if (!std::isfinite(valor) || std::fabs(valor) >= 9.2233720368547758e18)
        return false;
    resultado = qint64(std::nearbyint(valor));   // the default rounding mode is half to even
    return true;
}

QString FixarDecimais(double valor, int decimais, QChar separadorDecimal)
{
    std::string inteiro, fracao;
    // The shortest decimal text is rounded half away from zero, so 2.675 to two places gives 2.68.
    // With decimais 0 or less, no separator is written.
    ArredondarDecimal(DecimalCurto(valor), decimais, inteiro, fracao);
    QString saida;
    if (valor < 0 && !SoZeros(inteiro, fracao))
        saida += QLatin1Char('-');
    saida += QString::fromLatin1(inteiro);
    if (!fracao.empty()) {
        saida += separadorDecimal;
        saida += QString::fromLatin1(fracao);
    }
    return saida;
}

QString FormatarFloat(const QString& formato, double valor, const RegionalSettings& regional)
{
    // An empty pattern falls back to the general form of FloatParaTexto.
    if (formato.isEmpty())
        return FloatParaTexto(valor, regional);
    const QStringList secoes = Secoes(formato);
    // A negative value with a non-empty second section is written as its magnitude with no sign,
    // so that section supplies any sign as literal text.
    if (valor < 0 && secoes.size() >= 2 && !secoes[1].isEmpty())
        return AplicarSecao(secoes[1], -valor, false, regional);
    // Zero uses the third section when one is given. Every other case goes to the first section,
    // which writes the minus sign itself.
    if (valor == 0 && secoes.size() >= 3 && !secoes[2].isEmpty())
        return AplicarSecao(secoes[2], valor, false, regional);
    return AplicarSecao(secoes[0], valor, true, regional);
}

}   // namespace script
