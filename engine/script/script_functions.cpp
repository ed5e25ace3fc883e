// The twelve functions of the program and the nine standard functions it registers, each
// declared by the text the editors show.
#include "engine/script/script_functions.h"

#include "common/text/datetime_format.h"
#include "common/text/general_routines.h"
#include "common/text/whole_word.h"
#include "engine/script/natives.h"
#include "engine/script/variant_rules.h"
#include "engine/script/word_replace.h"

#include <QDateTime>
#include <cmath>

namespace script {

namespace {

// Reads bit `bit` of the first 64-bit word of the set, so only members 0..63 are seen here. A set
// value without an aggregate counts as empty.
bool Flag(const Value& conjunto, int bit)
{
    return conjunto.agg && (conjunto.agg->bits[0] >> bit) & 1;
}

// Gives vezes whole copies of the text, and the runtime checks the total size before any memory is
// taken. A zero or negative count, or an empty text, gives an empty result. Example: fRPad('ab',
// 5, 'xy') asks for 3 copies, checks 6 characters and gives 'abxyxyxy'.
QString Repetir(Runtime& rt, const QString& texto, qint64 vezes)
{
    if (vezes <= 0 || texto.isEmpty())
        return QString();
    rt.verificarTexto(TamanhoRepetido(texto.size(), vezes));
    return texto.repeated(qsizetype(vezes));
}

// The digits 0..9 of the text (digitos), or all its other characters, in one pass.
QString SoDigitos(const QString& texto, bool digitos)
{
    // Allocated at the input's full size, the most the result can keep, and written through raw
    // pointers; truncate then cuts it to what was written.
    QString r(texto.size(), Qt::Uninitialized);
    char16_t* const inicio = reinterpret_cast<char16_t*>(r.data());
    char16_t* saida = inicio;
    const char16_t* c = reinterpret_cast<const char16_t*>(texto.constData());
    for (const char16_t* const fim = c + texto.size(); c != fim; ++c)
        if ((*c >= u'0' && *c <= u'9') == digitos)
            *saida++ = *c;
    r.truncate(saida - inicio);
    if (r.size() < r.capacity() / 2)
        r.squeeze();   // a few digits of a long text keep no more than they need
    return r;
}

// The current local time as a TDateTime number, through DataHoraDeQt.
double Agora()
{
    return DataHoraDeQt(QDateTime::currentDateTime());
}

// Each entry pairs a declaration with a native that takes the runtime and the argument array. The
// indexes in a[] follow the order of the declaration's parameters.
const DeclaracaoNativa kProprias[] = {
    {"function fStrZeroStr(_AText: String; _AQuant: Integer): String;",
     [](Runtime& rt, Value* a, int) {
         const QString& t = a[0].s;
         // The requested width is checked as a text size even when no zeros are added. Example:
         // 'ab' with 5 gives '000ab'; with 1 it gives 'ab' unchanged.
         rt.verificarTexto(a[1].i);
         if (a[1].i <= t.size())
             return Value::string(t);
         return Value::string(QString(qsizetype(a[1].i - t.size()), QLatin1Char('0')) + t);
     }},
    {"function fGetValueField(_AFieldName: String; _AIdCurrentConnect: Integer):Variant;",
     [](Runtime&, Value* a, int) { return ValorCampoDoObjeto(a[0].s, a[1].i); }},
    {"function fOnlyNumber(_AValue: String): String;",
     [](Runtime&, Value* a, int) { return Value::string(SoDigitos(a[0].s, true)); }},
    {"function fOnlyCharacter(_AValue: String): String;",
     [](Runtime&, Value* a, int) { return Value::string(SoDigitos(a[0].s, false)); }},
    {"function fFormatDateTime(_AFormat: String; _ADateTime: TDateTime): String;",
     [](Runtime& rt, Value* a, int) { return Value::string(FormatarDataHora(a[0].s, a[1].d, rt.regional)); }},
    {"function fReplaceWords(const _AText, _ASearchText, _AReplaceText: String; _AReplaceFlags: TReplaceFlags):String;",
     [](Runtime& rt, Value* a, int) {
         // Every whole word replaced is also an occurrence: their count bounds the result.
         if (a[2].s.size() > a[1].s.size() && !a[1].s.isEmpty()) {
             // The count ignores letter case whatever the flags say, so it is at least the number
             // of whole words either mode can replace.
             const qint64 ocorrencias = a[0].s.count(a[1].s, Qt::CaseInsensitive);
             const qint64 acrescimo = TamanhoRepetido(a[2].s.size() - a[1].s.size(), ocorrencias);
             // An overflowed product is passed on as the maximum, so it is never added to.
             // Otherwise the check gets the original size plus the growth. Example: a text of 10
             // with 2 occurrences of 'a' replaced by 'abc' is checked as 14.
             rt.verificarTexto(acrescimo == std::numeric_limits<qint64>::max() ? acrescimo : a[0].s.size() + acrescimo);
         }
         // Bit 0 of the TReplaceFlags set maps to rfReplaceAll and bit 1 maps to rfIgnoreCase.
         TReplaceFlags opcoes;
         if (Flag(a[3], 0))
             opcoes |= rfReplaceAll;
         if (Flag(a[3], 1))
             opcoes |= rfIgnoreCase;
         return Value::string(::SubstituirPalavra(a[0].s, a[1].s, a[2].s, opcoes));
     }},
    {"procedure fRaiseException(_AMensage: String);",
     [](Runtime&, Value* a, int) -> Value { throw ScriptError(a[0].s); }},
    {"function fStringReplace(const _AText, _AOldPattern, _ANewPattern: String; _AFlags: TReplaceFlags): String;",
     [](Runtime&, Value* a, int) {
         // The same two bits go to SubstituirTexto as the replace-all and ignore-case booleans.
         return Value::string(SubstituirTexto(a[0].s, a[1].s, a[2].s, Flag(a[3], 0), Flag(a[3], 1)));
     }},
    {"function fiif(_ACondicao: boolean; _ARetorno_True, _ARetorno_False: Variant):Variant;",
     [](Runtime&, Value* a, int) { return a[0].i ? a[1] : a[2]; }},
    {"function fRPad(const _AText: String; _APad: Integer; _ACaractere: String): String;",
     [](Runtime& rt, Value* a, int) { return Value::string(a[0].s + Repetir(rt, a[2].s, a[1].i - a[0].s.size())); }},
    {"function fLPad(const _AText: String; _APad: Integer; _ACaractere: String): String;",
     [](Runtime& rt, Value* a, int) { return Value::string(Repetir(rt, a[2].s, a[1].i - a[0].s.size()) + a[0].s); }},
    {"function fGetCompareValue(const _ASQL, _AFieldCompare: String; _AValueCompare: Variant; _ASourceTarget: "
     "TTypeConnection; _AIdCurrentConnect: Integer):Boolean;",
     [](Runtime& rt, Value* a, int) {
         // a[3] is the TTypeConnection value as an integer. It goes with the connection id and the
         // run's regional settings to the running object.
         return Value::boolean(CompararValorNoObjeto(a[0].s, a[1].s, a[2], a[3].i, a[4].i, rt.regional));
     }},
};

// Where a text or date format is involved, these functions read the run's regional settings.
const DeclaracaoNativa kPadrao[] = {
    {"function VarToStr(const V: Variant): String;",
     [](Runtime& rt, Value* a, int) { return Value::string(VarToStr(a[0], rt.regional)); }},
    {"function DayOfWeek(const DateTime: TDateTime): Word;",
     [](Runtime&, Value* a, int) { return Value::integer(DiaDaSemana(a[0].d)); }},
    {"function Date: TDateTime;", [](Runtime&, Value*, int) { return Value::floating(std::trunc(Agora())); }},
    {"function Time: TDateTime;",
     [](Runtime&, Value*, int) {
         // One clock reading gives both parts, so the fraction belongs to the same instant.
         // Example: 45000.75 gives 0.75.
         const double agora = Agora();
         return Value::floating(agora - std::trunc(agora));
     }},
    {"function Now: TDateTime;", [](Runtime&, Value*, int) { return Value::floating(Agora()); }},
    {"function DateToStr(D: TDateTime): String;",
     [](Runtime& rt, Value* a, int) { return Value::string(DataParaTexto(a[0].d, rt.regional)); }},
    {"function StrToDate(const s: String): TDateTime;",
     [](Runtime& rt, Value* a, int) {
         // LerData gives an empty optional for a text it cannot read under the run's regional
         // settings.
         const auto v = LerData(a[0].s, rt.regional);
         if (!v)
             ErroConversaoTexto(a[0].s, "uma data válida");
         return Value::floating(*v);
     }},
    {"function AnsiPos(const Substr, S: string): Integer;",
     [](Runtime&, Value* a, int) { return Value::integer(a[0].s.isEmpty() ? 0 : a[1].s.indexOf(a[0].s) + 1); }},
    {"function QuotedStr(const S: string): string;",
     [](Runtime& rt, Value* a, int) {
         // Each inner quote is doubled and the text is wrapped in quotes. Example: it's, with 4
         // characters and one quote, becomes 'it''s', which is 7 characters.
         const QString& s = a[0].s;
         // Its size is known before it is made: a result past the limits is never made.
         rt.verificarTexto(qint64(s.size()) + s.count(QLatin1Char('\'')) + 2);
         return Value::string(TextoEntreAspas(s));
     }},
};

}   // namespace

// Appends the twelve program functions and then the nine standard ones, the order
// DeclaracoesFuncoesScript lists. Entries already in destino are kept.
void RegistrarFuncoesScript(std::vector<DeclaracaoNativa>& destino)
{
    for (const DeclaracaoNativa& d : kProprias)
        destino.push_back(d);
    for (const DeclaracaoNativa& d : kPadrao)
        destino.push_back(d);
}

// The same declaration texts, decoded from UTF-8, in the order they are registered.
QStringList DeclaracoesFuncoesScript()
{
    QStringList lista;
    for (const DeclaracaoNativa& d : kProprias)
        lista << QString::fromUtf8(d.declaracao);
    for (const DeclaracaoNativa& d : kPadrao)
        lista << QString::fromUtf8(d.declaracao);
    return lista;
}

}   // namespace script
