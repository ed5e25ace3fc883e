// Every statement form of the script language, run through fMain.
#include "script_test_support.h"

#include <gtest/gtest.h>

using script::Value;

namespace {

// One program case: a label shown in failure traces, the full source containing fMain, and the
// value passed as V. The expected rendering is a type and value, "Erro: " plus a message, or "sem
// fMain".
struct Caso {
    const char* nome;
    const char* codigo;
    Value entrada;
    const char* esperado;
};

// Each case goes through Rodar with its own input. SCOPED_TRACE names the case on failure, and
// EXPECT_EQ lets the remaining cases still run.
void Verificar(const std::vector<Caso>& casos)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Rodar(QString::fromUtf8(c.codigo), c.entrada), c.esperado);
    }
}

}   // namespace

// Assigning Result and assigning the function name set the same return value. In the dangling-else
// case V is -1, so the outer if fails and Result stays 0; if the else belonged to the outer if,
// the answer would be 1. Unassigned locals read as 0, empty string, False and 0.
TEST(ScriptStatements, AssignmentAndCompoundAndIf)
{
    Verificar({
        {"assignment to Result", "function fMain(V: Variant): Variant; begin Result := 42; end;", Value::null(), "Integer 42"},
        {"assignment to the function name",
         "function fMain(V: Variant): Variant; begin fMain := 'pelo nome'; end;", Value::null(), "String 'pelo nome'"},
        {"result left unassigned is Empty (GetValueMain turns it into Null)",
         "function fMain(V: Variant): Variant; begin end;", Value::null(), "Empty"},
        {"if then", "function fMain(V: Variant): Variant; begin Result := 'n'; if V > 10 then Result := 's'; end;",
         Value::integer(11), "String 's'"},
        {"if then else", "function fMain(V: Variant): Variant; begin if V > 10 then Result := 's' else Result := 'n'; end;",
         Value::integer(3), "String 'n'"},
        {"dangling else belongs to the inner if",
         "function fMain(V: Variant): Variant; begin Result := 0; if V > 0 then if V > 5 then Result := 2 else Result := 1; end;",
         Value::integer(-1), "Integer 0"},
        {"compound with empty statements",
         "function fMain(V: Variant): Variant; begin ; begin Result := 1; ; end; ; end;", Value::null(), "Integer 1"},
        {"local variables start at their zero value",
         "function fMain(V: Variant): Variant; var i: Integer; s: String; b: Boolean; d: Double; "
         "begin Result := IntToStr(i) + '|' + s + '|' + BoolToStr(b, True) + '|' + FloatToStr(d); end;",
         Value::null(), "String '0||False|0'"},
    });
}

TEST(ScriptStatements, CaseOnOrdinalsAndStrings)
{
    // n := V converts the Variant input to Integer before the case runs. Labels can be single
    // values, comma lists or ranges, so 3 matches "2, 3", 7 matches 4..9, and 10 reaches the else.
    const char* porNumero =
        "function fMain(V: Variant): Variant; var n: Integer;\n"
        "begin n := V;\n"
        "  case n of\n"
        "    1: Result := 'um';\n"
        "    2, 3: Result := 'dois ou tres';\n"
        "    4..9: Result := 'quatro a nove';\n"
        "  else\n"
        "    Result := 'outro';\n"
        "  end;\n"
        "end;";
    // String labels compare exactly. The input 'rj' matches only because it is listed as a label
    // of its own, so 'Rj' falls through to the else.
    const char* porTexto =
        "function fMain(V: Variant): Variant;\n"
        "begin\n"
        "  case VarToStr(V) of\n"
        "    'SP': Result := 'Sao Paulo';\n"
        "    'RJ', 'rj': Result := 'Rio';\n"
        "  else Result := '?';\n"
        "  end;\n"
        "end;";
    // Takes the input's first character. There is no else, and each test input falls inside one of
    // the three ranges.
    const char* porCaractere =
        "function fMain(V: Variant): Variant; var c: Char;\n"
        "begin c := VarToStr(V)[1];\n"
        "  case c of 'a'..'z': Result := 'minuscula'; 'A'..'Z': Result := 'maiuscula'; '0'..'9': Result := 'digito'; end;\n"
        "end;";
    // The Variant selector is converted to compare with integer labels, so the string '3' lands in
    // 2..5 just as an integer would. The integer 9 matches no label and takes the else.
    const char* variantInteiro =
        "function fMain(V: Variant): Variant; begin case V of 1: Result := 'um'; 2..5: Result := 'poucos'; else Result := 'muitos'; end; end;";
    // 5 matches no label and there is no else, so the case does nothing and Result keeps 'x'
    // without raising.
    const char* semElse = "function fMain(V: Variant): Variant; begin Result := 'x'; case Integer(V) of 1: Result := 'um'; end; end;";
    Verificar({
        {"ordinal label", porNumero, Value::integer(1), "String 'um'"},
        {"ordinal label list", porNumero, Value::integer(3), "String 'dois ou tres'"},
        {"ordinal range", porNumero, Value::integer(7), "String 'quatro a nove'"},
        {"ordinal else", porNumero, Value::integer(10), "String 'outro'"},
        {"string label", porTexto, Value::string("SP"), "String 'Sao Paulo'"},
        {"string labels are case-sensitive", porTexto, Value::string("rj"), "String 'Rio'"},
        {"string else", porTexto, Value::string("Rj"), "String '?'"},
        {"char ranges", porCaractere, Value::string("q"), "String 'minuscula'"},
        {"char ranges 2", porCaractere, Value::string("Q"), "String 'maiuscula'"},
        {"char ranges 3", porCaractere, Value::string("7"), "String 'digito'"},
        {"no branch and no else", semElse, Value::integer(5), "String 'x'"},
        {"a Variant selector with integer labels", variantInteiro, Value::string("3"), "String 'poucos'"},
        {"a Variant selector with integer labels, else", variantInteiro, Value::integer(9), "String 'muitos'"},
    });
}

// The bounds are read once on entry: the body's n := 10 does not lengthen the loop, so k ends at
// 3. A start past the end runs the body zero times. After the loop, i holds its last value, 4.
// Char and global loop variables step the same way, and nested loops run 3 × 4 = 12 times.
TEST(ScriptStatements, ForLoopsUpAndDown)
{
    Verificar({
        {"for to", "function fMain(V: Variant): Variant; var i: Integer; s: String; begin for i := 1 to 5 do s := s + IntToStr(i); Result := s; end;",
         Value::null(), "String '12345'"},
        {"for downto", "function fMain(V: Variant): Variant; var i: Integer; s: String; begin for i := 5 downto 1 do s := s + IntToStr(i); Result := s; end;",
         Value::null(), "String '54321'"},
        {"empty range runs nothing", "function fMain(V: Variant): Variant; var i, n: Integer; begin n := 0; for i := 5 to 1 do n := n + 1; Result := n; end;",
         Value::null(), "Integer 0"},
        {"bounds are evaluated once",
         "function fMain(V: Variant): Variant; var i, n, k: Integer; begin n := 3; k := 0; for i := 1 to n do begin n := 10; k := k + 1; end; Result := k; end;",
         Value::null(), "Integer 3"},
        {"loop variable keeps its last value",
         "function fMain(V: Variant): Variant; var i: Integer; begin for i := 1 to 4 do ; Result := i; end;", Value::null(), "Integer 4"},
        {"char loop variable",
         "function fMain(V: Variant): Variant; var c: Char; s: String; begin for c := 'a' to 'e' do s := s + c; Result := s; end;",
         Value::null(), "String 'abcde'"},
        {"global loop variable in a routine",
         "var g: Integer;\nfunction fMain(V: Variant): Variant; var n: Integer; begin for g := 1 to 3 do n := n + g; Result := n; end;",
         Value::null(), "Integer 6"},
        {"nested loops", "function fMain(V: Variant): Variant; var i, j, n: Integer; begin for i := 1 to 3 do for j := 1 to 4 do n := n + 1; Result := n; end;",
         Value::null(), "Integer 12"},
    });
}

// Traces: the while doubles n through 64, which is still below 100, to 128, and the repeat adds 3
// until n passes 10, stopping at 12. Continue skips odd i, leaving '246'. In repeat, Continue
// jumps to the until test, so the loop still ends at n = 5 and k counts n = 3, 4 and 5. Break
// leaves only the inner for, so each of the three outer passes adds 2, for 6.
TEST(ScriptStatements, WhileRepeatBreakContinue)
{
    Verificar({
        {"while", "function fMain(V: Variant): Variant; var n: Integer; begin n := 1; while n < 100 do n := n * 2; Result := n; end;",
         Value::null(), "Integer 128"},
        {"while false runs nothing", "function fMain(V: Variant): Variant; begin Result := 1; while False do Result := 2; end;",
         Value::null(), "Integer 1"},
        {"repeat runs at least once", "function fMain(V: Variant): Variant; var n: Integer; begin n := 0; repeat n := n + 1 until True; Result := n; end;",
         Value::null(), "Integer 1"},
        {"repeat until", "function fMain(V: Variant): Variant; var n: Integer; begin repeat n := n + 3; until n > 10; Result := n; end;",
         Value::null(), "Integer 12"},
        {"break in for", "function fMain(V: Variant): Variant; var i: Integer; begin for i := 1 to 100 do if i = 7 then Break; Result := i; end;",
         Value::null(), "Integer 7"},
        {"continue in for",
         "function fMain(V: Variant): Variant; var i: Integer; s: String; begin for i := 1 to 6 do begin if Odd(i) then Continue; s := s + IntToStr(i); end; Result := s; end;",
         Value::null(), "String '246'"},
        {"break in while", "function fMain(V: Variant): Variant; var n: Integer; begin while True do begin n := n + 1; if n = 5 then Break; end; Result := n; end;",
         Value::null(), "Integer 5"},
        {"continue in repeat goes to the test",
         "function fMain(V: Variant): Variant; var n, k: Integer; begin repeat n := n + 1; if n < 3 then Continue; k := k + 1; until n >= 5; Result := IntToStr(n) + '/' + IntToStr(k); end;",
         Value::null(), "String '5/3'"},
        {"break leaves only the inner loop",
         "function fMain(V: Variant): Variant; var i, j, n: Integer; begin for i := 1 to 3 do for j := 1 to 10 do begin if j > 2 then Break; n := n + 1; end; Result := n; end;",
         Value::null(), "Integer 6"},
    });
}

// Exit leaves Result as it is, or sets it when given a value. var and out parameters write back to
// the caller, including array elements, record fields and a var passed on to another routine; a
// value parameter changes only its own copy. Traced: Divide(17, 5) yields 3 and 2, Fib(20) is
// 6765, and Par(10) is True while Par(7) is False.
TEST(ScriptStatements, ExitAndRoutines)
{
    Verificar({
        {"exit leaves the function with Result as it is",
         "function fMain(V: Variant): Variant; begin Result := 1; if V = 0 then Exit; Result := 2; end;", Value::integer(0), "Integer 1"},
        {"exit with a value", "function fMain(V: Variant): Variant; begin Exit('cedo'); Result := 'tarde'; end;", Value::null(),
         "String 'cedo'"},
        {"exit from inside a loop",
         "function fMain(V: Variant): Variant; var i: Integer; begin for i := 1 to 10 do if i = 3 then begin Result := i; Exit; end; Result := -1; end;",
         Value::null(), "Integer 3"},
        {"procedure with var parameter",
         "procedure Dobra(var X: Integer); begin X := X * 2; end;\nfunction fMain(V: Variant): Variant; var n: Integer; begin n := 21; Dobra(n); Result := n; end;",
         Value::null(), "Integer 42"},
        {"out parameter",
         "procedure Divide(A, B: Integer; out Q, R: Integer); begin Q := A div B; R := A mod B; end;\n"
         "function fMain(V: Variant): Variant; var q, r: Integer; begin Divide(17, 5, q, r); Result := IntToStr(q) + ',' + IntToStr(r); end;",
         Value::null(), "String '3,2'"},
        {"value parameter is a copy",
         "procedure Muda(X: String); begin X := 'mudou'; end;\nfunction fMain(V: Variant): Variant; var s: String; begin s := 'igual'; Muda(s); Result := s; end;",
         Value::null(), "String 'igual'"},
        {"var parameter of an array element",
         "procedure Soma(var X: Integer); begin X := X + 1; end;\nfunction fMain(V: Variant): Variant; var a: array[1..3] of Integer; begin Soma(a[2]); Soma(a[2]); Result := a[2]; end;",
         Value::null(), "Integer 2"},
        {"var parameter of a record field",
         "type TPar = record A, B: String; end;\nprocedure Poe(var S: String); begin S := 'ok'; end;\n"
         "function fMain(V: Variant): Variant; var p: TPar; begin Poe(p.B); Result := p.A + '-' + p.B; end;",
         Value::null(), "String '-ok'"},
        {"var parameter passed on", "procedure A(var X: Integer); begin X := 7; end;\nprocedure B(var Y: Integer); begin A(Y); end;\n"
                                    "function fMain(V: Variant): Variant; var n: Integer; begin B(n); Result := n; end;",
         Value::null(), "Integer 7"},
        {"recursion", "function Fib(N: Integer): Integer; begin if N < 2 then Result := N else Result := Fib(N - 1) + Fib(N - 2); end;\n"
                      "function fMain(V: Variant): Variant; begin Result := Fib(20); end;",
         Value::null(), "Integer 6765"},
        {"forward declaration and mutual recursion",
         "function Par(N: Integer): Boolean; forward;\nfunction Impar(N: Integer): Boolean; begin if N = 0 then Result := False else Result := Par(N - 1); end;\n"
         "function Par(N: Integer): Boolean; begin if N = 0 then Result := True else Result := Impar(N - 1); end;\n"
         "function fMain(V: Variant): Variant; begin Result := Par(10) and not Par(7); end;",
         Value::null(), "Boolean True"},
        {"body of a forward declaration may leave out the parameters",
         "function Soma(A, B: Integer): Integer; forward;\nfunction Soma; begin Result := A + B; end;\n"
         "function fMain(V: Variant): Variant; begin Result := Soma(2, 3); end;",
         Value::null(), "Integer 5"},
        {"a function called without parentheses",
         "function Cinco: Integer; begin Result := 5; end;\nfunction fMain(V: Variant): Variant; begin Result := Cinco * 2; end;",
         Value::null(), "Integer 10"},
        {"function result ignored as a statement",
         "var g: Integer;\nfunction Conta: Integer; begin g := g + 1; Result := g; end;\nfunction fMain(V: Variant): Variant; begin Conta; Conta(); Result := g; end;",
         Value::null(), "Integer 2"},
        {"a function written without a result type is a procedure",
         "var g: String;\nfunction Marca(S: String); begin g := S; end;\nfunction fMain(V: Variant): Variant; begin Marca('x'); Result := g; end;",
         Value::null(), "String 'x'"},
    });
}

// Traced constants: Taxa * 2 is 20, Meia prints as 0,5 and Quebra has length 2, giving 'ACME' +
// '20' + '0,5' + '2'. A program header, a uses clause and a main begin..end block are accepted,
// but the main block is not run, so g stays 0. Letter case is ignored, all three comment styles
// are skipped, and CR, LF and CRLF line breaks all parse.
TEST(ScriptStatements, GlobalsConstantsAndProgramShape)
{
    Verificar({
        {"constants and typed constants",
         "const Taxa = 10; Nome = 'ACME'; Meia: Double = 0.5; Quebra = #13#10;\n"
         "function fMain(V: Variant): Variant; begin Result := Nome + IntToStr(Taxa * 2) + FloatToStr(Meia) + IntToStr(Length(Quebra)); end;",
         Value::null(), "String 'ACME200,52'"},
        {"initialized global variables",
         "var Contador: Integer = 100; Rotulo: String = 'r';\nfunction fMain(V: Variant): Variant; begin Contador := Contador + 1; Result := Rotulo + IntToStr(Contador); end;",
         Value::null(), "String 'r101'"},
        {"program header, uses SYSTEM and a main block that never runs",
         "program Campo;\nuses SYSTEM;\nvar g: Integer;\nfunction fMain(V: Variant): Variant; begin Result := g; end;\nbegin\n  g := 99;\nend.",
         Value::null(), "Integer 0"},
        {"program header after declarations (behind the user-function prefix)",
         "function Dois: Integer; begin Result := 2; end;\nprogram Campo; uses System;\nfunction fMain(V: Variant): Variant; begin Result := Dois; end;",
         Value::null(), "Integer 2"},
        {"names, keywords and types in any letter case",
         "FUNCTION FMAIN(v: VARIANT): variant; VAR Total: INTEGER; BEGIN total := 2; IF TOTAL = 2 THEN result := inttostr(TOTAL) + 'x'; END;",
         Value::null(), "String '2x'"},
        {"comments of the three kinds",
         "{ chaves } (* parenteses *) // linha\nfunction fMain(V: Variant): Variant; begin { x := 1; } Result := 1 (* + 1 *) + 1; // + 1\nend;",
         Value::null(), "Integer 2"},
        {"lone CR line breaks", "function fMain(V: Variant): Variant;\rbegin\r  Result := 'cr';\rend;", Value::null(), "String 'cr'"},
        {"LF line breaks", "function fMain(V: Variant): Variant;\nbegin\n  Result := 'lf';\nend;", Value::null(), "String 'lf'"},
        {"CRLF line breaks", "function fMain(V: Variant): Variant;\r\nbegin\r\n  Result := 'crlf';\r\nend;", Value::null(), "String 'crlf'"},
        {"with no fMain nothing runs", "function Outra: Integer; begin Result := 1; end;", Value::null(), "sem fMain"},
    });
}

// except catches run-time errors and explicit raises, and E.Message carries the text, including
// the formatted CreateFmt message. A bare raise or raise E inside a handler passes the same error
// on, and an error that is not caught ends the script as "Erro: " plus its message. finally runs
// on errors, Exit and Break; in the Break case both i = 1 and i = 2 pass through finally, so n is
// 2. In except, else is skipped when an on clause matches.
TEST(ScriptStatements, TryExceptFinallyAndRaise)
{
    Verificar({
        {"except catches a run-time error",
         "function fMain(V: Variant): Variant; var n: Integer; begin try n := 0; Result := 10 div n; except Result := 'capturado'; end; end;",
         Value::null(), "String 'capturado'"},
        {"on E: Exception gives the message",
         "function fMain(V: Variant): Variant; begin try StrToInt('abc'); except on E: Exception do Result := E.Message; end; end;",
         Value::null(), "String ''abc' não é um valor inteiro válido'"},
        {"raise Exception.Create",
         "function fMain(V: Variant): Variant; begin try raise Exception.Create('meu erro'); except on E: Exception do Result := 'x' + E.Message; end; end;",
         Value::null(), "String 'xmeu erro'"},
        {"raise Exception.CreateFmt",
         "function fMain(V: Variant): Variant; begin raise Exception.CreateFmt('registro %d inválido', [7]); end;", Value::null(),
         "Erro: registro 7 inválido"},
        {"raise again inside except",
         "function fMain(V: Variant): Variant; begin try fRaiseException('primeiro'); except Result := 1; raise; end; end;",
         Value::null(), "Erro: primeiro"},
        {"raise E", "function fMain(V: Variant): Variant; begin try fRaiseException('de novo'); except on E: Exception do raise E; end; end;",
         Value::null(), "Erro: de novo"},
        {"an uncaught error leaves the script with its message",
         "function fMain(V: Variant): Variant; begin Result := 1; fRaiseException('Cliente sem CPF'); Result := 2; end;",
         Value::null(), "Erro: Cliente sem CPF"},
        {"finally runs after an error",
         "var g: String;\nprocedure P; begin try g := 'a'; fRaiseException('x'); finally g := g + 'f'; end; end;\n"
         "function fMain(V: Variant): Variant; begin try P; except end; Result := g; end;",
         Value::null(), "String 'af'"},
        {"finally runs on exit",
         "var g: String;\nfunction F: Integer; begin try Result := 1; Exit; finally g := 'fin'; end; end;\n"
         "function fMain(V: Variant): Variant; begin Result := IntToStr(F) + g; end;",
         Value::null(), "String '1fin'"},
        {"finally runs on break",
         "function fMain(V: Variant): Variant; var i, n: Integer; begin for i := 1 to 5 do try if i = 2 then Break; finally n := n + 1; end; Result := n; end;",
         Value::null(), "Integer 2"},
        {"nested handlers",
         "function fMain(V: Variant): Variant; begin try try fRaiseException('dentro'); except on E: Exception do fRaiseException(E.Message + '+fora'); end; except on E: Exception do Result := E.Message; end; end;",
         Value::null(), "String 'dentro+fora'"},
        {"except else", "function fMain(V: Variant): Variant; begin try fRaiseException('x'); except on E: Exception do Result := 'on'; else Result := 'else'; end; end;",
         Value::null(), "String 'on'"},
    });
}
