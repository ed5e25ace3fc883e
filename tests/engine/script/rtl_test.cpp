// The date, number and Variant routines of the run-time library.
#include "script_test_support.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// One case: an expression, the exact text expected, and statements to run before it, such as a
// DecodeDate call.
struct Caso {
    const char* expressao;
    const char* esperado;
    const char* preparo = "";
};

// Unlike the strings file, the declarations here are fixed and cannot be passed in.
void Verificar(const std::vector<Caso>& casos)
{
    // The Word variables receive the parts from DecodeDate and DecodeTime. d, v and ok hold what
    // the preparation assigns, including the flag from TryStrToDate.
    const QString antes = QStringLiteral("var d: TDateTime; a, m, dd, h, n, s, z: Word; v: Variant; ok: Boolean;");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(Avaliar(QString::fromUtf8(c.expressao), antes, QString::fromUtf8(c.preparo)), c.esperado);
    }
}

}   // namespace

TEST(ScriptRuntimeLibrary, DatesUseTheRegionalFormats)
{
    // The default date format reads the day first, so '12/31/1999' fails on month 31 and
    // '13/01/2024' succeeds. IncMonth keeps the day when it can and clamps otherwise: 31 Jan plus
    // one month gives 29 Feb 2024. From 1 Jan to 1 Mar 2024 is 31 + 29 = 60 days. Adding 0.5 to a
    // date sets noon, so HourOf gives 12. DayOfWeek counts from Sunday as 1, so Saturday 9 Mar is
    // 7.
    Verificar({
        {"DateToStr(EncodeDate(2024, 2, 29))", "String '29/02/2024'"},
        {"TimeToStr(EncodeTime(13, 5, 7, 0))", "String '13:05:07'"},
        {"DateTimeToStr(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0, 0))", "String '29/02/2024 13:05:00'"},
        {"FormatDateTime('yyyy-mm-dd hh:nn', StrToDateTime('05/03/2024 08:09'))", "String '2024-03-05 08:09'"},
        {"FormatDateTime('dddd, d \"de\" mmmm', EncodeDate(2024, 3, 5))", "String 'terça-feira, 5 de março'"},
        {"DayOfWeek(EncodeDate(2024, 3, 3))", "Integer 1"},                  // a Sunday
        {"DayOfWeek(EncodeDate(2024, 3, 9))", "Integer 7"},
        {"StrToDate('31/12/1999') = EncodeDate(1999, 12, 31)", "Boolean True"},
        {"StrToDate('12/31/1999')", "Erro: '12/31/1999' não é uma data válida"},
        {"StrToDate('')", "Erro: '' não é uma data válida"},
        {"StrToTime('25:00')", "Erro: '25:00' não é uma hora válida"},
        {"EncodeDate(2023, 2, 29)", "Erro: Data inválida: 29/2/2023"},
        {"IntToStr(a) + '-' + IntToStr(m) + '-' + IntToStr(dd)", "String '2024-2-29'", "DecodeDate(EncodeDate(2024, 2, 29), a, m, dd);"},
        {"IntToStr(h) + ':' + IntToStr(n) + ':' + IntToStr(s) + '.' + IntToStr(z)", "String '13:5:7.250'",
         "DecodeTime(EncodeTime(13, 5, 7, 250), h, n, s, z);"},
        {"DateToStr(IncMonth(EncodeDate(2024, 1, 31), 1))", "String '29/02/2024'"},
        {"DateToStr(IncMonth(EncodeDate(2024, 3, 15), -14))", "String '15/01/2023'"},
        {"DateToStr(IncDay(EncodeDate(2024, 12, 31), 1))", "String '01/01/2025'"},
        {"DaysBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1))", "Integer 60"},
        {"DaysInMonth(EncodeDate(2023, 2, 10))", "Integer 28"},
        {"IsLeapYear(2000) and not IsLeapYear(1900)", "Boolean True"},
        {"YearOf(d) * 10000 + MonthOf(d) * 100 + DayOf(d)", "Integer 20240305", "d := EncodeDate(2024, 3, 5) + 0.5;"},
        {"HourOf(d)", "Integer 12", "d := EncodeDate(2024, 3, 5) + 0.5;"},
        {"TryStrToDate('01/13/2024', d)", "Boolean False"},
        {"ok and (d = EncodeDate(2024, 1, 13))", "Boolean True", "ok := TryStrToDate('13/01/2024', d);"},
        {"DateToStr(StrToDateDef('x', EncodeDate(2000, 1, 1)))", "String '01/01/2000'"},
        {"Date = Int(Now)", "Boolean True"},
        {"(Time >= 0) and (Time < 1)", "Boolean True"},
    });
}

TEST(ScriptRuntimeLibrary, VariantRoutines)
{
    // VarType gives a different code for the Null constant and for each kind of value assigned to
    // v: integer, float, the date from Now, and Boolean. VarToDateTime reads the text '02/01/2000'
    // with the same day-first format that DateToStr writes back.
    Verificar({
        {"VarIsNull(Null) and VarIsEmpty(Unassigned) and not VarIsNull(0)", "Boolean True"},
        {"VarType(Null)", "Integer 1"},
        {"VarType(v)", "Integer 3", "v := 5;"},
        {"VarType(v)", "Integer 5", "v := 1.5;"},
        {"VarType(v)", "Integer 7", "v := Now;"},
        {"VarType(v)", "Integer 11", "v := True;"},
        {"VarToStrDef(Null, 'vazio')", "String 'vazio'"},
        {"VarIsStr(v) and not VarIsNumeric(v)", "Boolean True", "v := 'x';"},
        {"DateToStr(VarToDateTime(v))", "String '02/01/2000'", "v := '02/01/2000';"},
    });
}

TEST(ScriptRuntimeLibrary, OtherRegionalSettingsChangeEveryFormat)
{
    // Only the date format and the two separators are changed. Every case below shows those
    // settings replacing the defaults.
    RegionalSettings us;
    us.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    us.DecimalSeparator = QLatin1Char('.');
    us.ThousandSeparator = QLatin1Char(',');
    const QString codigo = QStringLiteral(
        "function fMain(V: Variant): Variant;\n"
        "begin Result := DateToStr(StrToDate('12/31/1999')) + ' ' + FloatToStr(StrToFloat('1.5')) + ' ' + "
        "FormatFloat('#,##0.00', 1234.5) + ' ' + VarToStr(V); end;");
    // With these settings '12/31/1999' parses, where it failed above. '1.5' is read with a dot,
    // thousands print with a comma, and the argument 2.25 reaches VarToStr as '2.25'.
    EXPECT_EQ(Rodar(codigo, script::Value::floating(2.25), us), "String '12/31/1999 1.5 1,234.50 2.25'");
}
