// The twelve functions of the program and the nine standard functions it registers, with
// the edge cases their descriptions give.
#include "script_test_support.h"

#include "engine/script/script_functions.h"

#include <gtest/gtest.h>

namespace {

// One table row: a script expression and the description Avaliar should give for it.
struct Caso {
    const char* expressao;
    const char* esperado;
};

// Each expression becomes the Result of an fMain. EXPECT_EQ keeps going after a failure, and
// SCOPED_TRACE labels every failing row with its expression.
void Verificar(const std::vector<Caso>& casos)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(Avaliar(QString::fromUtf8(c.expressao)), c.esperado);
    }
}

}   // namespace

// The twelve program functions come first and the nine standard ones after, 12 + 9 = 21. The
// declarations are compared character for character, including the missing space in ":Variant".
TEST(ScriptFunctions, AreDeclaredExactlyAsRegistered)
{
    const QStringList d = script::DeclaracoesFuncoesScript();
    // ASSERT stops the test here, so the indexing below never reads past the list.
    ASSERT_EQ(d.size(), 21);
    EXPECT_EQ(d[0], QStringLiteral("function fStrZeroStr(_AText: String; _AQuant: Integer): String;"));
    EXPECT_EQ(d[1], QStringLiteral("function fGetValueField(_AFieldName: String; _AIdCurrentConnect: Integer):Variant;"));
    EXPECT_EQ(d[5], QStringLiteral("function fReplaceWords(const _AText, _ASearchText, _AReplaceText: String; "
                                   "_AReplaceFlags: TReplaceFlags):String;"));
    EXPECT_EQ(d[6], QStringLiteral("procedure fRaiseException(_AMensage: String);"));
    EXPECT_EQ(d[8], QStringLiteral("function fiif(_ACondicao: boolean; _ARetorno_True, _ARetorno_False: Variant):Variant;"));
    EXPECT_EQ(d[11], QStringLiteral("function fGetCompareValue(const _ASQL, _AFieldCompare: String; _AValueCompare: Variant; "
                                    "_ASourceTarget: TTypeConnection; _AIdCurrentConnect: Integer):Boolean;"));
    // mid(12) gives the nine standard declarations, in registration order.
    EXPECT_EQ(d.mid(12), QStringList({"function VarToStr(const V: Variant): String;",
                                      "function DayOfWeek(const DateTime: TDateTime): Word;", "function Date: TDateTime;",
                                      "function Time: TDateTime;", "function Now: TDateTime;",
                                      "function DateToStr(D: TDateTime): String;",
                                      "function StrToDate(const s: String): TDateTime;",
                                      "function AnsiPos(const Substr, S: string): Integer;",
                                      "function QuotedStr(const S: string): string;"}));
}

// fStrZeroStr and fRPad never shorten a longer text, and a negative count leaves the text as it
// is. The pad text is added whole once per missing character: 'A' padded to 3 with 'xy' adds it
// twice, giving five characters. An empty pad leaves the text unchanged. fiif can return Null.
TEST(ScriptFunctions, PaddingAndFiltering)
{
    // 150 'a', then "1b2", then 150 '9': 303 characters, past the 255 that the check below
    // crosses.
    const QString longo = QString(150, QLatin1Char('a')) + QStringLiteral("1b2") + QString(150, QLatin1Char('9'));
    Verificar({
        {"fStrZeroStr('42', 5)", "String '00042'"},
        {"fStrZeroStr('123456', 5)", "String '123456'"},
        {"fStrZeroStr('', 3)", "String '000'"},
        {"fStrZeroStr('7', -1)", "String '7'"},
        {"fOnlyNumber('12.34-5/6')", "String '123456'"},
        {"fOnlyNumber('abc')", "String ''"},
        {"fOnlyCharacter('A1B2')", "String 'AB'"},
        {"fOnlyCharacter('CPF: 123.456')", "String 'CPF: .'"},
        {"fRPad('AB', 5, '*')", "String 'AB***'"},
        {"fRPad('ABCDEF', 5, '*')", "String 'ABCDEF'"},
        {"fLPad('7', 3, '0')", "String '007'"},
        {"fRPad('A', 3, 'xy')", "String 'Axyxy'"},
        {"fLPad('A', 3, 'xy')", "String 'xyxyA'"},
        {"fLPad('A', 3, '')", "String 'A'"},
        {"fiif(1 > 0, 'sim', 'nao')", "String 'sim'"},
        {"fiif(False, 1, Null)", "Null"},
    });
    // Every character of a text longer than 255 characters is looked at.
    EXPECT_EQ(Avaliar(QStringLiteral("Length(fOnlyNumber('%1'))").arg(longo)), "Integer 152");
    // 151 = the 150 'a' plus 'b'. The digits above give 1 + 2 + 150 = 152.
    EXPECT_EQ(Avaliar(QStringLiteral("Length(fOnlyCharacter('%1'))").arg(longo)), "Integer 151");
}

// fReplaceWords replaces only whole words, while fStringReplace replaces any occurrence. Without
// rfReplaceAll only the first match changes. Blanks, parentheses, commas, periods, ? and ! delimit
// a word. A letter such as É joins the word, so 'ÉID' has no match.
TEST(ScriptFunctions, ReplacingWordsAndText)
{
    Verificar({
        {"fReplaceWords('ID = ID2', 'ID', 'X', [rfReplaceAll])", "String 'X = ID2'"},
        {"fStringReplace('ID = ID2', 'ID', 'X', [rfReplaceAll])", "String 'X = X2'"},
        {"fReplaceWords('id = ID', 'ID', 'X', [rfReplaceAll, rfIgnoreCase])", "String 'X = X'"},
        {"fReplaceWords('id = ID', 'ID', 'X', [rfReplaceAll])", "String 'id = X'"},
        {"fReplaceWords('a a a', 'a', 'b', [])", "String 'b a a'"},
        {"fReplaceWords('(ID),ID.ID?ID!', 'ID', 'X', [rfReplaceAll])", "String '(X),X.X?X!'"},
        {"fReplaceWords('ID;ID=ID', 'ID', 'X', [rfReplaceAll])", "String 'ID;ID=ID'"},   // ; and = do not delimit
        {"fReplaceWords('ID ID', 'ID', 'ID ID', [rfReplaceAll])", "String 'ID ID ID ID'"},   // never searches its own text
        {"fReplaceWords('abc', '', 'x', [rfReplaceAll])", "String 'abc'"},
        {"fReplaceWords('ÉID ID', 'ID', 'X', [rfReplaceAll])", "String 'ÉID X'"},
        {"fStringReplace('aXbxc', 'x', '-', [rfReplaceAll, rfIgnoreCase])", "String 'a-b-c'"},
        {"fStringReplace('aXbxc', 'x', '-', [])", "String 'aXb-c'"},
    });
}

// pt-BR formats: month names in Portuguese and dd/mm/yyyy. DayOfWeek counts Sunday (3 March 2024)
// as 1. VarToStr turns Null and Unassigned into '', leaving '1,5'. AnsiPos is 1-based: 'lo' starts
// at the fifth character of 'Olá lobo', and 0 means not found. QuotedStr doubles the inner quote
// and wraps the text in quotes.
TEST(ScriptFunctions, DatesFormatsAndRaising)
{
    Verificar({
        {"fFormatDateTime('dd/mm/yyyy hh:nn', EncodeDate(2024, 3, 5) + EncodeTime(8, 7, 0, 0))", "String '05/03/2024 08:07'"},
        {"fFormatDateTime('yyyymmdd', StrToDate('05/03/2024'))", "String '20240305'"},
        {"fFormatDateTime('mmmm', EncodeDate(2024, 12, 1))", "String 'dezembro'"},
        {"DayOfWeek(EncodeDate(2024, 3, 3))", "Integer 1"},
        {"DateToStr(EncodeDate(2001, 2, 3))", "String '03/02/2001'"},
        {"StrToDate('x')", "Erro: 'x' não é uma data válida"},
        {"VarToStr(Null) + VarToStr(Unassigned) + VarToStr(1.5)", "String '1,5'"},
        {"AnsiPos('lo', 'Olá lobo')", "Integer 5"},
        {"AnsiPos('z', 'Olá')", "Integer 0"},
        {"QuotedStr('d''Ávila')", "String ''d''Ávila''"},
        {"Date <= Now", "Boolean True"},
        {"Trunc(Now) = Date", "Boolean True"},
        {"(Time >= 0) and (Time < 1)", "Boolean True"},
    });
    // Rodar is used because fRaiseException is a procedure. Its text becomes the message of the
    // run-time error, with V = 9 read through VarToStr.
    EXPECT_EQ(Rodar(QStringLiteral("function fMain(V: Variant): Variant; begin fRaiseException('Registro inválido: ' + VarToStr(V)); end;"),
                    script::Value::integer(9)),
              "Erro: Registro inválido: 9");
}

// The parameters are checked before any connection is used. An empty or blank SQL, a blank field
// name, and an unknown connection id (987654) each give their own message after the shared prefix.
TEST(ScriptFunctions, CompareValueChecksItsParametersFirst)
{
    const char* prefixo = "Erro: Ocorreu o seguinte erro ao executar sentenção SQL.: ";
    const struct {
        const char* chamada;
        std::string esperado;
    } casos[] = {
        {"fGetCompareValue('', 'ID', 1, tcOrigem, 1)", std::string(prefixo) + "Parâmetro [_ASQL] obrigatório o preenchimento."},
        {"fGetCompareValue('  ', 'ID', 1, tcOrigem, 1)", std::string(prefixo) + "Parâmetro [_ASQL] obrigatório o preenchimento."},
        {"fGetCompareValue('SELECT 1', ' ', 1, tcDestino, 1)",
         std::string(prefixo) + "Parâmetro [_AFieldCompare] obrigatório o preenchimento."},
        {"fGetCompareValue('SELECT 1', 'ID', 1, tcOrigem, 987654)",
         std::string(prefixo)
             + "Transação Corrente Inválida. Informe No parâmetro [_AIdCurrentConnect] a chamada da função GetIdCurrentConnection."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chamada);
        EXPECT_EQ(Avaliar(QString::fromUtf8(c.chamada)), c.esperado);
    }
}
