// Operators, conversions and the structured types of the script language.
#include "script_test_support.h"

#include <gtest/gtest.h>

namespace {

// One expression case: the expression source and its expected rendering, which is a type name plus
// value or "Erro: " plus the message. The two optional strings are handed to Avaliar along with
// the expression.
struct Expressao {
    const char* expressao;
    const char* esperado;
    const char* antes = "";     // declarations before fMain
    const char* preparo = "";   // statements before the Result
};

// EXPECT_EQ lets every remaining case run after a failure, and SCOPED_TRACE labels each failure
// with its expression text.
void Verificar(const std::vector<Expressao>& casos)
{
    for (const Expressao& c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(Avaliar(QString::fromUtf8(c.expressao), QString::fromUtf8(c.antes), QString::fromUtf8(c.preparo)),
                  c.esperado);
    }
}

}   // namespace

// div truncates toward zero and mod takes the dividend's sign, so -7 div 2 is -3 and -7 mod 3 is
// -1. / gives a Double even for 8 / 2, shown with a decimal comma. A Byte given 300 keeps 300 -
// 256 = 44, and the Round case adds 2 + 4 + (-2) = 4.
TEST(ScriptExpressions, IntegerArithmetic)
{
    Verificar({
        {"1 + 2 * 3", "Integer 7"},
        {"(1 + 2) * 3", "Integer 9"},
        {"-2 * 3", "Integer -6"},
        {"7 div 2", "Integer 3"},
        {"-7 div 2", "Integer -3"},
        {"7 mod 3", "Integer 1"},
        {"-7 mod 3", "Integer -1"},
        {"7 / 2", "Double 3,5"},
        {"8 / 2", "Double 4"},
        {"$FF + $10", "Integer 271"},
        {"1 shl 10", "Integer 1024"},
        {"1024 shr 3", "Integer 128"},
        {"6 and 3", "Integer 2"},
        {"6 or 3", "Integer 7"},
        {"6 xor 3", "Integer 5"},
        {"not 0", "Integer -1"},
        {"MaxInt + 1", "Integer -2147483648"},          // Integer arithmetic wraps at 32 bits
        {"i + 1", "Integer 2147483648", "var i: Int64;", "i := MaxInt;"},
        {"b", "Integer 44", "var b: Byte;", "b := 300;"},
        {"n div z", "Erro: Divisão por zero", "var n, z: Integer;", "n := 1; z := 0;"},
        {"Abs(-5) + Sqr(3)", "Integer 14"},
        {"Min(3, 9) + Max(3, 9)", "Integer 12"},
        {"Ord('A') + Ord(True)", "Integer 66"},
        {"Chr(66)", "String 'B'"},
        {"Succ(5) + Pred(5)", "Integer 10"},
        {"Odd(3)", "Boolean True"},
        {"Round(2.5) + Round(3.5) + Round(-2.5)", "Integer 4"},   // half to even, as Delphi
        {"Trunc(-2.7)", "Integer -2"},
    });
}

// Currency keeps four decimals, so 1.23456 reads back as 1,2346. y is never assigned and stays
// zero, so x / y raises the division error rather than giving an infinity.
TEST(ScriptExpressions, FloatsAndCurrency)
{
    Verificar({
        {"0.1 + 0.2", "Double 0,3"},
        {"1.5e3", "Double 1500"},
        {"10 / 4", "Double 2,5"},
        {"2 * 1.5", "Double 3"},
        {"Int(2.7) + Frac(0.25)", "Double 2,25"},
        {"Power(2, 10)", "Double 1024"},
        {"Sqrt(16)", "Double 4"},
        {"c", "Double 1,2346", "var c: Currency;", "c := 1.23456;"},
        {"x / y", "Erro: Divisão por zero", "var x, y: Double;", "x := 1;"},
        {"Sqrt(-1)", "Erro: Operação de ponto flutuante inválida"},
        {"RoundTo(1.235, -2)", "Double 1,24"},
        {"SimpleRoundTo(0.285, -2)", "Double 0,29"},
    });
}

// The n cases pass only because n is left at zero and the right side is skipped, since 1 div n
// would raise. String comparison is by character code and case-sensitive, which is why 'B' < 'a'.
TEST(ScriptExpressions, BooleansComparisonsAndShortCircuit)
{
    Verificar({
        {"(1 < 2) and (2 < 3)", "Boolean True"},
        {"(1 > 2) or (2 > 3)", "Boolean False"},
        {"True xor True", "Boolean False"},
        {"not (1 = 1)", "Boolean False"},
        {"(1 = 2) and (1 div n = 1)", "Boolean False", "var n: Integer;"},   // the right side is never evaluated
        {"(1 = 1) or (1 div n = 1)", "Boolean True", "var n: Integer;"},
        {"'abc' < 'abd'", "Boolean True"},
        {"'a' = 'A'", "Boolean False"},
        {"'B' < 'a'", "Boolean True"},
        {"2 = 2.0", "Boolean True"},
        {"3 <> 4", "Boolean True"},
        {"'x' + 'y' = 'xy'", "Boolean True"},
        {"c = 'q'", "Boolean True", "var c: Char;", "c := 'q';"},
        {"False < True", "Boolean True"},
    });
}

// Character codes such as #13#10 and #$41 join directly onto neighbouring quoted text without a +,
// and a doubled quote inside a literal stands for one quote.
TEST(ScriptExpressions, StringsAndCharactersJoin)
{
    Verificar({
        {"'abc' + 'def'", "String 'abcdef'"},
        {"'linha' + #13#10 + 'nova'", "String 'linha\r\nnova'"},
        {"#65#66'C'", "String 'ABC'"},
        {"#$41", "String 'A'"},
        {"'It''s'", "String 'It's'"},
        {"c + c", "String 'zz'", "var c: Char;", "c := 'z';"},
        {"'n=' + IntToStr(5)", "String 'n=5'"},
    });
}

// V is fMain's parameter, Null here, and Null spreads through arithmetic. A string Variant acts as
// a number beside an Integer ('12' + 1 = 13) and as text beside a string. '1,5' read into an
// Integer follows the decimal comma and gives 2, and TDateTime 2 shows as 01/01/1900.
TEST(ScriptExpressions, VariantsMixWithTypedValues)
{
    Verificar({
        {"V", "Null"},
        {"v + 1", "Integer 6", "var v: Variant;", "v := 5;"},
        {"v + 1", "Integer 13", "var v: Variant;", "v := '12';"},
        {"v + 'x'", "String '12x'", "var v: Variant;", "v := '12';"},
        {"V + 1", "Null"},
        {"VarIsNull(V)", "Boolean True"},
        {"VarToStr(V) + 'x'", "String 'x'"},
        {"Length(V)", "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (String)"},
        {"s", "String '1,5'", "var s: String; v: Variant;", "v := 1.5; s := v;"},
        {"i", "Integer 2", "var i: Integer; v: Variant;", "v := '1,5'; i := v;"},
        {"d", "Date 01/01/1900", "var d: TDateTime; v: Variant;", "v := '01/01/1900'; d := v;"},
        {"v", "Date 01/01/1900", "var d: TDateTime; v: Variant;", "d := 2; v := d;"},
        {"Unassigned", "Empty"},
        {"Null", "Null"},
        {"VarType(v) = varString", "Boolean True", "var v: Variant;", "v := 'a';"},
    });
}

// A cast reinterprets an ordinal (Integer('A') is 65). Casting a Null Variant raises the same
// conversion error as an implicit conversion does.
TEST(ScriptExpressions, CastsBetweenOrdinals)
{
    Verificar({
        {"Integer('A')", "Integer 65"},
        {"Char(97)", "String 'a'"},
        {"Boolean(1)", "Boolean True"},
        {"Ord(TCor(2))", "Integer 2", "type TCor = (Vermelho, Verde, Azul);"},
        {"Double(3) / 2", "Double 1,5"},
        {"String(V)", "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (String)"},
        {"Integer(V)", "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (Integer)"},
    });
}

// +, - and * act as union, difference and intersection, and <= as subset. An out-of-range value
// such as 300 just tests as not a member instead of raising.
TEST(ScriptExpressions, EnumerationsAndSets)
{
    const char* tipos = "type TCor = (Vermelho, Verde, Azul); TCores = set of TCor;";
    Verificar({
        {"Ord(Azul)", "Integer 2", tipos},
        {"Verde < Azul", "Boolean True", tipos},
        {"Succ(Vermelho) = Verde", "Boolean True", tipos},
        {"Azul in [Vermelho, Azul]", "Boolean True", tipos},
        {"Verde in [Vermelho, Azul]", "Boolean False", tipos},
        {"5 in [1..3, 5, 7]", "Boolean True"},
        {"4 in [1..3, 5, 7]", "Boolean False"},
        {"'x' in ['a'..'z']", "Boolean True"},
        {"300 in [1, 2]", "Boolean False"},
        {"[Vermelho, Verde] + [Azul] = [Vermelho..Azul]", "Boolean True", tipos},
        {"[Vermelho, Verde] - [Verde] = [Vermelho]", "Boolean True", tipos},
        {"[Vermelho, Verde] * [Verde, Azul] = [Verde]", "Boolean True", tipos},
        {"[Verde] <= [Verde, Azul]", "Boolean True", tipos},
        {"c = [Verde]", "Boolean True",
         "type TCor = (Vermelho, Verde, Azul); TCores = set of TCor; var c: TCores;", "Include(c, Azul); Include(c, Verde); Exclude(c, Azul);"},
        {"rfIgnoreCase in f", "Boolean True",
         "var f: TReplaceFlags;", "f := [rfReplaceAll, rfIgnoreCase];"},
        {"High(TCor)", "Integer 2", tipos},   // shown through the Variant as its ordinal
        {"Low(Byte) + High(Byte)", "Integer 255"},
    });
}

TEST(ScriptExpressions, StaticAndDynamicArraysAndRecords)
{
    const char* codigo =
        "type TPessoa = record Nome: String; Idade: Integer; end;\n"
        "function fMain(V: Variant): Variant;\n"
        "var a: array[1..3] of Integer; m: array[0..1, 0..2] of String; d: array of Integer;\n"
        "    p, q: TPessoa; lista: array of TPessoa; i, soma: Integer;\n"
        "begin\n"
        "  for i := 1 to 3 do a[i] := i * 10;\n"
        "  m[1, 2] := 'canto'; m[0][1] := 'meio';\n"
        "  SetLength(d, 4); for i := 0 to High(d) do d[i] := i; SetLength(d, 2);\n"
        "  p.Nome := 'Ana'; p.Idade := 30; q := p; q.Nome := 'Bia';\n"
        "  SetLength(lista, 2); lista[1] := p; lista[1].Idade := 31;\n"
        "  for i := Low(a) to High(a) do soma := soma + a[i];\n"
        "  Result := IntToStr(soma) + '|' + m[1, 2] + m[0, 1] + '|' + IntToStr(Length(d)) + IntToStr(d[1]) + '|'\n"
        "            + p.Nome + q.Nome + '|' + IntToStr(lista[1].Idade) + IntToStr(p.Idade) + '|' + IntToStr(Length(a));\n"
        "end;";
    // Traced: a holds 10, 20 and 30, so soma is 60. d is filled 0..3 and cut to two elements,
    // giving "21". q and lista[1] are copies of p, so p keeps Ana and 30 while the copies change
    // to Bia and 31.
    EXPECT_EQ(Rodar(QString::fromUtf8(codigo)), "String '60|cantomeio|21|AnaBia|3130|3'");

    // Index errors name the index that failed. In the shared-array case d[0] reads 7 and s[1]
    // still reads 1. Soma takes an open array, which accepts a literal [1, 2, 3].
    Verificar({
        {"a[4]", "Erro: Índice fora dos limites do array (4)", "var a: array[1..3] of Integer;"},
        {"d[0]", "Erro: Índice fora dos limites do array (0)", "var d: array of Integer;"},
        // dynamic arrays are shared by assignment, static ones copied
        {"IntToStr(d[0]) + IntToStr(s[1])", "String '71'",
         "var d, e: array of Integer; s, t: array[1..1] of Integer;", "SetLength(d, 1); e := d; e[0] := 7; s[1] := 1; t := s; t[1] := 9;"},
        {"Length(Copy(d, 1, 2))", "Integer 2",
         "var d: array of Integer;", "SetLength(d, 5);"},
        {"Soma([1, 2, 3])", "Integer 6",
         "function Soma(Valores: array of Integer): Integer; var i: Integer; begin for i := 0 to High(Valores) do Result := Result + Valores[i]; end;"},
    });
}
