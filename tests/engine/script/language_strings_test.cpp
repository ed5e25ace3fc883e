// Strings: 1-based indexing, the clamping of Copy, Delete and Insert, and the string
// routines of the run-time library.
#include "script_test_support.h"

#include <gtest/gtest.h>

namespace {

// One case: an expression, the exact text expected from evaluating it, and statements run before
// it.
struct Caso {
    const char* expressao;
    const char* esperado;
    // Cases that leave this out run no statements first, so the case indexing s at size 0 sees s
    // as declared and never assigned.
    const char* preparo = "";
};

// The default declarations give every case the same s, c and n. Each call in this file uses them.
void Verificar(const std::vector<Caso>& casos, const char* antes = "var s: String; c: Char; n: Integer;")
{
    for (const Caso& c : casos) {
        // All cases share the one EXPECT_EQ below, so the trace names the expression that failed.
        SCOPED_TRACE(c.expressao);
        // The expected text is a type name and the value, or "Erro: " and the message. The
        // literals are read as UTF-8 because cases like 'ação' hold accented letters.
        EXPECT_EQ(Avaliar(QString::fromUtf8(c.expressao), QString::fromUtf8(antes), QString::fromUtf8(c.preparo)), c.esperado);
    }
}

}   // namespace

// Valid indices run from 1 to Length. Both 0 and Length + 1 fail with a message naming the index
// and the size. 'ação' is 6 bytes in UTF-8 but Length gives 4, so s[4] is 'o': length and indexing
// count characters.
TEST(ScriptStrings, IndexingIsOneBasedAndChecked)
{
    Verificar({
        {"s[1] + s[3]", "String 'ac'", "s := 'abc';"},
        {"s", "String 'aXc'", "s := 'abc'; s[2] := 'X';"},
        {"s[0]", "Erro: Índice fora dos limites do texto (0; tamanho 3)", "s := 'abc';"},
        {"s[4]", "Erro: Índice fora dos limites do texto (4; tamanho 3)", "s := 'abc';"},
        {"s[1]", "Erro: Índice fora dos limites do texto (1; tamanho 0)"},
        {"Ord(s[2])", "Integer 98", "s := 'abc';"},
        {"s + '|' + IntToStr(Length(s))", "String 'ação|4'", "s := 'ação';"},
        {"s[Length(s)]", "String 'o'", "s := 'ação';"},
    });
}

TEST(ScriptStrings, CopyClampsItsArguments)
{
    // Copy clamps rather than fails. A start below 1 becomes 1, and a count past the end stops at
    // the end, so Copy('abcdef', 4, 100) gives 'def'. A start of 7 on 6 characters, or a count of
    // 0 or less, gives ''. A Null Variant is not read as '' and fails with a conversion error.
    Verificar({
        {"Copy('abcdef', 2, 3)", "String 'bcd'"},
        {"Copy('abcdef', 1, 100)", "String 'abcdef'"},
        {"Copy('abcdef', 4, 100)", "String 'def'"},
        {"Copy('abcdef', 0, 2)", "String 'ab'"},          // an index below 1 counts from 1
        {"Copy('abcdef', -5, 2)", "String 'ab'"},
        {"Copy('abcdef', 7, 1)", "String ''"},            // past the end
        {"Copy('abcdef', 6, 1)", "String 'f'"},
        {"Copy('abcdef', 2, 0)", "String ''"},
        {"Copy('abcdef', 2, -1)", "String ''"},
        {"Copy('abcdef', 3)", "String 'cdef'"},           // without a count: to the end
        {"Copy('', 1, 1)", "String ''"},
        {"Copy(V, 1, 1)", "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (String)"},
    });
}

TEST(ScriptStrings, DeleteAndInsertClampLikeDelphi)
{
    // Delete does not clamp its start the way Copy does. A start of 0 or past the end leaves the
    // text unchanged. Insert does clamp: position -3 puts 'XY' at the front and 50 puts it at the
    // end. SetLength both cuts ('abcdef' to 'ab') and extends ('ab' to length 4).
    Verificar({
        {"s", "String 'aef'", "s := 'abcdef'; Delete(s, 2, 3);"},
        {"s", "String 'abc'", "s := 'abcdef'; Delete(s, 4, 100);"},
        {"s", "String 'abcdef'", "s := 'abcdef'; Delete(s, 0, 2);"},
        {"s", "String 'abcdef'", "s := 'abcdef'; Delete(s, 7, 1);"},
        {"s", "String 'abcdef'", "s := 'abcdef'; Delete(s, 2, 0);"},
        {"s", "String 'aXYbc'", "s := 'abc'; Insert('XY', s, 2);"},
        {"s", "String 'XYabc'", "s := 'abc'; Insert('XY', s, -3);"},
        {"s", "String 'abcXY'", "s := 'abc'; Insert('XY', s, 50);"},
        {"s + '|'", "String 'ab|'", "s := 'abcdef'; SetLength(s, 2);"},
        {"Length(s)", "Integer 4", "s := 'ab'; SetLength(s, 4);"},
    });
}

TEST(ScriptStrings, SearchCaseAndTrim)
{
    // Pos and PosEx return a 1-based position, or 0 when the text is absent or the pattern is
    // empty. LastDelimiter finds the last character from its set: in c:\dir/arq.txt the '/' is the
    // 7th. In the summed case the last '/' of 'a/b/c' is at 4, and both the empty set and the set
    // with no match add 0. StringReplace without rfReplaceAll replaces only the first match, and
    // an empty pattern changes nothing.
    Verificar({
        {"Pos('cd', 'abcdcd')", "Integer 3"},
        {"Pos('x', 'abc')", "Integer 0"},
        {"Pos('', 'abc')", "Integer 0"},
        {"PosEx('cd', 'abcdcd', 4)", "Integer 5"},
        {"AnsiPos('ã', 'maçã')", "Integer 4"},
        {"UpperCase('ação é')", "String 'AçãO é'"},        // only A..Z, as Delphi's UpperCase
        {"AnsiUpperCase('ação é')", "String 'AÇÃO É'"},
        {"LowerCase('ÁBC')", "String 'Ábc'"},
        {"AnsiLowerCase('ÁBC')", "String 'ábc'"},
        {"'[' + Trim('  a b '#9#13#10) + ']'", "String '[a b]'"},
        {"'[' + TrimLeft('  a ') + ']'", "String '[a ]'"},
        {"'[' + TrimRight('  a ') + ']'", "String '[  a]'"},
        {"CompareText('abc', 'ABD')", "Integer -1"},
        {"SameText('Abc', 'aBC')", "Boolean True"},
        {"CompareStr('b', 'a')", "Integer 1"},
        {"StringOfChar('-', 5)", "String '-----'"},
        {"LeftStr('abcdef', 2) + RightStr('abcdef', 2) + MidStr('abcdef', 3, 2)", "String 'abefcd'"},
        {"ReverseString('abc') + DupeString('xy', 3)", "String 'cbaxyxyxy'"},
        {"UpCase('a')", "String 'A'"},
        {"IntToHex(255, 4)", "String '00FF'"},
        {"LastDelimiter('/\\', 'c:\\dir/arq.txt')", "Integer 7"},
        {"LastDelimiter('/', 'a/b/c') + LastDelimiter('', 'a/b') + LastDelimiter('.;', 'abc')", "Integer 4"},
        {"QuotedStr('O''Brien')", "String ''O''Brien''"},
        {"QuotedStr('') + QuotedStr('''') + QuotedStr('a''''b''')", "String ''''''''a''''b''''"},
        {"StringReplace('aAbBaA', 'a', '-', [rfReplaceAll])", "String '-AbB-A'"},
        {"StringReplace('aAbBaA', 'a', '-', [rfReplaceAll, rfIgnoreCase])", "String '--bB--'"},
        {"StringReplace('aAbBaA', 'a', '-', [])", "String '-AbBaA'"},
        {"StringReplace('abc', '', '-', [rfReplaceAll])", "String 'abc'"},
        {"ContainsText('Maria', 'RI') and StartsText('ma', 'Maria') and EndsStr('ia', 'Maria')", "Boolean True"},
    });
}

TEST(ScriptStrings, NumbersToAndFromTextUseTheRegionalSeparator)
{
    // Defaults use a comma for decimals and a dot for thousands, so '1.25' is rejected and 1234.5
    // prints as '1234,5'. StrToInt accepts surrounding spaces and $ hex, but 99999999999 overflows
    // it and not StrToInt64. FormatFloat rounds the written halves up in size, 0.285 to 0,29 and
    // -1.005 to -1,01, although neither is exact in binary. It picks the section for negative or
    // zero values. Format's %1:s takes arguments out of order, and a missing or mismatched
    // argument is an error.
    Verificar({
        {"IntToStr(-42)", "String '-42'"},
        {"StrToInt(' 42 ')", "Integer 42"},
        {"StrToInt('$1F')", "Integer 31"},
        {"StrToInt('4,2')", "Erro: '4,2' não é um valor inteiro válido"},
        {"StrToInt('99999999999')", "Erro: '99999999999' não é um valor inteiro válido"},
        {"StrToInt64('99999999999')", "Integer 99999999999"},
        {"StrToIntDef('x', -1)", "Integer -1"},
        {"FloatToStr(1234.5)", "String '1234,5'"},
        {"FloatToStr(1/3)", "String '0,333333333333333'"},
        {"StrToFloat('1,25')", "Double 1,25"},
        {"StrToFloat('1.25')", "Erro: '1.25' não é um valor de ponto flutuante válido"},
        {"StrToFloatDef('abc', 0)", "Double 0"},
        {"FormatFloat('0.00', 3.14159)", "String '3,14'"},
        {"FormatFloat('#,##0.00', 1234567.891)", "String '1.234.567,89'"},
        {"FormatFloat('000000', 42)", "String '000042'"},
        {"FormatFloat('0.##', 2.5)", "String '2,5'"},
        {"FormatFloat('0.##', 2)", "String '2'"},
        {"FormatFloat('#.##', 0.5)", "String ',5'"},
        {"FormatFloat('0.00', 0.285)", "String '0,29'"},
        {"FormatFloat('0.00', -1.005)", "String '-1,01'"},
        {"FormatFloat('0.00;(0.00);zero', -2)", "String '(2,00)'"},
        {"FormatFloat('0.00;(0.00);zero', 0)", "String 'zero'"},
        {"FormatFloat('R$ #,##0.00', 1500)", "String 'R$ 1.500,00'"},
        {"FormatFloat('0.00E+00', 12345)", "String '1,23E+04'"},
        {"Format('%d|%5d|%-5d|%.3d', [7, 7, 7, 7])", "String '7|    7|7    |007'"},
        {"Format('%s-%s', ['a', 'b'])", "String 'a-b'"},
        {"Format('%.2f|%n|%x', [1234.567, 1234.5, 255])", "String '1234,57|1.234,50|FF'"},
        {"Format('%1:s %0:s', ['mundo', 'ola'])", "String 'ola mundo'"},
        {"Format('100%%', [])", "String '100%'"},
        {"Format('%d', ['x'])", "Erro: Formato '%d' inválido ou incompatível com o argumento"},
        {"Format('%d %d', [1])", "Erro: Formato '%d' inválido ou incompatível com o argumento"},
        {"BoolToStr(True, True) + BoolToStr(False)", "String 'True0'"},
        {"StrToBool('true') and not StrToBool('0')", "Boolean True"},
    });
}
