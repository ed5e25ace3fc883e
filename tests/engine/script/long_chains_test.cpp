// Long chains of one operator or one designator build trees as deep as they are long:
// beyond a fixed height they are a compile error at the place they pass it, never a
// crash of the compiler, the evaluation or the clean-up; up to it they compile and run,
// even on a thread with a small stack.
#include "script_test_support.h"

#include "engine/script/script_error.h"

#include <gtest/gtest.h>

namespace {

// "V <op> V <op> V ..." with `termos` terms.
QString Cadeia(const QString& termo, const QString& operador, int termos)
{
    QString texto = termo;
    texto.reserve(termos * (termo.size() + operador.size()));
    for (int i = 1; i < termos; ++i)
        texto += operador + termo;
    return texto;
}

QString ComFMain(const QString& expressao, const QString& antes = QString())
{
    return antes + QStringLiteral("\nfunction fMain(V: Variant): Variant;\nbegin\n  Result := ") + expressao
        + QStringLiteral(";\nend;");
}

struct CasoCadeia {
    const char* nome;
    QString codigo;
};

}   // namespace

TEST(ScriptLongChains, AChainBeyondTheLimitIsACompileErrorNotACrash)
{
    const QString registro = QStringLiteral("type TR = record a: Integer; end;\nvar R: TR;");
    const CasoCadeia casos[] = {
        // About the 24 kB of code that used to end the process in the compiler, and far more.
        {"additions", ComFMain(Cadeia(QStringLiteral("V"), QStringLiteral(" + "), 6000))},
        {"additions of constants", ComFMain(Cadeia(QStringLiteral("1"), QStringLiteral("+"), 60000))},
        {"string joins", ComFMain(Cadeia(QStringLiteral("'a'"), QStringLiteral("+"), 20000))},
        {"products", ComFMain(Cadeia(QStringLiteral("V"), QStringLiteral("*"), 20000))},
        {"and", ComFMain(Cadeia(QStringLiteral("(V > 1)"), QStringLiteral(" and "), 20000))},
        {"comparisons", ComFMain(Cadeia(QStringLiteral("V"), QStringLiteral(" = "), 20000))},
        {"fields", ComFMain(QStringLiteral("R") + QStringLiteral(".a").repeated(20000), registro)},
        {"indices", ComFMain(QStringLiteral("VarToStr(V)") + QStringLiteral("[1]").repeated(20000))},
        {"calls", ComFMain(QStringLiteral("IntToStr") + QStringLiteral("(1)").repeated(20000))},
        {"a chain in every argument", ComFMain(QStringLiteral("Max(%1, %1)").arg(Cadeia(QStringLiteral("V"), QStringLiteral("-"), 3000)))},
        {"statement of a hook", QStringLiteral("var X: Integer;\nbegin\n  X := %1;\nend.").arg(Cadeia(QStringLiteral("X"), QStringLiteral(" + "), 6000))},
    };
    for (const CasoCadeia& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string erro = ErroDeCompilacao(c.codigo);
        EXPECT_NE(erro.find("Expressão longa demais (mais de 1000 operações encadeadas); divida-a em partes"), std::string::npos)
            << erro;
    }
}

TEST(ScriptLongChains, TheErrorPointsAtTheOperatorThatPassesTheLimit)
{
    // Terms of two characters: the 1000th operator of "V+V+..." stands at column 2 * 1000.
    const QString codigo = QStringLiteral("function fMain(V: Variant): Variant;\nbegin\nResult := ")
        + Cadeia(QStringLiteral("V"), QStringLiteral("+"), 1500) + QStringLiteral(";\nend;");
    EXPECT_EQ(ErroDeCompilacao(codigo),
              "(3:" + std::to_string(10 + 2 * 1000) + ") Expressão longa demais (mais de 1000 operações encadeadas); divida-a em partes");
}

TEST(ScriptLongChains, ChainsUpToTheLimitRunOnASmallStack)
{
    struct Caso {
        QString codigo;
        std::string esperado;
        std::string obtido;
    };
    // 1000 levels: the longest tree the compiler accepts, with a Variant operand so that
    // nothing is folded away at compile time.
    Caso casos[] = {
        {ComFMain(QStringLiteral("V") + QStringLiteral(" + 1").repeated(999)), "Integer 1001"},
        {ComFMain(QStringLiteral("VarToStr(V)") + QStringLiteral(" + 'x'").repeated(998)),
         "String '2" + std::string(998, 'x') + "'"},
        {ComFMain(QStringLiteral("(V = 2)") + QStringLiteral(" and (V > 1)").repeated(998)), "Boolean True"},
        // Designator chains the parser accepts and the semantic pass refuses, after walking
        // down to their first link.
        {ComFMain(QStringLiteral("VarToStr(V)") + QStringLiteral("[1]").repeated(998)),
         "Compilação (4:28): Esta expressão não pode ser indexada"},
        {ComFMain(QStringLiteral("R") + QStringLiteral(".a").repeated(999), QStringLiteral("type TR = record a: Integer; end;\nvar R: TR;")),
         "Compilação (5:16): Esta expressão não tem campos"},
        {ComFMain(QStringLiteral("IntToStr") + QStringLiteral("(1)").repeated(999)),
         "Compilação (4:3015): Esta expressão não pode ser chamada"},
    };
    for (Caso& c : casos) {
        // A worker's stack far below the default 8 MB.
        ASSERT_TRUE(RodarComPilha(1024 * 1024, [&c] { c.obtido = Rodar(c.codigo, script::Value::integer(2)); }));
        EXPECT_EQ(c.obtido, c.esperado);
    }
}

TEST(ScriptLongChains, ATextBeyondTheSizeLimitIsRefusedAtOnce)
{
    const QString codigo = ComFMain(QStringLiteral("'") + QString(4 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("'"));
    EXPECT_EQ(ErroDeCompilacao(codigo), "(1:1) Código grande demais: o limite é de 4194304 caracteres");
}
