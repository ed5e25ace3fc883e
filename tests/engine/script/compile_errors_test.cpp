// What the compiler refuses, with the line and column of the place it points at.
#include "script_test_support.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    const char* codigo;
    const char* esperado;
};

}   // namespace

TEST(ScriptCompileErrors, ReportTheMessageAtItsLineAndColumn)
{
    // The column marks the offending token, not the start of the statement. For "  i := 'texto';"
    // it is 8, the quote after "i := ", and a missing ';' is reported at 4:3, where the next
    // Result begins. In "  case 1 of 1: ; 0..2: ;" column 18 is the 0 of the range that overlaps
    // label 1. Skip is already declared, so declaring it again fails like any duplicate. A lone CR
    // and a CRLF each end one line, so both variants put Nada at 4:3.
    const Caso casos[] = {
        {"unknown identifier",
         "function fMain(V: Variant): Variant;\nbegin\n  ShowMessage('oi');\nend;", "(3:3) Identificador desconhecido: 'ShowMessage'"},
        {"no dialogs at all",
         "function fMain(V: Variant): Variant;\nbegin\n  MessageDlg('x', 0, 0, 0);\nend;", "(3:3) Identificador desconhecido: 'MessageDlg'"},
        {"missing semicolon",
         "function fMain(V: Variant): Variant;\nbegin\n  Result := 1\n  Result := 2;\nend;", "(4:3) Esperado ';', mas encontrado 'Result'"},
        {"unterminated string",
         "function fMain(V: Variant): Variant;\nbegin\n  Result := 'abc;\nend;", "(3:13) Texto não terminado"},
        {"unterminated comment", "function fMain(V: Variant): Variant;\n{ sem fim\nbegin end;", "(2:1) Comentário não terminado"},
        {"invalid character", "function fMain(V: Variant): Variant;\nbegin\n  Result := 1 ? 2;\nend;",
         "(3:15) Caractere inválido: '?'"},
        {"type mismatch", "function fMain(V: Variant): Variant; var i: Integer;\nbegin\n  i := 'texto';\nend;",
         "(3:8) Tipos incompatíveis: 'Integer' e 'String'"},
        {"float into integer", "function fMain(V: Variant): Variant; var i: Integer;\nbegin\n  i := 2.5;\nend;",
         "(3:8) Tipos incompatíveis: 'Integer' e 'Double'"},
        {"operator on the wrong types", "function fMain(V: Variant): Variant;\nbegin\n  Result := 'a' - 1;\nend;",
         "(3:17) Operador não aplicável aos tipos 'String' e 'Integer'"},
        {"another unit", "uses SysUtils;\nfunction fMain(V: Variant): Variant; begin end;", "(1:6) Unidade não encontrada: 'SysUtils'"},
        {"with is not supported", "function fMain(V: Variant): Variant;\nbegin\n  with V do ;\nend;",
         "(3:3) A instrução with não é suportada"},
        {"classes are not supported", "type TX = class end;", "(1:11) Classes e objetos não são suportados"},
        {"nested routines are not supported",
         "function fMain(V: Variant): Variant;\n  function Dentro: Integer; begin end;\nbegin end;",
         "(2:3) Rotinas aninhadas não são suportadas"},
        {"break outside a loop", "function fMain(V: Variant): Variant;\nbegin\n  Break;\nend;", "(3:3) 'Break' fora de um laço"},
        {"redeclared identifier", "var a: Integer;\nvar a: String;", "(2:5) Identificador redeclarado: 'a'"},
        {"redeclaring Skip", "var Skip: Integer;", "(1:5) Identificador redeclarado: 'Skip'"},
        {"unknown type", "var a: Inteiro;", "(1:8) Tipo desconhecido: 'Inteiro'"},
        {"too many arguments", "function fMain(V: Variant): Variant;\nbegin\n  Result := IntToStr(1, 2);\nend;",
         "(3:21) Número de argumentos inválido na chamada de 'IntToStr': esperado 1, informado 2"},
        {"assignment to a constant", "const K = 1;\nfunction fMain(V: Variant): Variant;\nbegin\n  K := 2;\nend;",
         "(4:3) Uma constante não pode ser alterada: 'K'"},
        {"var argument that is no variable",
         "procedure P(var X: Integer); begin end;\nfunction fMain(V: Variant): Variant;\nbegin\n  P(1 + 2);\nend;",
         "(4:7) Um argumento var precisa ser uma variável"},
        {"var argument of another type",
         "procedure P(var X: Integer); begin end;\nfunction fMain(V: Variant): Variant; var s: String;\nbegin\n  P(s);\nend;",
         "(4:5) O argumento var 'X' deve ser uma variável do tipo 'Integer'"},
        {"procedure used as a value",
         "procedure P; begin end;\nfunction fMain(V: Variant): Variant;\nbegin\n  Result := P;\nend;",
         "(4:13) 'P' é uma procedure e não retorna valor"},
        {"forward without a body", "function X: Integer; forward;\nfunction fMain(V: Variant): Variant; begin end;",
         "(1:10) Declaração forward sem implementação: 'X'"},
        {"body differing from its forward",
         "function X(A: Integer): Integer; forward;\nfunction X(A: String): Integer; begin end;",
         "(2:10) A declaração de 'X' difere da declaração anterior"},
        {"duplicate case label", "function fMain(V: Variant): Variant;\nbegin\n  case 1 of 1: ; 0..2: ; end;\nend;",
         "(3:18) Rótulo de case duplicado"},
        {"nesting too deep", nullptr, "(1:118) Código aninhado demais"},
        {"lone CR counts lines", "function fMain(V: Variant): Variant;\rbegin\r\r  Nada;\rend;", "(4:3) Identificador desconhecido: 'Nada'"},
        {"CRLF counts lines once", "function fMain(V: Variant): Variant;\r\nbegin\r\n\r\n  Nada;\r\nend;",
         "(4:3) Identificador desconhecido: 'Nada'"},
        {"a Variant cannot be indexed", "function fMain(V: Variant): Variant;\nbegin\n  Result := V[1];\nend;",
         "(3:15) Um Variant não pode ser indexado; converta-o antes (VarToStr)"},
    };
    // SCOPED_TRACE puts the case name on every failure, since all cases run inside one test.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString codigo;
        // A null codigo selects the generated text below instead of a literal.
        if (c.codigo) {
            codigo = QString::fromUtf8(c.codigo);
        } else {
            // A hostile text: parentheses nested far beyond any real script.
            codigo = QStringLiteral("var x: Integer = ") + QString(300, QLatin1Char('(')) + QLatin1Char('1')
                     + QString(300, QLatin1Char(')')) + QLatin1Char(';');
        }
        EXPECT_EQ(ErroDeCompilacao(codigo), c.esperado);
    }
}

TEST(ScriptCompileErrors, AScriptWithoutFMainCompiles)
{
    EXPECT_EQ(ErroDeCompilacao(QStringLiteral("function Outra: Integer; begin Result := 1; end;")), "");
    // A null QString compiles without error as well.
    EXPECT_EQ(ErroDeCompilacao(QString()), "");
}
