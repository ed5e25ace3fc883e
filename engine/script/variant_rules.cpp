/*
 * Implements Variant semantics over Value: conversion to typed values, binary and unary
 * arithmetic, and comparison. A text is read as a number by trying TextoParaInteiro first and then
 * TextoParaFloat or LerDataHora under the given regional settings. Arithmetic goes through Numero,
 * which keeps an exact 64-bit integer while both operands are integral, falls back to double
 * otherwise, and remembers whether a date took part. In arithmetic and comparison Null propagates
 * or compares unequal, Empty acts as zero or as an empty text, and a failed conversion ends in
 * ErroConversaoVariant throwing ScriptError.
 */
#include "engine/script/variant_rules.h"

#include "common/text/datetime_format.h"
#include "engine/script/number_text.h"
#include "engine/script/script_limits.h"

#include <cmath>

namespace script {

namespace {

bool EhTexto(const Value& v)
{
    return v.k == VK::Str || v.k == VK::Char;
}

// A Char keeps its UTF-16 code unit in i, so it becomes a one-character text.
QString Texto(const Value& v)
{
    return v.k == VK::Char ? QString(QChar(char16_t(v.i))) : v.s;
}

// A Variant as an operand of arithmetic.
struct Numero {
    // inteiro selects whether i or d holds the value; data marks a date operand, so that sums and
    // differences can stay dates.
    bool inteiro = true;
    bool data = false;
    qint64 i = 0;
    double d = 0;
    double comoDouble() const { return inteiro ? double(i) : d; }
};

// Empty reads as integer 0 and True as -1. A text that reads as an integer stays integral; one
// that only reads as a float under r becomes a double. Any other text, and Null or any other kind,
// raises a conversion error naming Double.
Numero ComoNumero(const Value& v, const RegionalSettings& r)
{
    Numero n;
    switch (v.k) {
    case VK::Empty: break;
    case VK::Bool: n.i = v.i ? -1 : 0; break;
    case VK::Int: n.i = v.i; break;
    case VK::Float: n.inteiro = false; n.d = v.d; break;
    case VK::Date: n.inteiro = false; n.data = true; n.d = v.d; break;
    case VK::Str:
    case VK::Char: {
        const QString t = Texto(v);
        if (auto i = TextoParaInteiro(t)) {
            n.i = *i;
        } else if (auto d = TextoParaFloat(t, r)) {
            n.inteiro = false;
            n.d = *d;
        } else {
            ErroConversaoVariant(v, QStringLiteral("Double"));
        }
        break;
    }
    default: ErroConversaoVariant(v, QStringLiteral("Double"));
    }
    return n;
}

// Reinterprets the unsigned result as signed, which gives two's-complement wraparound: the
// unsigned sum of 9223372036854775807 and 1 becomes -9223372036854775808.
qint64 Embrulhar(quint64 v)
{
    return qint64(v);
}

// Rounds through ArredondarBancario; when that reports failure, it raises a conversion error
// naming the original Variant.
qint64 ParaInteiroArredondado(double d, const Value& origem)
{
    qint64 i = 0;
    if (!ArredondarBancario(d, i))
        ErroConversaoVariant(origem, QStringLiteral("Integer"));
    return i;
}

int Comparar(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares UTF-16 code units case-sensitively and reduces the result to -1, 0 or 1, so that
// Aplicar and sign flips can work on it.
int CompararTextos(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Aplicar(CmpOp op, int c)
{
    switch (op) {
    case CmpOp::Eq: return c == 0;
    case CmpOp::Ne: return c != 0;
    case CmpOp::Lt: return c < 0;
    case CmpOp::Le: return c <= 0;
    case CmpOp::Gt: return c > 0;
    case CmpOp::Ge: return c >= 0;
    }
    return false;
}

// A text against a number: as numbers when the text is one, otherwise as texts.
int CompararTextoNumero(const QString& texto, const Value& numero, const RegionalSettings& r)
{
    // The number is converted first, so a non-numeric operand such as an array raises before the
    // text is even examined.
    const Numero n = ComoNumero(numero, r);
    if (auto i = TextoParaInteiro(texto)) {
        // Two integers compare exactly in 64 bits, keeping the precision a double loses above
        // 2^53.
        if (n.inteiro)
            return *i < n.i ? -1 : (*i > n.i ? 1 : 0);
        return Comparar(double(*i), n.d);
    }
    if (auto d = TextoParaFloat(texto, r))
        return Comparar(*d, n.comoDouble());
    // A non-numeric text is compared with the number's string form: "abc" against 5 compares "abc"
    // with "5".
    return CompararTextos(texto, VarToStr(numero, r));
}

}   // namespace

// Supplies the type names used in conversion error messages; a Char reports as String.
QString NomeTipoVariant(const Value& v)
{
    switch (v.k) {
    case VK::Empty: return QStringLiteral("Empty");
    case VK::Null: return QStringLiteral("Null");
    case VK::Bool: return QStringLiteral("Boolean");
    case VK::Int: return QStringLiteral("Integer");
    case VK::Float: return QStringLiteral("Double");
    case VK::Date: return QStringLiteral("Date");
    case VK::Str:
    case VK::Char: return QStringLiteral("String");
    case VK::Array: return QStringLiteral("Array");
    case VK::Record: return QStringLiteral("Record");
    case VK::Set: return QStringLiteral("Set");
    case VK::Ref: return QStringLiteral("Ref");
    }
    return QString();
}

void ErroConversaoVariant(const Value& v, const QString& tipoDestino)
{
    throw ScriptError(QStringLiteral("Não foi possível converter Variant do tipo (%1) para o tipo (%2)")
                          .arg(NomeTipoVariant(v), tipoDestino));
}

void ErroDivisaoPorZero()
{
    throw ScriptError(QStringLiteral("Divisão por zero"));
}

// Numbers and dates are formatted under the regional settings, and Booleans give the literal
// words.
QString VarToStr(const Value& v, const RegionalSettings& r)
{
    switch (v.k) {
    case VK::Bool: return v.i ? QStringLiteral("True") : QStringLiteral("False");
    case VK::Int: return QString::number(v.i);
    case VK::Float: return FloatParaTexto(v.d, r);
    case VK::Date: return DataHoraParaTexto(v.d, r);
    case VK::Str: return v.s;
    case VK::Char: return QString(QChar(char16_t(v.i)));
    default: return QString();
    }
}

QString VarAsString(const Value& v, const RegionalSettings& r)
{
    // Unlike VarToStr, this refuses Null; Empty still gives an empty text.
    if (v.k == VK::Null)
        ErroConversaoVariant(v, QStringLiteral("String"));
    return VarToStr(v, r);
}

// Floats, dates and float-like texts are rounded to an integer, and a Char gives its code unit.
// Null, unreadable texts and other kinds fall through to the conversion error, which never
// returns.
qint64 VarAsInt64(const Value& v, const RegionalSettings& r)
{
    switch (v.k) {
    case VK::Empty: return 0;
    case VK::Bool: return v.i ? -1 : 0;
    case VK::Int: return v.i;
    case VK::Char: return v.i;
    case VK::Float:
    case VK::Date: return ParaInteiroArredondado(v.d, v);
    case VK::Str:
        if (auto i = TextoParaInteiro(v.s))
            return *i;
        if (auto d = TextoParaFloat(v.s, r))
            return ParaInteiroArredondado(*d, v);
        break;
    default: break;
    }
    ErroConversaoVariant(v, QStringLiteral("Integer"));
}

namespace {

// Double and TDateTime take a variant alike; only the reading of a text differs.
template <typename LerTexto>
double VarComoReal(const Value& v, LerTexto lerTexto, const QString& tipo)
{
    // Empty is 0 and True is -1. Float and Date return their stored double unchanged, and a text
    // goes through the supplied reader.
    switch (v.k) {
    case VK::Empty: return 0;
    case VK::Bool: return v.i ? -1 : 0;
    case VK::Int: return double(v.i);
    case VK::Float:
    case VK::Date: return v.d;
    case VK::Str:
    case VK::Char:
        if (auto d = lerTexto(Texto(v)))
            return *d;
        break;
    default: break;
    }
    ErroConversaoVariant(v, tipo);
}

}  // namespace

double VarAsDouble(const Value& v, const RegionalSettings& r)
{
    return VarComoReal(v, [&r](const QString& t) { return TextoParaFloat(t, r); }, QStringLiteral("Double"));
}

// Any nonzero number is true. A text is trimmed and matched against true or false ignoring case,
// and otherwise read as a float: " TRUE " and "2" are both true. Any other text raises.
bool VarAsBoolean(const Value& v, const RegionalSettings& r)
{
    switch (v.k) {
    case VK::Empty: return false;
    case VK::Bool:
    case VK::Int: return v.i != 0;
    case VK::Float:
    case VK::Date: return v.d != 0;
    case VK::Str:
    case VK::Char: {
        const QString t = Texto(v).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (auto d = TextoParaFloat(t, r))
            return *d != 0;
        break;
    }
    default: break;
    }
    ErroConversaoVariant(v, QStringLiteral("Boolean"));
}

double VarAsDateTime(const Value& v, const RegionalSettings& r)
{
    return VarComoReal(v, [&r](const QString& t) { return LerDataHora(t, r); }, QStringLiteral("Date"));
}

// A non-Char value goes through VarAsString, so Null raises and an empty text gives the NUL code
// unit. Otherwise the first code unit is taken: 123 gives '1'.
char16_t VarAsChar(const Value& v, const RegionalSettings& r)
{
    if (v.k == VK::Char)
        return char16_t(v.i);
    const QString t = VarAsString(v, r);
    return t.isEmpty() ? u'\0' : t[0].unicode();
}

// Null in either operand wins over everything, even a zero divisor, and two Empties give Empty;
// every other case depends on op.
Value VarBinary(VarOp op, const Value& a, const Value& b, const RegionalSettings& r)
{
    if (a.k == VK::Null || b.k == VK::Null)
        return Value::null();
    if (a.k == VK::Empty && b.k == VK::Empty)
        return Value::empty();
    switch (op) {
    case VarOp::Add:
        // Empty joins a text as an empty string, so Empty + "ab" is "ab", while Empty with a
        // number goes down the numeric path below as 0. The combined length is checked before the
        // texts are joined.
        if ((EhTexto(a) || a.k == VK::Empty) && (EhTexto(b) || b.k == VK::Empty)) {
            const QString x = Texto(a), y = Texto(b);
            VerificarTamanhoTexto(qint64(x.size()) + y.size());
            return Value::string(x + y);
        }
        break;
    case VarOp::And:
    case VarOp::Or:
    case VarOp::Xor:
        // When both sides are Boolean or Empty, Empty counts as False and the result is Boolean.
        // Any other mix works bitwise on 64-bit integers: True and 6 gives -1 & 6 = 6.
        if ((a.k == VK::Bool || a.k == VK::Empty) && (b.k == VK::Bool || b.k == VK::Empty)) {
            const bool x = a.i != 0 && a.k == VK::Bool, y = b.i != 0 && b.k == VK::Bool;
            return Value::boolean(op == VarOp::And ? (x && y) : op == VarOp::Or ? (x || y) : (x != y));
        }
        {
            const qint64 x = VarAsInt64(a, r), y = VarAsInt64(b, r);
            return Value::integer(op == VarOp::And ? (x & y) : op == VarOp::Or ? (x | y) : (x ^ y));
        }
    case VarOp::Shl:
    case VarOp::Shr: {
        // The shift is done unsigned, so Shr fills with zeros: -1 shr 60 is 15. The count is
        // masked to 0..63, so shl 64 leaves the value unchanged and no shift reaches the full
        // 64-bit width.
        const quint64 x = quint64(VarAsInt64(a, r));
        const qint64 y = VarAsInt64(b, r) & 63;
        return Value::integer(qint64(op == VarOp::Shl ? (x << y) : (x >> y)));
    }
    case VarOp::IntDiv:
    case VarOp::Mod: {
        const qint64 x = VarAsInt64(a, r), y = VarAsInt64(b, r);
        if (y == 0)
            ErroDivisaoPorZero();
        if (y == -1)   // avoids the one overflow of signed division
            return Value::integer(op == VarOp::IntDiv ? Embrulhar(0 - quint64(x)) : 0);
        // Division truncates toward zero, as in C++: -7 div 2 is -3 and -7 mod 2 is -1.
        return Value::integer(op == VarOp::IntDiv ? x / y : x % y);
    }
    default: break;
    }
    // Only Add of non-texts, Sub, Mul and Div reach this point.
    const Numero x = ComoNumero(a, r);
    const Numero y = ComoNumero(b, r);
    // Division always gives a Double, and a zero divisor raises even for 0 / 0.
    if (op == VarOp::Div) {
        const double divisor = y.comoDouble();
        if (divisor == 0)
            ErroDivisaoPorZero();
        return Value::floating(x.comoDouble() / divisor);
    }
    if (x.inteiro && y.inteiro) {
        // Integer Add, Sub and Mul run in unsigned arithmetic, so overflow wraps instead of being
        // undefined: 9223372036854775807 + 1 gives the minimum Int64.
        const quint64 p = quint64(x.i), q = quint64(y.i);
        switch (op) {
        case VarOp::Add: return Value::integer(Embrulhar(p + q));
        case VarOp::Sub: return Value::integer(Embrulhar(p - q));
        default: return Value::integer(Embrulhar(p * q));
        }
    }
    const double p = x.comoDouble(), q = y.comoDouble();
    switch (op) {
    case VarOp::Add:
        // A date plus a number, or a date minus a number, stays a date. Date minus date and number
        // minus date give plain Doubles, and products are always Doubles.
        return (x.data || y.data) ? Value::date(p + q) : Value::floating(p + q);
    case VarOp::Sub:
        return (x.data && !y.data) ? Value::date(p - q) : Value::floating(p - q);
    default:
        return Value::floating(p * q);
    }
}

// Null stays Null and Empty gives integer 0. True becomes 1, since it reads as -1, and the minimum
// Int64 negates to itself.
Value VarNegate(const Value& a, const RegionalSettings& r)
{
    if (a.k == VK::Null)
        return a;
    const Numero n = ComoNumero(a, r);
    if (n.inteiro)
        return Value::integer(Embrulhar(0 - quint64(n.i)));
    return n.data ? Value::date(-n.d) : Value::floating(-n.d);
}

// Booleans are negated logically and everything else bitwise after conversion, so not 0 and not
// Empty are both -1; Null stays Null.
Value VarNot(const Value& a, const RegionalSettings& r)
{
    if (a.k == VK::Null)
        return a;
    if (a.k == VK::Bool)
        return Value::boolean(!a.i);
    return Value::integer(~VarAsInt64(a, r));
}

bool VarCompare(CmpOp op, const Value& a, const Value& b, const RegionalSettings& r)
{
    // Null equals only Null: Null = Null is true and Null <> 5 is true, while every ordering test
    // involving Null is false.
    if (a.k == VK::Null || b.k == VK::Null) {
        const bool ambos = a.k == VK::Null && b.k == VK::Null;
        if (op == CmpOp::Eq)
            return ambos;
        if (op == CmpOp::Ne)
            return !ambos;
        return false;
    }
    int c = 0;
    // Empty equals Empty and an empty text, sorts below any non-empty text, and compares with a
    // number as 0 would. For Empty < 3, co is 1 and c is -1, so the test is true.
    if (a.k == VK::Empty || b.k == VK::Empty) {
        const Value& outro = a.k == VK::Empty ? b : a;
        int lado = a.k == VK::Empty ? 1 : -1;   // c is computed as (other vs empty), flipped for a
        int co = 0;
        if (outro.k == VK::Empty)
            co = 0;
        else if (EhTexto(outro))
            co = Texto(outro).isEmpty() ? 0 : 1;
        else
            co = Comparar(ComoNumero(outro, r).comoDouble(), 0);
        c = lado == 1 ? -co : co;
        return Aplicar(op, c);
    }
    if (EhTexto(a) && EhTexto(b)) {
        c = CompararTextos(Texto(a), Texto(b));
    } else if (a.k == VK::Bool && b.k == VK::Bool) {
        c = int(a.i) - int(b.i);
    } else if (EhTexto(a) || EhTexto(b)) {
        const bool textoPrimeiro = EhTexto(a);
        const Value& texto = textoPrimeiro ? a : b;
        const Value& outro = textoPrimeiro ? b : a;
        // A text against a date is first read as a date/time under r; if that fails, both sides
        // are compared as texts.
        if (outro.k == VK::Date) {
            if (auto d = LerDataHora(Texto(texto), r))
                c = Comparar(*d, outro.d);
            else
                c = CompararTextos(Texto(texto), VarToStr(outro, r));
        } else {
            c = CompararTextoNumero(Texto(texto), outro, r);
        }
        // Results are computed as text versus other, so they are negated when the text was the
        // right-hand operand.
        if (!textoPrimeiro)
            c = -c;
    } else {
        // Remaining pairs, such as Boolean with Integer, compare as numbers with True as -1:
        // exactly when both are integral, otherwise as doubles.
        const Numero x = ComoNumero(a, r);
        const Numero y = ComoNumero(b, r);
        if (x.inteiro && y.inteiro)
            c = x.i < y.i ? -1 : (x.i > y.i ? 1 : 0);
        else
            c = Comparar(x.comoDouble(), y.comoDouble());
    }
    return Aplicar(op, c);
}

}   // namespace script
