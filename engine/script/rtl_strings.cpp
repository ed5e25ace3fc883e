// String routines of the run-time library, with Delphi's behaviour: 1-based positions,
// UpperCase/LowerCase/CompareText fold only A..Z (the Ansi* ones fold every letter),
// Trim removes every character up to the blank.
#include "engine/script/natives.h"
#include "engine/script/number_text.h"
#include "engine/script/variant_rules.h"
#include "engine/script/word_replace.h"

namespace script {

namespace {

// Shifts only ASCII a..z by 32, so letters such as 'é' stay unchanged; UpperCase, CompareText and
// SameText rely on this.
QString MaiusculasAZ(const QString& t)
{
    QString r = t;
    for (QChar& c : r)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return r;
}

// The mirror of MaiusculasAZ: only ASCII A..Z are lowered.
QString MinusculasAZ(const QString& t)
{
    QString r = t;
    for (QChar& c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return r;
}

// QString::compare may return any magnitude, so the result is reduced to -1, 0 or 1.
int Sinal(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Reads one bit of the set's first word. A set value with no aggregate counts as empty, so every
// flag reads as false.
bool Flag(const Value& conjunto, int bit)
{
    return conjunto.agg && (conjunto.agg->bits[0] >> bit) & 1;
}

// ---- Format ------------------------------------------------------------------------------

[[noreturn]] void ErroFormato(const QString& formato)
{
    // The message quotes only the offending specifier, not the whole format.
    throw ScriptError(QStringLiteral("Formato '%1' inválido ou incompatível com o argumento").arg(formato));
}

// The width is checked against the text limit before any padding is built, so '%999999999d' is
// refused before allocation. A width at or below the text length returns the text unchanged and
// never truncates it.
QString Preencher(const QString& t, int largura, bool esquerda)
{
    VerificarTamanhoTexto(largura);
    if (largura <= t.size())
        return t;
    const QString brancos(largura - t.size(), QLatin1Char(' '));
    return esquerda ? t + brancos : brancos + t;
}

// Inserts thousands separators into the integer digits only, keeping any leading minus and the
// decimal part. With '.' for thousands, '-1234567,89' has n = 7 digits and separators go before k
// = 1 and k = 4, giving '-1.234.567,89'.
QString Agrupado(const QString& numero, const RegionalSettings& r)
{
    // numero: "-1234,56" with the regional decimal separator; groups the integer digits.
    qsizetype inicio = numero.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype fim = numero.indexOf(r.DecimalSeparator);
    if (fim < 0)
        fim = numero.size();
    QString saida = numero.left(inicio);
    const qsizetype n = fim - inicio;
    for (qsizetype k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0)
            saida += r.ThousandSeparator;
        saida += numero[inicio + k];
    }
    saida += numero.mid(fim);
    return saida;
}

// A precision outside 1..18 becomes 15. The mantissa keeps that many significant digits with the
// regional separator, and the exponent is signed and padded to three digits: 1234.5 with precision
// 5 gives '1,2345E+003' where the separator is a comma.
QString Cientifico(double v, int precisao, const RegionalSettings& r)
{
    if (precisao < 1 || precisao > 18)
        precisao = 15;
    QString t = QString::number(v, 'E', precisao - 1);   // "1.23450000000000E+03"
    const qsizetype e = t.indexOf(QLatin1Char('E'));
    QString mantissa = t.left(e);
    mantissa.replace(QLatin1Char('.'), r.DecimalSeparator);
    const int expoente = t.mid(e + 1).toInt();
    return mantissa + QLatin1Char('E') + (expoente < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1").arg(std::abs(expoente), 3, 10, QLatin1Char('0'));
}

// Walks the format once and copies literal text. Each specifier, written as
// %[index:][-][width][.precision]type, takes the next argument from the open array, and a missing
// array acts as an empty one.
Value FnFormat(Runtime& rt, Value* a, int)
{
    const QString& f = a[0].s;
    const std::vector<Value> vazio;
    const std::vector<Value>& args = a[1].agg ? a[1].agg->items : vazio;
    const RegionalSettings& r = rt.regional;
    QString saida;
    // Index of the next argument to consume. An 'n:' prefix resets it, so the specifiers after it
    // continue from that position.
    size_t proximo = 0;
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        if (c != QLatin1Char('%')) {
            saida += c;
            ++i;
            continue;
        }
        const qsizetype inicio = i;
        ++i;
        // '%%' emits a single percent sign and consumes no argument.
        if (i < f.size() && f[i] == QLatin1Char('%')) {
            saida += QLatin1Char('%');
            ++i;
            continue;
        }
        // Reads either '*', which takes the value from the next argument and requires that
        // argument to be an integer, or a run of digits. It returns whether anything was read, and
        // 'destino' is 0 when nothing was read.
        auto numero = [&](int& destino) -> bool {
            if (i < f.size() && f[i] == QLatin1Char('*')) {
                if (proximo >= args.size() || args[proximo].k != VK::Int)
                    ErroFormato(f.mid(inicio, i - inicio + 1));
                destino = int(args[proximo++].i);
                ++i;
                return true;
            }
            bool algum = false;
            destino = 0;
            while (i < f.size() && f[i].isDigit()) {
                destino = destino * 10 + f[i].digitValue();
                ++i;
                algum = true;
            }
            return algum;
        };
        int n = -1;
        int largura = -1, precisao = -1;
        bool esquerda = false;
        // A leading number followed by ':' is an argument index ('%1:s'); otherwise it is the
        // width ('%10s').
        if (numero(n)) {
            if (i < f.size() && f[i] == QLatin1Char(':')) {
                proximo = size_t(n);
                ++i;
            } else {
                largura = n;
            }
        }
        // When no width was read yet, an optional '-' asks for left alignment and may be followed
        // by the width, as in '%-8s'.
        if (largura < 0) {
            if (i < f.size() && f[i] == QLatin1Char('-')) {
                esquerda = true;
                ++i;
            }
            int w = 0;
            if (numero(w))
                largura = w;
        }
        // A '.' with no digits after it sets the precision to 0.
        if (i < f.size() && f[i] == QLatin1Char('.')) {
            ++i;
            int p = 0;
            numero(p);
            precisao = p;
        }
        // A format that ends in the middle of a specifier raises with the incomplete tail.
        if (i >= f.size())
            ErroFormato(f.mid(inicio));
        // The type letter is case-insensitive, so '%D' behaves as '%d'.
        const QChar tipo = f[i].toLower();
        ++i;
        const QString especificador = f.mid(inicio, i - inicio);
        // Running out of arguments raises an error rather than printing an empty field.
        if (proximo >= args.size())
            ErroFormato(especificador);
        const Value& v = args[proximo++];
        QString texto;
        switch (tipo.unicode()) {
        case u'd':
        case u'u': {
            if (v.k != VK::Int)
                ErroFormato(especificador);
            qint64 x = v.i;
            // %u reinterprets a negative value as unsigned 32-bit: -1 prints as 4294967295.
            if (tipo == QLatin1Char('u') && x < 0)
                x = qint64(quint32(x));
            // The magnitude's digits are zero-padded to the precision before the sign is restored:
            // '%.5d' of -42 gives '-00042'.
            texto = QString::number(std::abs(x));
            VerificarTamanhoTexto(precisao);
            if (precisao > texto.size())
                texto = QString(precisao - texto.size(), QLatin1Char('0')) + texto;
            if (x < 0)
                texto.prepend(QLatin1Char('-'));
            break;
        }
        case u'x':
            if (v.k != VK::Int)
                ErroFormato(especificador);
            // Negative values print as their 64-bit two's complement: -1 gives 'FFFFFFFFFFFFFFFF'.
            texto = QString::number(quint64(v.i), 16).toUpper();
            VerificarTamanhoTexto(precisao);
            if (precisao > texto.size())
                texto = QString(precisao - texto.size(), QLatin1Char('0')) + texto;
            break;
        case u'f':
        case u'n':
        case u'e':
        case u'g': {
            if (v.k != VK::Float && v.k != VK::Int && v.k != VK::Date)
                ErroFormato(especificador);
            // Integers are widened to double, and a Date is formatted as its serial number.
            const double x = v.k == VK::Int ? double(v.i) : v.d;
            if (tipo == QLatin1Char('e'))
                texto = Cientifico(x, precisao, r);
            else if (tipo == QLatin1Char('g'))
                texto = FloatParaTexto(x, r);
            else
                texto = FixarDecimais(x, precisao < 0 ? 2 : precisao, r.DecimalSeparator);
            // %n is fixed-point text regrouped by Agrupado: 1234567.891 gives '1.234.567,89' with
            // '.' for thousands and ',' for decimals.
            if (tipo == QLatin1Char('n'))
                texto = Agrupado(texto, r);
            break;
        }
        case u's':
            // Any scalar is turned into text by VarToStr. A precision truncates the text: '%.3s'
            // of 'abcdef' gives 'abc'.
            if (v.k == VK::Array || v.k == VK::Record || v.k == VK::Set)
                ErroFormato(especificador);
            texto = VarToStr(v, r);
            if (precisao >= 0 && precisao < texto.size())
                texto.truncate(precisao);
            break;
        default: ErroFormato(especificador);
        }
        // Width padding is the last step, applied to the finished text of every type.
        saida += Preencher(texto, largura, esquerda);
    }
    return Value::string(saida);
}

}   // namespace

void RegistrarRotinasTexto(std::vector<DeclaracaoNativa>& d)
{
    // Converts to a 1-based position, and indexOf's -1 becomes 0. An empty Substr returns 0, not
    // 1.
    d.push_back({"function Pos(const Substr, S: string): Integer;", [](Runtime&, Value* a, int) {
                     return Value::integer(a[0].s.isEmpty() ? 0 : a[1].s.indexOf(a[0].s) + 1);
                 }});
    d.push_back({"function PosEx(const SubStr, S: string; Offset: Integer): Integer;", [](Runtime&, Value* a, int) {
                     // An Offset outside 1..Length(S) returns 0 without searching.
                     if (a[0].s.isEmpty() || a[2].i < 1 || a[2].i > a[1].s.size())
                         return Value::integer(0);
                     return Value::integer(a[1].s.indexOf(a[0].s, qsizetype(a[2].i - 1)) + 1);
                 }});
    d.push_back({"function UpperCase(const S: string): string;",
                 [](Runtime&, Value* a, int) { return Value::string(MaiusculasAZ(a[0].s)); }});
    d.push_back({"function LowerCase(const S: string): string;",
                 [](Runtime&, Value* a, int) { return Value::string(MinusculasAZ(a[0].s)); }});
    d.push_back({"function AnsiUpperCase(const S: string): string;",
                 [](Runtime&, Value* a, int) { return Value::string(a[0].s.toUpper()); }});
    d.push_back({"function AnsiLowerCase(const S: string): string;",
                 [](Runtime&, Value* a, int) { return Value::string(a[0].s.toLower()); }});
    // When nothing needs trimming, the original string is returned as is instead of being rebuilt
    // through mid.
    d.push_back({"function Trim(const S: string): string;", [](Runtime&, Value* a, int) {
                     const QString& s = a[0].s;
                     qsizetype i = 0, f = s.size();
                     while (i < f && s[i].unicode() <= u' ')
                         ++i;
                     while (f > i && s[f - 1].unicode() <= u' ')
                         --f;
                     return Value::string(i == 0 && f == s.size() ? s : s.mid(i, f - i));
                 }});
    d.push_back({"function TrimLeft(const S: string): string;", [](Runtime&, Value* a, int) {
                     const QString& s = a[0].s;
                     qsizetype i = 0;
                     while (i < s.size() && s[i].unicode() <= u' ')
                         ++i;
                     return Value::string(s.mid(i));
                 }});
    d.push_back({"function TrimRight(const S: string): string;", [](Runtime&, Value* a, int) {
                     const QString& s = a[0].s;
                     qsizetype f = s.size();
                     while (f > 0 && s[f - 1].unicode() <= u' ')
                         --f;
                     return Value::string(s.left(f));
                 }});
    // An index outside 1..Length or a non-positive count changes nothing, and the count is clipped
    // to the end: Delete on 'abcdef' at 3 for 10 leaves 'ab'. A shared string is first charged to
    // the memory budget, because remove will detach it into a copy.
    d.push_back({"procedure Delete(var S: string; Index, Count: Integer);", [](Runtime& rt, Value* a, int) {
                     QString& s = a[0].ref->s;
                     const qint64 i = a[1].i, n = a[2].i;
                     if (i >= 1 && i <= s.size() && n > 0) {
                         if (!s.isDetached())
                             rt.reservarMemoria(BytesTexto(s.size()));
                         s.remove(qsizetype(i - 1), qsizetype(std::min<qint64>(n, s.size() - i + 1)));
                     }
                     return Value();
                 }});
    d.push_back({"procedure Insert(const Source: string; var S: string; Index: Integer);", [](Runtime& rt, Value* a, int) {
                     QString& s = a[1].ref->s;
                     // The new size is charged before the insert. The index is clamped to
                     // 1..Length+1, so inserting 'x' into 'ab' at 0 gives 'xab' and at 99 gives
                     // 'abx'.
                     rt.crescerTexto(s, qint64(s.size()) + a[0].s.size());
                     qint64 i = a[2].i;
                     if (i < 1)
                         i = 1;
                     if (i > s.size() + 1)
                         i = s.size() + 1;
                     s.insert(qsizetype(i - 1), a[0].s);
                     return Value();
                 }});
    d.push_back({"function StringOfChar(Ch: Char; Count: Integer): string;", [](Runtime& rt, Value* a, int) {
                     // The count is checked against the text limit before the string is allocated,
                     // and a count of 0 or less gives an empty string.
                     rt.verificarTexto(a[1].i);
                     return Value::string(a[1].i > 0 ? QString(qsizetype(a[1].i), QChar(char16_t(a[0].i))) : QString());
                 }});
    d.push_back({"function StringReplace(const S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string;",
                 [](Runtime&, Value* a, int) {
                     // Bit 0 and bit 1 of the set, its first two members in declaration order, are
                     // passed as the two flags of SubstituirTexto.
                     return Value::string(SubstituirTexto(a[0].s, a[1].s, a[2].s, Flag(a[3], 0), Flag(a[3], 1)));
                 }});
    d.push_back({"function AnsiReplaceStr(const AText, AFromText, AToText: string): string;", [](Runtime&, Value* a, int) {
                     return Value::string(SubstituirTexto(a[0].s, a[1].s, a[2].s, true, false));
                 }});
    d.push_back({"function AnsiReplaceText(const AText, AFromText, AToText: string): string;", [](Runtime&, Value* a, int) {
                     return Value::string(SubstituirTexto(a[0].s, a[1].s, a[2].s, true, true));
                 }});
    d.push_back({"function CompareStr(const S1, S2: string): Integer;", [](Runtime&, Value* a, int) {
                     return Value::integer(Sinal(QString::compare(a[0].s, a[1].s, Qt::CaseSensitive)));
                 }});
    d.push_back({"function CompareText(const S1, S2: string): Integer;", [](Runtime&, Value* a, int) {
                     // Only ASCII letters are folded, and the result then compares UTF-16 code
                     // units, so 'é' and 'É' differ here but not in AnsiCompareText.
                     return Value::integer(Sinal(QString::compare(MaiusculasAZ(a[0].s), MaiusculasAZ(a[1].s))));
                 }});
    d.push_back({"function SameText(const S1, S2: string): Boolean;", [](Runtime&, Value* a, int) {
                     return Value::boolean(MaiusculasAZ(a[0].s) == MaiusculasAZ(a[1].s));
                 }});
    d.push_back({"function AnsiCompareText(const S1, S2: string): Integer;", [](Runtime&, Value* a, int) {
                     return Value::integer(Sinal(QString::compare(a[0].s, a[1].s, Qt::CaseInsensitive)));
                 }});
    d.push_back({"function AnsiSameText(const S1, S2: string): Boolean;", [](Runtime&, Value* a, int) {
                     return Value::boolean(QString::compare(a[0].s, a[1].s, Qt::CaseInsensitive) == 0);
                 }});
    d.push_back({"function LeftStr(const AText: string; const ACount: Integer): string;", [](Runtime&, Value* a, int) {
                     // The count is clamped to the text length, and a count of 0 or less gives an
                     // empty string; RightStr below follows the same rules.
                     return Value::string(a[1].i <= 0 ? QString() : a[0].s.left(qsizetype(std::min<qint64>(a[1].i, a[0].s.size()))));
                 }});
    d.push_back({"function RightStr(const AText: string; const ACount: Integer): string;", [](Runtime&, Value* a, int) {
                     return Value::string(a[1].i <= 0 ? QString() : a[0].s.right(qsizetype(std::min<qint64>(a[1].i, a[0].s.size()))));
                 }});
    d.push_back({"function MidStr(const AText: string; const AStart, ACount: Integer): string;", [](Runtime&, Value* a, int) {
                     const QString& s = a[0].s;
                     // A start below 1 counts as 1 and the count is clipped to the end:
                     // MidStr('abcdef', 0, 2) gives 'ab'.
                     qint64 i = std::max<qint64>(1, a[1].i);
                     if (a[2].i <= 0 || i > s.size())
                         return Value::string(QString());
                     return Value::string(s.mid(qsizetype(i - 1), qsizetype(std::min<qint64>(a[2].i, s.size() - i + 1))));
                 }});
    d.push_back({"function ReverseString(const AText: string): string;", [](Runtime&, Value* a, int) {
                     QString r = a[0].s;
                     // Reverses one UTF-16 code unit at a time.
                     std::reverse(r.begin(), r.end());
                     return Value::string(r);
                 }});
    d.push_back({"function DupeString(const AText: string; ACount: Integer): string;", [](Runtime& rt, Value* a, int) {
                     if (a[1].i <= 0)
                         return Value::string(QString());
                     // The total length is computed by TamanhoRepetido and checked before repeated
                     // allocates the result.
                     rt.verificarTexto(TamanhoRepetido(a[0].s.size(), a[1].i));
                     return Value::string(a[0].s.repeated(qsizetype(a[1].i)));
                 }});
    d.push_back({"function UpCase(Ch: Char): Char;", [](Runtime&, Value* a, int) {
                     const qint64 c = a[0].i;
                     // Only ASCII a..z are raised; every other code is returned unchanged.
                     return Value::character(char16_t(c >= 'a' && c <= 'z' ? c - 32 : c));
                 }});
    d.push_back({"function IntToHex(Value: Int64; Digits: Integer): string;", [](Runtime& rt, Value* a, int) {
                     // Digits only pads with zeros and never truncates: IntToHex(255, 4) gives
                     // '00FF'. Negative values show their 64-bit two's complement.
                     rt.verificarTexto(a[1].i);
                     QString t = QString::number(quint64(a[0].i), 16).toUpper();
                     if (a[1].i > t.size())
                         t = QString(qsizetype(a[1].i - t.size()), QLatin1Char('0')) + t;
                     return Value::string(t);
                 }});
    d.push_back({"function LastDelimiter(const Delimiters, S: string): Integer;", [](Runtime&, Value* a, int) {
                     const QString& delimitadores = a[0].s;
                     const QString& s = a[1].s;
                     if (delimitadores.isEmpty())
                         return Value::integer(0);
                     // With a single delimiter, one lastIndexOf does the search, and its -1
                     // becomes 0.
                     if (delimitadores.size() == 1)
                         return Value::integer(s.lastIndexOf(delimitadores[0]) + 1);
                     // One look per character of S, however many delimiters there are.
                     std::vector<bool> delimitador(65536, false);
                     for (QChar c : delimitadores)
                         delimitador[c.unicode()] = true;
                     // Scans from the end and returns the 1-based position of the last character
                     // whose flag is set in the table.
                     for (qsizetype k = s.size() - 1; k >= 0; --k)
                         if (delimitador[s[k].unicode()])
                             return Value::integer(k + 1);
                     return Value::integer(0);
                 }});
    d.push_back({"function ContainsStr(const AText, ASubText: string): Boolean;",
                 [](Runtime&, Value* a, int) { return Value::boolean(a[0].s.contains(a[1].s)); }});
    d.push_back({"function ContainsText(const AText, ASubText: string): Boolean;", [](Runtime&, Value* a, int) {
                     return Value::boolean(a[0].s.contains(a[1].s, Qt::CaseInsensitive));
                 }});
    d.push_back({"function StartsStr(const ASubText, AText: string): Boolean;",
                 [](Runtime&, Value* a, int) { return Value::boolean(a[1].s.startsWith(a[0].s)); }});
    d.push_back({"function StartsText(const ASubText, AText: string): Boolean;", [](Runtime&, Value* a, int) {
                     return Value::boolean(a[1].s.startsWith(a[0].s, Qt::CaseInsensitive));
                 }});
    d.push_back({"function EndsStr(const ASubText, AText: string): Boolean;",
                 [](Runtime&, Value* a, int) { return Value::boolean(a[1].s.endsWith(a[0].s)); }});
    d.push_back({"function EndsText(const ASubText, AText: string): Boolean;", [](Runtime&, Value* a, int) {
                     return Value::boolean(a[1].s.endsWith(a[0].s, Qt::CaseInsensitive));
                 }});
    // Registered as a named function because it is too long for a lambda; its second argument
    // arrives as an aggregate holding the open array.
    d.push_back({"function Format(const Format: string; const Args: array of const): string;", FnFormat});
}

// Always throws. It is shared by the date and number routines, and the message reads like "'abc'
// não é um valor inteiro válido".
void ErroConversaoTexto(const QString& texto, const char* oque)
{
    throw ScriptError(QStringLiteral("'%1' não é %2").arg(texto, QString::fromUtf8(oque)));
}

}   // namespace script
