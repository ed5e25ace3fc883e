// A script that would never end is stopped: by the run's stop request, by the call depth
// limit, by the end of the native stack, or by a time limit. try..except cannot swallow it.
#include "script_test_support.h"

#include "engine/script/script_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::shared_ptr<const script::CompiledProgram> Compilado(const char* codigo)
{
    script::ErroCompilacao erro;
    auto p = script::Compilar(QString::fromUtf8(codigo), {}, erro);
    EXPECT_TRUE(p) << erro.mensagem.toStdString();
    return p;
}

// The message of the abort, or "" when the call returned.
QString Interrupcao(script::Executor& ex, const script::CompiledProgram& p)
{
    try {
        ex.chamar(*p.rotina(QStringLiteral("fMain")), {script::Value::null()});
        return QString();
    } catch (const script::ScriptAbort& e) {
        return e.mensagem();
    }
}

}   // namespace

TEST(ScriptRuntimeLimits, AStopRequestEndsAnEndlessLoopEvenInsideTryExcept)
{
    const char* codigos[] = {
        "function fMain(V: Variant): Variant; begin while True do ; end;",
        "function fMain(V: Variant): Variant; var i: Integer; begin repeat i := i + 1; until False; end;",
        "function fMain(V: Variant): Variant; begin while True do try Result := 1; except Result := 2; end; end;",
        "function fMain(V: Variant): Variant; var i: Integer; begin for i := 0 to MaxInt do for i := 0 to 10 do ; end;",
    };
    for (const char* codigo : codigos) {
        SCOPED_TRACE(codigo);
        auto p = Compilado(codigo);
        ASSERT_TRUE(p);
        std::atomic<bool> parar{false};
        script::Executor ex;
        ex.runtime().parar = &parar;
        ex.carregar(p);
        std::thread pedido([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            parar = true;
        });
        const QString msg = Interrupcao(ex, *p);
        pedido.join();
        EXPECT_EQ(msg, QStringLiteral("Execução do script interrompida."));
    }
}

TEST(ScriptRuntimeLimits, EndlessRecursionIsARuntimeErrorNotACrash)
{
    auto p = Compilado("function Sem(N: Integer): Integer; begin Result := Sem(N + 1); end;\n"
                       "function fMain(V: Variant): Variant; begin try Result := Sem(0); except Result := 'engolido'; end; end;");
    ASSERT_TRUE(p);
    script::Executor ex;
    ex.carregar(p);
    EXPECT_EQ(Interrupcao(ex, *p), QStringLiteral("Chamadas aninhadas demais (limite de 1000): recursão sem fim?"));
    // The executor is whole again afterwards.
    auto q = Compilado("function F(N: Integer): Integer; begin if N = 0 then Result := 0 else Result := 1 + F(N - 1); end;\n"
                       "function fMain(V: Variant): Variant; begin Result := F(900); end;");
    ex.carregar(q);
    EXPECT_EQ(Descrever(ex.chamar(*q->rotina(QStringLiteral("fMain")), {script::Value::null()})), "Integer 900");
}

TEST(ScriptRuntimeLimits, TheNativeStackIsGuardedOnSmallThreads)
{
    // A worker with a small stack and a depth limit far beyond what it can hold.
    auto p = Compilado("function Sem(N: Integer): Integer; begin Result := Sem(N + 1) + 1; end;\n"
                       "function fMain(V: Variant): Variant; begin Result := Sem(0); end;");
    ASSERT_TRUE(p);
    QString msg;
    ASSERT_TRUE(RodarComPilha(512 * 1024, [&] {
        script::Executor ex;
        ex.runtime().profundidadeMaxima = 1000000;
        ex.carregar(p);
        msg = Interrupcao(ex, *p);
    }));
    EXPECT_EQ(msg, QStringLiteral("Pilha esgotada: recursão profunda demais no script."));
}

TEST(ScriptRuntimeLimits, ATimeLimitEndsALongRun)
{
    auto p = Compilado("function fMain(V: Variant): Variant; var n: Integer; begin while True do n := n + 1; end;");
    ASSERT_TRUE(p);
    script::Executor ex;
    ex.runtime().prazoMs = 50;
    ex.carregar(p);
    EXPECT_EQ(Interrupcao(ex, *p), QStringLiteral("Tempo limite de execução do script esgotado (50 ms)."));
}
