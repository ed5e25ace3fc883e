// Date and time routines of the run-time library, on the shared regional settings and
// date/time formatter.
#include "common/text/datetime_format.h"
#include "engine/script/natives.h"

#include <QDate>
#include <cmath>

namespace script {

namespace {

// Returns the parsed value, or calls ErroConversaoTexto, which always throws. The dereference
// below is therefore reached only when the parse succeeded, and the message quotes the text and
// the 'oque' description.
double LerComo(const QString& s, std::optional<double> v, const char* oque)
{
    if (!v)
        ErroConversaoTexto(s, oque);
    return *v;
}

// Decodes both the date and the time halves on every call and returns one part by index: 0 year, 1
// month, 2 day, 3 hour, 4 minute, 5 second, 6 millisecond. The callers below pass only the
// constants 0 to 5, so the index always stays inside the array.
int Parte(double v, int qual)
{
    int a, m, d, h, n, s, z;
    DecodificarData(v, a, m, d);
    DecodificarHora(v, h, n, s, z);
    const int partes[] = {a, m, d, h, n, s, z};
    return partes[qual];
}

}   // namespace

// Appends each routine as a Delphi-style heading paired with a native body. Arguments arrive in
// 'a' in heading order: dates and floats in d, integers in i, strings in s, and var/out parameters
// through ref, which points at the caller's variable.
void RegistrarRotinasData(std::vector<DeclaracaoNativa>& d)
{
    d.push_back({"function TimeToStr(Time: TDateTime): string;",
                 [](Runtime& rt, Value* a, int) { return Value::string(HoraParaTexto(a[0].d, rt.regional)); }});
    d.push_back({"function DateTimeToStr(DateTime: TDateTime): string;",
                 [](Runtime& rt, Value* a, int) { return Value::string(DataHoraParaTexto(a[0].d, rt.regional)); }});
    d.push_back({"function StrToTime(const S: string): TDateTime;", [](Runtime& rt, Value* a, int) {
                     // Parsing follows the runtime's regional settings; text that cannot be read
                     // raises the conversion error rather than returning a value.
                     return Value::floating(LerComo(a[0].s, LerHora(a[0].s, rt.regional), "uma hora válida"));
                 }});
    d.push_back({"function StrToDateTime(const S: string): TDateTime;", [](Runtime& rt, Value* a, int) {
                     return Value::floating(LerComo(a[0].s, LerDataHora(a[0].s, rt.regional), "uma data e hora válida"));
                 }});
    d.push_back({"function StrToDateDef(const S: string; const Default: TDateTime): TDateTime;", [](Runtime& rt, Value* a, int) {
                     // The Def variants never raise on bad text: an unreadable string yields the
                     // Default argument unchanged.
                     return Value::floating(LerData(a[0].s, rt.regional).value_or(a[1].d));
                 }});
    d.push_back({"function StrToDateTimeDef(const S: string; const Default: TDateTime): TDateTime;",
                 [](Runtime& rt, Value* a, int) { return Value::floating(LerDataHora(a[0].s, rt.regional).value_or(a[1].d)); }});
    d.push_back({"function TryStrToDate(const S: string; out Value: TDateTime): Boolean;", [](Runtime& rt, Value* a, int) {
                     const auto v = LerData(a[0].s, rt.regional);
                     // The out variable is written only on success, so after a failed parse it
                     // keeps whatever value it held before the call.
                     if (v)
                         a[1].ref->d = *v;
                     return Value::boolean(v.has_value());
                 }});
    d.push_back({"function FormatDateTime(const Format: string; DateTime: TDateTime): string;", [](Runtime& rt, Value* a, int) {
                     return Value::string(FormatarDataHora(a[0].s, a[1].d, rt.regional));
                 }});
    d.push_back({"function EncodeDate(Year, Month, Day: Word): TDateTime;", [](Runtime&, Value* a, int) {
                     const auto v = CodificarData(int(a[0].i), int(a[1].i), int(a[2].i));
                     // The message lists the arguments as day/month/year, the reverse of their
                     // order in the call.
                     if (!v)
                         throw ScriptError(QStringLiteral("Data inválida: %1/%2/%3").arg(a[2].i).arg(a[1].i).arg(a[0].i));
                     return Value::floating(*v);
                 }});
    d.push_back({"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;", [](Runtime&, Value* a, int) {
                     const auto v = CodificarHora(int(a[0].i), int(a[1].i), int(a[2].i), int(a[3].i));
                     if (!v)
                         throw ScriptError(QStringLiteral("Hora inválida: %1:%2:%3").arg(a[0].i).arg(a[1].i).arg(a[2].i));
                     return Value::floating(*v);
                 }});
    // Each part is stored into the caller's variable through ref; the procedure itself returns an
    // empty Value.
    d.push_back({"procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);", [](Runtime&, Value* a, int) {
                     int ano, mes, dia;
                     DecodificarData(a[0].d, ano, mes, dia);
                     a[1].ref->i = ano;
                     a[2].ref->i = mes;
                     a[3].ref->i = dia;
                     return Value();
                 }});
    d.push_back({"procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);", [](Runtime&, Value* a, int) {
                     int h, n, s, z;
                     DecodificarHora(a[0].d, h, n, s, z);
                     a[1].ref->i = h;
                     a[2].ref->i = n;
                     a[3].ref->i = s;
                     a[4].ref->i = z;
                     return Value();
                 }});
    d.push_back({"function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer): TDateTime;", [](Runtime&, Value* a, int) {
                     int ano, mes, dia;
                     DecodificarData(a[0].d, ano, mes, dia);
                     // Month arithmetic starts from day 1 so that addMonths never meets a day the
                     // target month lacks. The original day is then clamped to the new month's
                     // length, e.g. 31 January plus 1 month gives 1 February, and the day is
                     // clamped to 28 or 29.
                     const QDate nova = QDate(ano, mes, 1).addMonths(int(a[1].i));
                     const int ultimo = nova.daysInMonth();
                     const auto data = CodificarData(nova.year(), nova.month(), std::min(dia, ultimo));
                     if (!data)
                         throw ScriptError(QStringLiteral("Data fora do intervalo"));
                     // The time of day is kept as a positive fraction. For dates before day 0 the
                     // whole part is negative, so the time is subtracted: a source of -1.25 gives
                     // hora 0.25, and a new date of -31 becomes -31.25.
                     const double hora = std::fabs(a[0].d - std::trunc(a[0].d));
                     return Value::floating(*data >= 0 ? *data + hora : *data - hora);
                 }});
    d.push_back({"function IsLeapYear(Year: Word): Boolean;",
                 [](Runtime&, Value* a, int) { return Value::boolean(QDate::isLeapYear(int(a[0].i))); }});
    // The second argument of Parte picks the part: 0 year through 5 second.
    d.push_back({"function YearOf(const AValue: TDateTime): Word;", [](Runtime&, Value* a, int) { return Value::integer(Parte(a[0].d, 0)); }});
    d.push_back({"function MonthOf(const AValue: TDateTime): Word;", [](Runtime&, Value* a, int) { return Value::integer(Parte(a[0].d, 1)); }});
    d.push_back({"function DayOf(const AValue: TDateTime): Word;", [](Runtime&, Value* a, int) { return Value::integer(Parte(a[0].d, 2)); }});
    d.push_back({"function HourOf(const AValue: TDateTime): Word;", [](Runtime&, Value* a, int) { return Value::integer(Parte(a[0].d, 3)); }});
    d.push_back({"function MinuteOf(const AValue: TDateTime): Word;", [](Runtime&, Value* a, int) { return Value::integer(Parte(a[0].d, 4)); }});
    d.push_back({"function SecondOf(const AValue: TDateTime): Word;", [](Runtime&, Value* a, int) { return Value::integer(Parte(a[0].d, 5)); }});
    // Adds whole days to the serial number, so the time of day carries over unchanged.
    d.push_back({"function IncDay(const AValue: TDateTime; const ANumberOfDays: Integer): TDateTime;",
                 [](Runtime&, Value* a, int) { return Value::floating(a[0].d + double(a[1].i)); }});
    d.push_back({"function DaysBetween(const ANow, AThen: TDateTime): Integer;", [](Runtime&, Value* a, int) {
                     // Counts whole days of the absolute difference. The 1e-9 absorbs subtraction
                     // error, so a difference computed as 2.9999999999 still counts as 3 days
                     // instead of truncating to 2.
                     return Value::integer(qint64(std::trunc(std::fabs(a[0].d - a[1].d) + 1e-9)));
                 }});
    d.push_back({"function DaysInMonth(const AValue: TDateTime): Word;", [](Runtime&, Value* a, int) {
                     // Builds day 1 of the value's year and month only to ask Qt how many days
                     // that month has.
                     return Value::integer(QDate(Parte(a[0].d, 0), Parte(a[0].d, 1), 1).daysInMonth());
                 }});
    d.push_back({"function DateOf(const AValue: TDateTime): TDateTime;",
                 [](Runtime&, Value* a, int) { return Value::floating(std::trunc(a[0].d)); }});
    // Takes the absolute fraction, so a negative serial such as -1.25 still yields a time of 0.25.
    d.push_back({"function TimeOf(const AValue: TDateTime): TDateTime;",
                 [](Runtime&, Value* a, int) { return Value::floating(std::fabs(a[0].d - std::trunc(a[0].d))); }});
}

}   // namespace script
