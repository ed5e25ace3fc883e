// The script object: the user-function prefix read from the knowledge base, the checks of
// the routines a script defines, the editors' bookkeeping, compile messages, the per-record
// calls and the registry by name.
#include "kb_fixture.h"
#include "script_test_support.h"

#include "engine/script/code_implement.h"
#include "engine/script/editor_lists.h"
#include "engine/script/script_error.h"
#include "engine/script/script_functions.h"
#include "engine/script/script_registry.h"
#include "tests/support/test_environment.h"

#include <QSqlField>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Stored body of the project-less user function 1. It uses bare \r line ends, and the expected
// prefix texts are built from it verbatim.
const QString kSoma = QStringLiteral("function Soma(A, B: Integer): Integer;\rbegin\r  Result := A + B;\rend;");
// Dobro calls Soma, so it only compiles if Soma is declared before Dobro's body. The prefix's
// Forward declarations give that even though Dobro's body comes first.
const QString kDobro = QStringLiteral("function Dobro(X: Integer): Integer;\rbegin\r  Result := Soma(X, X);\rend;");

// Each test gets a new knowledge base file in its own temporary directory, holding projects 7 and
// 8 and three stored user functions.
class CodeImplementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        arquivo_ = CriarBaseFuncoes(pasta_.path());
        InserirProjeto(arquivo_, 7, QStringLiteral("Projeto 7"));
        InserirProjeto(arquivo_, 8, QStringLiteral("Projeto 8"));
        // Function 1 has no project, yet it appears in project 7's prefix, its lists and its
        // hints, as the tests below expect.
        InserirFuncao(arquivo_, 1, 1, QStringLiteral("Soma(A: Integer;B: Integer): Integer;"), QStringLiteral("Soma"), kSoma,
                      std::nullopt);
        // The heading is stored with surrounding spaces. The prefix declares it trimmed, while
        // ListaHintsCode hands it back exactly as stored.
        InserirFuncao(arquivo_, 2, 2, QStringLiteral("  Dobro(X: Integer): Integer;  "), QStringLiteral("Dobro"), kDobro, 7);
        // Alheia belongs to project 8, so it never appears in project 7's prefix or editor lists.
        InserirFuncao(arquivo_, 3, 2, QStringLiteral("Alheia(X: Integer): Integer;"), QStringLiteral("Alheia"),
                      QStringLiteral("function Alheia(X: Integer): Integer; begin Result := X; end;"), 8);
        kb_ = ConectarBase(arquivo_);
    }

    // Members are destroyed in reverse order, so kb_ closes its connection before pasta_ removes
    // the directory holding the file.
    QTemporaryDir pasta_;
    QString arquivo_;
    std::unique_ptr<DbConnection> kb_;
};

QString FMain(const QString& corpo)
{
    return QStringLiteral("function fMain(Value: Variant): Variant;\nbegin\n") + corpo + QStringLiteral("\nend;");
}

}   // namespace

TEST_F(CodeImplementTest, ThePrefixDeclaresEveryUserFunctionOfTheProjectBeforeAnyBody)
{
    // The arguments are owner, message sink, project, edited function, knowledge base, object
    // number and a final flag; 55 is the number the generated GetIdCurrentConnection returns.
    TCodeImplement c(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 55, true);
    // Forward declarations come first, one per user function of the project plus
    // GetIdCurrentConnection, each ending in \r. Then come the stored bodies joined by \r, and
    // last the generated function, with no separator after kSoma.
    const QString esperado =
        QStringLiteral("function Dobro(X: Integer): Integer; Forward;\r"
                       "function Soma(A: Integer;B: Integer): Integer; Forward;\r"
                       "function GetIdCurrentConnection: Integer; Forward;\r")
        + kDobro + QStringLiteral("\r") + kSoma
        + QStringLiteral("function GetIdCurrentConnection: Integer;\rbegin\r  Result := 55;\rend;");
    EXPECT_EQ(c.CodeFunctionsIndexes(), esperado);
    // The name is "CodeImplement" followed by the object number.
    EXPECT_EQ(c.Name(), QStringLiteral("CodeImplement55"));
    // Only the built-in helpers and GetIdCurrentConnection are listed; the project's user
    // functions are not.
    EXPECT_EQ(c.ListFunction(),
              QStringList({"fStrZeroStr", "fGetValueField", "fOnlyNumber", "fOnlyCharacter", "fFormatDateTime", "fReplaceWords",
                           "fRaiseException", "fStringReplace", "fiif", "fRPad", "fLPad", "fGetCompareValue",
                           "GetIdCurrentConnection"}));
    // Field code calls user functions that call each other, and learns its own number.
    ASSERT_TRUE(c.Run(FMain(QStringLiteral("  Result := Dobro(Value) + GetIdCurrentConnection;")), false, false));
    // Dobro(21) is Soma(21, 21) = 42, plus the object number 55, which gives 97.
    EXPECT_EQ(c.GetValueMain(21, false), QVariant(qlonglong(97)));
}

TEST_F(CodeImplementTest, AProjectWithoutUserFunctionsStillHasGetIdCurrentConnection)
{
    // A knowledge base without any user function.
    QTemporaryDir outra;
    // This second base file has no user functions at all.
    const QString arquivo = CriarBaseFuncoes(outra.path());
    auto kb = ConectarBase(arquivo);
    TCodeImplement vazio(DonoScript::Janela, nullptr, 9, 0, kb.get(), 10, false);
    // With no user functions to declare, the text starts with a lone \r before the single Forward
    // line.
    EXPECT_EQ(vazio.CodeFunctionsIndexes(),
              QStringLiteral("\rfunction GetIdCurrentConnection: Integer; Forward;\r"
                             "function GetIdCurrentConnection: Integer;\rbegin\r  Result := 10;\rend;"));
    ASSERT_TRUE(vazio.Run(FMain(QStringLiteral("  Result := GetIdCurrentConnection;")), false, false));
    // An invalid QVariant still reaches fMain; the result does not depend on it.
    EXPECT_EQ(vazio.GetValueMain(QVariant(), false), QVariant(qlonglong(10)));
}

TEST_F(CodeImplementTest, WithoutAProjectThereIsNoPrefix)
{
    MemoLista memo;
    // Project 0 with no knowledge base produces no prefix, so nothing declares
    // GetIdCurrentConnection.
    TCodeImplement c(DonoScript::Aplicacao, &memo, 0, 0, nullptr, 11, false);
    EXPECT_TRUE(c.CodeFunctionsIndexes().isEmpty());
    // The second argument of Compile sends the messages to the memo.
    EXPECT_FALSE(c.Compile(FMain(QStringLiteral("  Result := GetIdCurrentConnection;")), true, false));
    EXPECT_EQ(memo.linhas(), QStringList{"[Erro] (3:13): Identificador desconhecido: 'GetIdCurrentConnection'"});
}

// Line and column in messages are counted from the caller's text, not from the combined text that
// includes the prefix.
TEST_F(CodeImplementTest, CompileMessagesCountFromTheUsersTextAndNameTheUserFunction)
{
    MemoLista memo;
    TCodeImplement c(DonoScript::Aplicacao, &memo, 7, 0, kb_.get(), 12, false);
    EXPECT_TRUE(c.Compile(FMain(QStringLiteral("  Result := Soma(1, 2);")), true, false));
    EXPECT_FALSE(c.Compile(FMain(QStringLiteral("  ShowMessage('oi');")), true, false));
    // With reporting off, a successful compile writes nothing to the memo. LastCompileMessages is
    // also empty after a success.
    EXPECT_TRUE(c.Compile(FMain(QStringLiteral("  Result := 1;")), false, false));
    EXPECT_EQ(memo.linhas(), QStringList({"Compiled Successfully.", "[Erro] (3:3): Identificador desconhecido: 'ShowMessage'"}));
    EXPECT_EQ(c.LastCompileMessages(), QStringList());

    // A stored function that no longer compiles is named in the message, at its own line.
    InserirFuncao(arquivo_, 4, 2, QStringLiteral("Quebrada: Integer;"), QStringLiteral("Quebrada"),
                  QStringLiteral("function Quebrada: Integer;\rbegin\r  Result := Inexistente;\rend;"), 7);
    memo.limpar();
    // d is built after the broken function was inserted, so its prefix includes Quebrada, while
    // c's does not.
    TCodeImplement d(DonoScript::Aplicacao, &memo, 7, 0, kb_.get(), 13, false);
    EXPECT_FALSE(d.Compile(FMain(QStringLiteral("  Result := 1;")), true, false));
    EXPECT_EQ(memo.linhas(), QStringList{"[Erro] Função de usuário Quebrada (3:13): Identificador desconhecido: 'Inexistente'"});
}

TEST_F(CodeImplementTest, FMainMustTakeAndReturnOneVariant)
{
    // Each text breaks the signature in a different way: a String parameter, a String result, two
    // parameters, a var parameter, a procedure, or no parameter at all. The name matches
    // regardless of case, as FMAIN shows.
    const char* recusados[] = {
        "function fMain(Value: String): String;\nbegin\nend;",
        "function fMain(Value: Variant): String;\nbegin\nend;",
        "function fMain(A, B: Variant): Variant;\nbegin\nend;",
        "function fMain(var Value: Variant): Variant;\nbegin\nend;",
        "procedure fMain(Value: Variant);\nbegin\nend;",
        "function FMAIN: Variant;\nbegin\nend;",
    };
    for (const char* codigo : recusados) {
        SCOPED_TRACE(codigo);
        MemoLista memo;
        TCodeImplement c(DonoScript::Janela, &memo, 0, 0, nullptr, 14, true);
        EXPECT_FALSE(c.Compile(QString::fromUtf8(codigo), true, false));
        ASSERT_EQ(memo.linhas().size(), 1);
        // Every refusal gives the same message, whatever part of the signature is wrong.
        EXPECT_TRUE(memo.linhas()[0].endsWith(QStringLiteral("): Número de parâmetros inválido"))) << memo.linhas()[0].toStdString();
    }
    TCodeImplement c(DonoScript::Janela, nullptr, 0, 0, nullptr, 14, true);
    // Capital letters in the name, a const parameter and any parameter name are all accepted.
    EXPECT_TRUE(c.Compile(QStringLiteral("function FMain(const QualquerNome: Variant): Variant; begin end;"), false, false));
}

TEST_F(CodeImplementTest, RoutinesBeginningWithFAreReserved)
{
    // Lower-case names and the single letter F are refused as well.
    for (const char* nome : {"FormatarCPF", "formatarCPF", "F"}) {
        SCOPED_TRACE(nome);
        MemoLista memo;
        TCodeImplement c(DonoScript::Janela, &memo, 7, 0, kb_.get(), 15, false);
        const QString codigo = QStringLiteral("function %1(S: String): String;\rbegin\r  Result := S;\rend;").arg(QLatin1String(nome));
        EXPECT_FALSE(c.Compile(codigo, true, false));
        // Column 10 is where the name starts after the 9 characters of "function ".
        EXPECT_EQ(memo.linhas(), QStringList{QStringLiteral("[Erro] (1:10): Function Initiated with letter \"F\" reserved. "
                                                         "Function Error: %1")
                                              .arg(QLatin1String(nome))});
    }
}

TEST_F(CodeImplementTest, FieldCodeWithoutFMainCompilesAndGivesAnEmptyValue)
{
    // The body declares only a helper routine, with no fMain.
    TCodeImplement c(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 16, true);
    ASSERT_TRUE(c.Run(QStringLiteral("function Auxiliar: Integer; begin Result := 1; end;"), false, false));
    // With no fMain, the result is an invalid QVariant, and VK::Empty through the Value interface.
    EXPECT_FALSE(c.GetValueMain(5, false).isValid());
    EXPECT_EQ(c.GetValueMainValor(script::Value::integer(5), false).k, script::VK::Empty);
}

TEST_F(CodeImplementTest, AnUnassignedResultIsNull)
{
    TCodeImplement c(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 17, true);
    ASSERT_TRUE(c.Run(FMain(QStringLiteral("  if Value = 1 then Result := 'um';")), false, false));
    // When fMain runs but never assigns Result, the value is Null, not Empty.
    EXPECT_EQ(c.GetValueMainValor(script::Value::integer(2), false).k, script::VK::Null);
    EXPECT_EQ(c.GetValueMain(1, false), QVariant(QStringLiteral("um")));
}

TEST_F(CodeImplementTest, SkipStartsFalseForEveryRecord)
{
    TCodeImplement c(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 18, true);
    const QString codigo = FMain(QStringLiteral("  if Value = 'pular' then Skip := True;\n  Result := Value;"));
    const struct {
        const char* valor;
        bool pula;
    } registros[] = {{"pular", true}, {"manter", false}, {"pular", true}, {"pular", true}, {"outro", false}};
    for (const auto& r : registros) {
        SCOPED_TRACE(r.valor);
        c.Clear();
        ASSERT_TRUE(c.Run(codigo, false, false));
        c.GetValueMain(QString::fromUtf8(r.valor), false);
        EXPECT_EQ(c.GetValueVarSkip(), r.pula);
    }
    // Clear alone also leaves Skip false, without any run.
    c.Clear();
    EXPECT_FALSE(c.GetValueVarSkip());
}

TEST_F(CodeImplementTest, GlobalsStartOverForEveryRecordAlthoughTheCodeIsCompiledOnce)
{
    MemoLista memo;
    TCodeImplement c(DonoScript::Aplicacao, &memo, 7, 0, kb_.get(), 19, true);
    // Contador is a global of the script, and it holds 0 again at the start of every record.
    const QString codigo = QStringLiteral("var Contador: Integer;\nfunction fMain(Value: Variant): Variant;\n"
                                          "begin Contador := Contador + 1; Result := Contador; end;");
    for (int k = 0; k < 100; ++k) {
        c.Clear();
        // Run keeps the compiled code for identical text across Clear, so the memo gets a single
        // line in all 100 rounds.
        ASSERT_TRUE(c.Run(codigo, true, false));
        ASSERT_EQ(c.GetValueMain(QVariant(), false), QVariant(qlonglong(1)));
    }
    EXPECT_EQ(memo.linhas(), QStringList{"Compiled Successfully."});   // compiled once, not per record
}

TEST_F(CodeImplementTest, ACompileErrorIsReportedOnceAndNeverBecomesSilentNulls)
{
    MemoLista memo;
    TCodeImplement c(DonoScript::Aplicacao, &memo, 7, 0, kb_.get(), 20, true);
    const QString codigo = FMain(QStringLiteral("  Result := Nada;"));
    for (int k = 0; k < 5; ++k) {
        c.Clear();
        // A failed compile is kept too: each later Run returns false without reporting again.
        EXPECT_FALSE(c.Run(codigo, false, false));
        try {
            c.GetValueMain(1, false);
            ADD_FAILURE() << "GetValueMain gave a value for code that does not compile";
        } catch (const script::ScriptError& e) {
            // The compile message is wrapped in the ScriptError, so a record never gets a silent
            // Null from code that does not compile.
            EXPECT_EQ(e.mensagem(),
                      QStringLiteral("O código do campo não compila: [Erro] (3:13): Identificador desconhecido: 'Nada'"));
        }
    }
    EXPECT_EQ(memo.linhas(), QStringList{"[Erro] (3:13): Identificador desconhecido: 'Nada'"});
    EXPECT_EQ(c.LastCompileMessages(), memo.linhas());
    // The next table reports it again.
    c.ForgetCompiled();
    EXPECT_FALSE(c.Run(codigo, false, false));
    EXPECT_EQ(memo.linhas().size(), 2);
}

TEST_F(CodeImplementTest, EditorModeCompilesAndReportsOnEveryCall)
{
    MemoLista memo;
    // With the last constructor argument false, every Run compiles and writes its messages again.
    TCodeImplement c(DonoScript::Aplicacao, &memo, 7, 0, kb_.get(), 21, false);
    const QString quebrado = FMain(QStringLiteral("  Result := Nada;"));
    EXPECT_FALSE(c.Run(quebrado, true, false));
    EXPECT_FALSE(c.Run(quebrado, true, false));
    // The preview of a script that does not compile still prints its lines, with Null.
    EXPECT_FALSE(c.GetValueMain(QStringLiteral("x"), true).isValid());
    EXPECT_EQ(memo.linhas(), QStringList({"[Erro] (3:13): Identificador desconhecido: 'Nada'",
                                       "[Erro] (3:13): Identificador desconhecido: 'Nada'", "Value: x", "Result: "}));
    memo.limpar();
    ASSERT_TRUE(c.Run(FMain(QStringLiteral("  Result := Value * 2;")), true, false));
    EXPECT_EQ(c.GetValueMain(2.5, true), QVariant(5.0));
    // The value is printed with a decimal comma, 2,5, and the double result 5.0 is printed as 5.
    EXPECT_EQ(memo.linhas(), QStringList({"Compiled Successfully.", "Value: 2,5", "Result: 5"}));
}

TEST_F(CodeImplementTest, TheUserFunctionEditorCountsTheNewFunctions)
{
    struct Caso {
        const char* nome;
        // funcaoEditada is the id of the stored function being edited, or 0 for a new one. Id 2 is
        // Dobro.
        int funcaoEditada;
        const char* codigo;
        int contagem;
        const char* ultimoNome;
        // The expected heading has one parameter per name, each written as "Name: Type" and joined
        // by ";". A routine without parameters gets empty parentheses, var and const are repeated
        // on each name, and types are kept as written.
        const char* cabecalho;
    } casos[] = {
        {"one new function", 0, "function Triplo(A, B: Integer): Integer;\rbegin\r  Result := Soma(A, Soma(A, A)) + B;\rend;", 1,
         "Triplo", "Triplo(A: Integer;B: Integer): Integer;"},
        {"two new functions", 0,
         "function Um: Integer; begin Result := 1; end;\rfunction Dois: Integer; begin Result := Um + Um; end;", 2, "Dois",
         "Dois(): Integer;"},
        {"calling other user functions only", 0, "function Quadruplo(X: Integer): Integer; begin Result := Dobro(Dobro(X)); end;",
         1, "Quadruplo", "Quadruplo(X: Integer): Integer;"},
        {"editing a stored function", 2, "function Dobro(X: Integer): Integer;\rbegin\r  Result := X * 2;\rend;", 1, "Dobro",
         "Dobro(X: Integer): Integer;"},
        {"editing a stored function and changing its parameters", 2,
         "function Dobro(X, Y: Integer): Integer;\rbegin\r  Result := (X + Y) * 2;\rend;", 1, "Dobro",
         "Dobro(X: Integer;Y: Integer): Integer;"},
        {"renaming the edited function", 2, "function Duplica(X: Integer): Integer; begin Result := X * 2; end;", 1, "Duplica",
         "Duplica(X: Integer): Integer;"},
        {"var and const parameters are kept", 0,
         "procedure Troca(var A, B: Integer; const Passo: Integer); var t: Integer; begin t := A; A := B; B := t + Passo; end;", 1,
         "Troca", "Troca(var A: Integer;var B: Integer;const Passo: Integer);"},
        {"a parameter type as written", 0, "function Junta(L: array of String): string; begin end;", 1, "Junta",
         "Junta(L: array of String): string;"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        MemoLista memo;
        // An editor-window object with number 1 does not clash with the application's registry.
        TCodeImplement c(DonoScript::Janela, &memo, 7, caso.funcaoEditada, kb_.get(), 1, false);
        ASSERT_TRUE(c.Compile(QString::fromUtf8(caso.codigo), true, false)) << memo.linhas().join(QLatin1Char('\n')).toStdString();
        // Only routines defined in the text are counted. Calls to stored functions such as Soma or
        // Dobro add nothing, and editing function 2 under its own name counts once.
        EXPECT_EQ(c.CountFunction(), caso.contagem);
        EXPECT_EQ(c.LastFunctionName(), QString::fromUtf8(caso.ultimoNome));
        EXPECT_EQ(c.LastFunctionParams(), QString::fromUtf8(caso.cabecalho));
        EXPECT_EQ(memo.linhas(), QStringList{"Compiled Successfully."});
    }
}

TEST_F(CodeImplementTest, AStoredHeadingOfAProcedureDeclaresItInThePrefix)
{
    // What the editor stores for the procedure above compiles as part of every script.
    InserirFuncao(arquivo_, 5, 2, QStringLiteral("Troca(var A: Integer;var B: Integer;const Passo: Integer);"),
                  QStringLiteral("Troca"),
                  QStringLiteral("procedure Troca(var A, B: Integer; const Passo: Integer); var t: Integer; begin t := A; "
                                 "A := B; B := t + Passo; end;"),
                  7);
    TCodeImplement c(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 22, true);
    // The replace inserts a var section before fMain's single begin, since the body itself
    // contains no begin.
    ASSERT_TRUE(c.Run(FMain(QStringLiteral("  x := 1; y := 2; Troca(x, y, 10); Result := IntToStr(x) + '/' + IntToStr(y);"))
                          .replace(QStringLiteral("begin"), QStringLiteral("var x, y: Integer;\nbegin")),
                      false, false));
    // Trace with x = 1 and y = 2: t becomes 1, A becomes 2, and B becomes 1 + 10 = 11, so the
    // result is "2/11".
    EXPECT_EQ(c.GetValueMain(QVariant(), false), QVariant(QStringLiteral("2/11")));
}

TEST_F(CodeImplementTest, TheNumberOfAnApplicationObjectIsUniqueWhileItLives)
{
    auto primeiro = std::make_unique<TCodeImplement>(DonoScript::Aplicacao, nullptr, 0, 0, nullptr, 10, false);
    try {
        // While an application-owned object with the same number is alive, constructing another
        // throws ErroNomeDuplicado.
        TCodeImplement segundo(DonoScript::Aplicacao, nullptr, 0, 0, nullptr, 10, false);
        ADD_FAILURE() << "a second CodeImplement10 was created";
    } catch (const ErroNomeDuplicado& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Já existe um componente com o nome CodeImplement10."));
    }
    // An editor window's object is not among the application's.
    TCodeImplement daJanela(DonoScript::Janela, nullptr, 0, 0, nullptr, 10, false);
    // Once the first object is destroyed, its name is free again.
    primeiro.reset();
    EXPECT_NO_THROW(TCodeImplement(DonoScript::Aplicacao, nullptr, 0, 0, nullptr, 10, false));
}

TEST_F(CodeImplementTest, FGetValueFieldReadsTheCurrentRecordOfItsObject)
{
    QSqlRecord registro;
    QSqlField nome(QStringLiteral("NOME"), QMetaType(QMetaType::QString));
    nome.setValue(QStringLiteral("Ana"));
    QSqlField saldo(QStringLiteral("SALDO"), QMetaType(QMetaType::Double));
    // The double field holds the text "10.50"; multiplied by 2 it prints as 21.
    saldo.setValue(QStringLiteral("10.50"));   // a NUMERIC read in high precision
    QSqlField nulo(QStringLiteral("OBS"), QMetaType(QMetaType::QString));
    registro.append(nome);
    registro.append(saldo);
    registro.append(nulo);
    RecordDataSet linha(registro);

    TCodeImplement c(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 23, true);
    const struct {
        const char* expressao;
        const char* esperado;
    } casos[] = {
        {"fGetValueField('nome', GetIdCurrentConnection)", "Ana"},
        {"fGetValueField('SALDO', GetIdCurrentConnection) * 2", "21"},
        {"VarIsNull(fGetValueField('OBS', GetIdCurrentConnection))", "True"},
        {"VarIsEmpty(fGetValueField('', GetIdCurrentConnection))", "True"},
        {"VarIsEmpty(fGetValueField('NOME', 0))", "True"},
        {"fGetValueField('IDADE', GetIdCurrentConnection)", "Erro: Campo 'IDADE' não encontrado"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.expressao);
        c.Clear();
        // The data set is set again after every Clear, before the run.
        c.setDataSet(&linha);
        ASSERT_TRUE(c.Run(FMain(QStringLiteral("  Result := %1;").arg(QLatin1String(caso.expressao))), false, false));
        std::string obtido;
        try {
            obtido = c.VarToStr(c.GetValueMain(QVariant(), false)).toStdString();
        } catch (const script::ScriptError& e) {
            obtido = "Erro: " + e.mensagem().toStdString();
        }
        EXPECT_EQ(obtido, caso.esperado);
    }
    // The same object number seen from another thread is not handed over.
    c.Clear();
    c.setDataSet(&linha);
    bool vazio = false;
    // The same number looked up from a thread other than the one that ran the object gives Empty.
    std::thread outra([&] { vazio = script::ValorCampoDoObjeto(QStringLiteral("NOME"), 23).k == script::VK::Empty; });
    outra.join();
    EXPECT_TRUE(vazio);
}

TEST_F(CodeImplementTest, ErrorsOfTheScriptReachTheCaller)
{
    TCodeImplement c(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 24, true);
    ASSERT_TRUE(c.Run(FMain(QStringLiteral("  if Value = '' then fRaiseException('CPF obrigatório');\n  Result := Value;")), false, false));
    try {
        c.GetValueMain(QString(), false);
        ADD_FAILURE();
    } catch (const script::ScriptError& e) {
        // The text passed to fRaiseException becomes the ScriptError message unchanged.
        EXPECT_EQ(e.mensagem(), QStringLiteral("CPF obrigatório"));
    }
    // After a run-time error the object is still usable for the next record.
    EXPECT_EQ(c.GetValueMain(QStringLiteral("1"), false), QVariant(QStringLiteral("1")));

    // The editors can show where a run-time error happened, in the user's text or in a user function.
    InserirFuncao(arquivo_, 6, 2, QStringLiteral("Divide(A: Integer): Integer;"), QStringLiteral("Divide"),
                  QStringLiteral("function Divide(A: Integer): Integer;\rbegin\r  Result := 10 div A;\rend;"), 7);
    TCodeImplement d(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 27, true);
    const struct {
        const char* corpo;
        const char* local;
    } casos[] = {
        {"  Result := 1;\n  Result := StrToInt('x');", "(4:3)"},
        {"  Result := Divide(0);", "Função de usuário Divide (3:3)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.corpo);
        d.Clear();
        ASSERT_TRUE(d.Run(FMain(QString::fromUtf8(caso.corpo)), false, false));
        try {
            d.GetValueMain(QVariant(), false);
            ADD_FAILURE();
        } catch (const script::ScriptError& e) {
            EXPECT_EQ(d.LocalDoErro(e), QString::fromUtf8(caso.local));
        }
    }
}

TEST_F(CodeImplementTest, TheRunsStopRequestEndsAnEndlessFieldCode)
{
    // The flag is declared before c, so it outlives the object that holds its address.
    std::atomic<bool> parar{false};
    TCodeImplement c(DonoScript::Aplicacao, nullptr, 7, 0, kb_.get(), 25, true);
    c.setStopRequest(&parar);
    ASSERT_TRUE(c.Run(FMain(QStringLiteral("  while True do Result := 1;")), false, false));
    std::thread pedido([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        parar = true;
    });
    // The loop never ends by itself; only the flag raised 30 ms later in the other thread ends it,
    // with ScriptAbort.
    EXPECT_THROW(c.GetValueMain(1, false), script::ScriptAbort);
    pedido.join();
}

TEST_F(CodeImplementTest, TheClipboardGetsTheWholeCompiledText)
{
    QString copiado;
    TCodeImplement c(DonoScript::Janela, nullptr, 7, 0, kb_.get(), 26, false);
    c.setClipboardSink([&](const QString& t) { copiado = t; });
    const QString codigo = FMain(QStringLiteral("  Result := 1;"));
    // With the third argument false, nothing is handed to the clipboard sink.
    c.Compile(codigo, false, false);
    EXPECT_TRUE(copiado.isEmpty());
    c.Compile(codigo, false, true);
    // With it true, the sink gets the prefix, a \r and the caller's text.
    EXPECT_EQ(copiado, c.CodeFunctionsIndexes() + QStringLiteral("\r") + codigo);
}

TEST_F(CodeImplementTest, EditorListsNameTheLanguageTheFunctionsAndTheUserFunctions)
{
    const QStringList colunas{QStringLiteral("CPF"), QStringLiteral("NOME")};
    // The list holds reserved words, then known names, then the given columns, then the project's
    // user functions, in that order.
    const QStringList auto1 = ListaAutoCompletarCode(&colunas, kb_.get(), 7);
    EXPECT_EQ(auto1.first(), QStringLiteral("and"));
    // The last four are the two columns and the user functions Dobro and Soma; Alheia, of project
    // 8, is not there.
    EXPECT_EQ(auto1.mid(auto1.size() - 4), QStringList({"CPF", "NOME", "Dobro", "Soma"}));
    EXPECT_EQ(auto1.mid(0, auto1.size() - 4), PalavrasReservadasCode() + NomesConhecidosCode());
    for (const char* nome : {"fStrZeroStr", "fGetValueField", "IntToStr", "Copy", "TDateTime", "rfReplaceAll",
                             "tcOrigem", "Result", "_AValue", "GetIdCurrentConnection"})
        EXPECT_TRUE(auto1.contains(QString::fromLatin1(nome))) << nome;

    const QStringList dicas = ListaHintsCode(kb_.get(), 7);
    EXPECT_EQ(dicas.first(), QStringLiteral("Copy(const S: String; Index, Count: Integer): String;"));
    EXPECT_TRUE(dicas.contains(QStringLiteral("fStrZeroStr(_AText: String; _AQuant: Integer): String;")));
    EXPECT_TRUE(dicas.contains(QStringLiteral("fRaiseException(_AMensage: String);")));
    // Stored headings are listed last and verbatim, including Dobro's surrounding spaces.
    EXPECT_EQ(dicas.mid(dicas.size() - 3),
              QStringList({"GetIdCurrentConnection: Integer;", "  Dobro(X: Integer): Integer;  ",
                           "Soma(A: Integer;B: Integer): Integer;"}));
}

TEST_F(CodeImplementTest, ConcurrentRunsEachFindOnlyTheirOwnObject)
{
    // Four conversion threads at once, each with its own object, record and number; the
    // registry by name is shared by all of them.
    constexpr int kThreads = 4;
    constexpr int kRegistros = 2000;
    const QString codigo = QStringLiteral(
        "function fMain(Value: Variant): Variant;\n"
        "begin\n"
        "  Result := VarToStr(fGetValueField('THREAD', GetIdCurrentConnection)) + ':' + VarToStr(Value);\n"
        "end;");
    // The prefix text is read here, in this thread's connection; each worker gets it through
    // an object without a project and a GetIdCurrentConnection of its own.
    std::vector<std::thread> threads;
    std::atomic<int> erros{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const int numero = 100 + t;
            // Each object is built inside its own thread, with a number of its own in the range
            // 100 to 103, and with neither project nor knowledge base.
            TCodeImplement c(DonoScript::Aplicacao, nullptr, 0, 0, nullptr, numero, true);
            const QString texto = QStringLiteral("function GetIdCurrentConnection: Integer; begin Result := %1; end;\n").arg(numero)
                                  + codigo;
            QSqlRecord r;
            r.append(QSqlField(QStringLiteral("THREAD"), QMetaType(QMetaType::Int)));
            r.setValue(0, numero);
            RecordDataSet linha(r);
            for (int k = 0; k < kRegistros; ++k) {
                c.Clear();
                c.setDataSet(&linha);
                // Any failed compile or mismatched "number:record" value counts as one error, so a
                // value read through another thread's object would show up here.
                if (!c.Run(texto, false, false)
                    || c.GetValueMain(k, false).toString() != QStringLiteral("%1:%2").arg(numero).arg(k))
                    ++erros;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(erros.load(), 0);
    // After the threads end and their objects are destroyed, none of the four names stays
    // registered.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_FALSE(ScriptRegistry::instance().existe(QStringLiteral("CodeImplement%1").arg(100 + t)));
}

TEST_F(CodeImplementTest, TheEditorsTemplatesCompileAsTheyStand)
{
    // The template of a new field code and of a new user function, as the editors write them.
    const QString campo = QStringLiteral("{Função Ponto de Entrada e Retorno Ostravelt}\r\nfunction fMain(_AValue: Variant):Variant;\r\n"
                                         "begin\r\n  {Implemente seu código aqui}\r\n  Result := _AValue;\r\nend;");
    MemoLista memo;
    TCodeImplement preview(DonoScript::Aplicacao, &memo, 7, 0, kb_.get(), 10, false);
    ASSERT_TRUE(preview.Run(campo, true, false));
    EXPECT_EQ(preview.GetValueMain(QStringLiteral("abc"), true), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(memo.linhas(), QStringList({"Compiled Successfully.", "Value: abc", "Result: abc"}));

    TCodeImplement editor(DonoScript::Janela, nullptr, 7, 0, kb_.get(), 1, false);
    ASSERT_TRUE(editor.Compile(QStringLiteral("function NewFunction_12(_AValue: Variant):Variant;\nbegin\n  Result := _AValue;\nend;"),
                               true, false));
    EXPECT_EQ(editor.CountFunction(), 1);
    EXPECT_EQ(editor.LastFunctionName(), QStringLiteral("NewFunction_12"));
    // The heading is normalized: ":Variant" in the text becomes ": Variant".
    EXPECT_EQ(editor.LastFunctionParams(), QStringLiteral("NewFunction_12(_AValue: Variant): Variant;"));
}
