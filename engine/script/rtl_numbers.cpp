// Number routines of the run-time library: conversions to and from text with the
// regional decimal separator, rounding (Round is half to even, as in Delphi) and the
// usual mathematics.
#include "engine/script/natives.h"
#include "engine/script/number_text.h"

#include <cmath>
#include <chrono>
#include <limits>

namespace script {

namespace {

// Parses with TextoParaInteiro. With bits32 the value must also fit in 32 bits, so
// StrToInt('3000000000') raises while StrToInt64 accepts the same text.
qint64 LerInteiro(const QString& s, bool bits32)
{
    const auto v = TextoParaInteiro(s);
    if (!v || (bits32 && (*v < std::numeric_limits<qint32>::min() || *v > std::numeric_limits<qint32>::max())))
        ErroConversaoTexto(s, "um valor inteiro válido");
    return *v;
}

// The text is read with the regional decimal separator, so '1,5' parses only where the separator
// is a comma.
double LerFloat(const QString& s, const RegionalSettings& r)
{
    const auto v = TextoParaFloat(s, r);
    if (!v)
        ErroConversaoTexto(s, "um valor de ponto flutuante válido");
    return *v;
}

// Turns NaN or infinite results into a script error; for example Sqrt(-1) gives NaN, Ln(0) gives
// -inf and Exp(1000) gives +inf.
double Valido(double v)
{
    if (std::isnan(v) || std::isinf(v))
        throw ScriptError(QStringLiteral("Operação de ponto flutuante inválida"));
    return v;
}

// Rejects non-finite values and magnitudes of 2^63 or more before the cast, because converting an
// out-of-range double to an integer is undefined in C++. This bound also rejects -2^63 itself.
qint64 ParaInt64(double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 9.2233720368547758e18)
        throw ScriptError(QStringLiteral("Valor fora do intervalo"));
    return qint64(v);
}

// After trimming, accepts 'true' or 'false' in any case, or else any number in regional format,
// with non-zero meaning true: '0' gives false and '2,5' gives true where the separator is a comma.
// Other text returns false and leaves resultado untouched.
bool LerBooleano(const QString& texto, bool& resultado, const RegionalSettings& r)
{
    const QString t = texto.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        resultado = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        resultado = false;
        return true;
    }
    if (auto d = TextoParaFloat(t, r)) {
        resultado = *d != 0;
        return true;
    }
    return false;
}

}   // namespace

// Each entry pairs a Delphi-style heading with its native body. Arguments are read from 'a' in
// heading order, and out parameters are written through ref.
void RegistrarRotinasNumero(std::vector<DeclaracaoNativa>& d)
{
    // QString::number is used here, so the text has neither a thousands separator nor any regional
    // formatting.
    d.push_back({"function IntToStr(Value: Int64): string;",
                 [](Runtime&, Value* a, int) { return Value::string(QString::number(a[0].i)); }});
    d.push_back({"function StrToInt(const S: string): Integer;",
                 [](Runtime&, Value* a, int) { return Value::integer(LerInteiro(a[0].s, true)); }});
    d.push_back({"function StrToInt64(const S: string): Int64;",
                 [](Runtime&, Value* a, int) { return Value::integer(LerInteiro(a[0].s, false)); }});
    d.push_back({"function StrToIntDef(const S: string; Default: Integer): Integer;", [](Runtime&, Value* a, int) {
                     const auto v = TextoParaInteiro(a[0].s);
                     // A value outside the 32-bit range yields the Default, the same as unparsable
                     // text.
                     return Value::integer(v && *v >= std::numeric_limits<qint32>::min() && *v <= std::numeric_limits<qint32>::max()
                                               ? *v
                                               : a[1].i);
                 }});
    d.push_back({"function StrToInt64Def(const S: string; const Default: Int64): Int64;", [](Runtime&, Value* a, int) {
                     // Only unparsable text yields the Default; any value that fits in 64 bits is
                     // returned as is.
                     return Value::integer(TextoParaInteiro(a[0].s).value_or(a[1].i));
                 }});
    d.push_back({"function TryStrToInt(const S: string; out Value: Integer): Boolean;", [](Runtime&, Value* a, int) {
                     const auto v = TextoParaInteiro(a[0].s);
                     // On failure the out variable is left as it was, and only the Boolean result
                     // reports the failure.
                     if (!v || *v < std::numeric_limits<qint32>::min() || *v > std::numeric_limits<qint32>::max())
                         return Value::boolean(false);
                     a[1].ref->i = *v;
                     return Value::boolean(true);
                 }});
    d.push_back({"function FloatToStr(Value: Extended): string;",
                 [](Runtime& rt, Value* a, int) { return Value::string(FloatParaTexto(a[0].d, rt.regional)); }});
    d.push_back({"function StrToFloat(const S: string): Extended;",
                 [](Runtime& rt, Value* a, int) { return Value::floating(LerFloat(a[0].s, rt.regional)); }});
    d.push_back({"function StrToFloatDef(const S: string; const Default: Extended): Extended;", [](Runtime& rt, Value* a, int) {
                     return Value::floating(TextoParaFloat(a[0].s, rt.regional).value_or(a[1].d));
                 }});
    d.push_back({"function TryStrToFloat(const S: string; out Value: Extended): Boolean;", [](Runtime& rt, Value* a, int) {
                     const auto v = TextoParaFloat(a[0].s, rt.regional);
                     if (!v)
                         return Value::boolean(false);
                     a[1].ref->d = *v;
                     return Value::boolean(true);
                 }});
    d.push_back({"function FormatFloat(const Format: string; Value: Extended): string;", [](Runtime& rt, Value* a, int) {
                     return Value::string(FormatarFloat(a[0].s, a[1].d, rt.regional));
                 }});
    // Formats exactly like FloatToStr, with no currency symbol and no fixed number of decimals.
    d.push_back({"function CurrToStr(Value: Currency): string;",
                 [](Runtime& rt, Value* a, int) { return Value::string(FloatParaTexto(a[0].d, rt.regional)); }});
    d.push_back({"function StrToCurr(const S: string): Currency;", [](Runtime& rt, Value* a, int) {
                     // Rounds to four decimals, the Currency scale, with std::round (half away
                     // from zero): '1,23456' becomes 1.2346.
                     return Value::floating(std::round(LerFloat(a[0].s, rt.regional) * 10000.0) / 10000.0);
                 }});
    d.push_back({"function Round(X: Extended): Int64;", [](Runtime&, Value* a, int) {
                     qint64 r = 0;
                     // ArredondarBancario reports false when the value cannot be held as an Int64,
                     // and that case is raised as a range error.
                     if (!ArredondarBancario(a[0].d, r))
                         throw ScriptError(QStringLiteral("Valor fora do intervalo"));
                     return Value::integer(r);
                 }});
    // Truncates toward zero with a 64-bit range check. Int below does the same truncation but
    // stays a float, so Int(1e30) succeeds while Trunc(1e30) raises.
    d.push_back({"function Trunc(X: Extended): Int64;",
                 [](Runtime&, Value* a, int) { return Value::integer(ParaInt64(std::trunc(a[0].d))); }});
    d.push_back({"function Int(X: Extended): Extended;",
                 [](Runtime&, Value* a, int) { return Value::floating(std::trunc(a[0].d)); }});
    // The sign follows X, so Frac(-2.75) is -0.75.
    d.push_back({"function Frac(X: Extended): Extended;",
                 [](Runtime&, Value* a, int) { return Value::floating(a[0].d - std::trunc(a[0].d)); }});
    d.push_back({"function Sqrt(X: Extended): Extended;",
                 [](Runtime&, Value* a, int) { return Value::floating(Valido(std::sqrt(a[0].d))); }});
    d.push_back({"function Exp(X: Extended): Extended;",
                 [](Runtime&, Value* a, int) { return Value::floating(Valido(std::exp(a[0].d))); }});
    d.push_back({"function Ln(X: Extended): Extended;",
                 [](Runtime&, Value* a, int) { return Value::floating(Valido(std::log(a[0].d))); }});
    d.push_back({"function Log10(const X: Extended): Extended;",
                 [](Runtime&, Value* a, int) { return Value::floating(Valido(std::log10(a[0].d))); }});
    // A negative base with a fractional exponent, such as Power(-8, 1/3), yields NaN and so
    // raises.
    d.push_back({"function Power(const Base, Exponent: Extended): Extended;",
                 [](Runtime&, Value* a, int) { return Value::floating(Valido(std::pow(a[0].d, a[1].d))); }});
    // Although the heading says Integer, the range check covers the full 64 bits, as it does for
    // Floor.
    d.push_back({"function Ceil(const X: Extended): Integer;",
                 [](Runtime&, Value* a, int) { return Value::integer(ParaInt64(std::ceil(a[0].d))); }});
    d.push_back({"function Floor(const X: Extended): Integer;",
                 [](Runtime&, Value* a, int) { return Value::integer(ParaInt64(std::floor(a[0].d))); }});
    d.push_back({"function Pi: Extended;", [](Runtime&, Value*, int) { return Value::floating(M_PI); }});
    d.push_back({"function RoundTo(const AValue: Extended; const ADigit: Integer): Extended;", [](Runtime&, Value* a, int) {
                     // Half to even at 10^ADigit, as Delphi's RoundTo.
                     const double fator = std::pow(10.0, double(-a[1].i));
                     // nearbyint rounds in the current mode, which by default is to nearest with
                     // ties to even. RoundTo(2.5, 0) gives 2, and RoundTo(1234, 2) has fator 0.01,
                     // so 12.34 rounds to 12 and the result is 1200.
                     return Value::floating(std::nearbyint(a[0].d * fator) / fator);
                 }});
    d.push_back({"function SimpleRoundTo(const AValue: Extended; const ADigit: Integer): Extended;",
                 [](Runtime&, Value* a, int) {
                     // A positive digit rounds to a multiple of 10^ADigit with ties away from
                     // zero: SimpleRoundTo(1250, 2) divides to 12.5, rounds to 13 and returns
                     // 1300.
                     if (a[1].i > 0) {
                         const double fator = std::pow(10.0, double(a[1].i));
                         return Value::floating(std::round(a[0].d / fator) * fator);
                     }
                     // Otherwise the value is written with -ADigit decimals using '.' and read
                     // back, so the result is the value of that decimal text.
                     const QString t = FixarDecimais(a[0].d, int(-a[1].i), QLatin1Char('.'));
                     return Value::floating(t.toDouble());
                 }});
    d.push_back({"function BoolToStr(B: Boolean): string;", [](Runtime&, Value* a, int) {
                     // True is written as '-1', the ordinal form, unless UseBoolStrs asks for the
                     // words.
                     return Value::string(a[0].i ? QStringLiteral("-1") : QStringLiteral("0"));
                 }});
    d.push_back({"function BoolToStr(B: Boolean; UseBoolStrs: Boolean): string;", [](Runtime&, Value* a, int) {
                     if (a[1].i)
                         return Value::string(a[0].i ? QStringLiteral("True") : QStringLiteral("False"));
                     return Value::string(a[0].i ? QStringLiteral("-1") : QStringLiteral("0"));
                 }});
    d.push_back({"function StrToBool(const S: string): Boolean;", [](Runtime& rt, Value* a, int) {
                     bool b = false;
                     if (!LerBooleano(a[0].s, b, rt.regional))
                         ErroConversaoTexto(a[0].s, "um valor booleano válido");
                     return Value::boolean(b);
                 }});
    d.push_back({"procedure Randomize;", [](Runtime& rt, Value*, int) {
                     // The OR applies to the clock count before the XOR, so the value mixed into
                     // the seed is always odd.
                     rt.semente ^= quint64(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
                     return Value();
                 }});
}

}   // namespace script
