// A script that would never end is stopped: by the run's stop request, by the call depth
// limit, by the end of the native stack, or by a time limit; one that would take all the
// memory ends at the limits of a text and an array. try..except cannot swallow either.
#include "script_test_support.h"

#include "engine/script/script_error.h"

#include <QElapsedTimer>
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

// The message of the limit that ended the call (the script's own failure, not a stop), or
// "" when the call returned.
QString Limite(script::Executor& ex, const script::CompiledProgram& p)
{
    try {
        ex.chamar(*p.rotina(QStringLiteral("fMain")), {script::Value::null()});
        return QString();
    } catch (const script::ScriptLimite& e) {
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
    EXPECT_EQ(Limite(ex, *p), QStringLiteral("Tempo limite de execução do script esgotado (50 ms)."));
}


TEST(ScriptRuntimeLimits, TextsAndArraysBeyondTheirLimitEndTheScriptBeforeTheMemoryIsTaken)
{
    const QString texto = QStringLiteral("Texto grande demais (%1 caracteres): o limite é de 67108864 caracteres");
    const QString array = QStringLiteral("Array grande demais (%1 elementos): o limite é de 4194304 elementos");
    const struct {
        const char* codigo;
        QString mensagem;
    } casos[] = {
        // Doubling forever: the string, in place and as a new value, and the Variant result.
        {"function fMain(V: Variant): Variant; var s: string; begin s := 'x'; while True do s := s + s; end;",
         texto.arg(134217728)},
        {"function fMain(V: Variant): Variant; var s, t: string; begin s := 'x'; while True do begin t := s + s; s := t; end; end;",
         texto.arg(134217728)},
        {"function fMain(V: Variant): Variant; begin Result := 'x'; while True do Result := Result + Result; end;",
         texto.arg(134217728)},
        // try..except does not swallow it.
        {"function fMain(V: Variant): Variant; var s: string; begin s := 'x'; try while True do s := s + s; "
         "except Result := 'engolido'; end; end;",
         texto.arg(134217728)},
        {"function fMain(V: Variant): Variant; begin Result := StringOfChar('x', 2147483647); end;", texto.arg(2147483647)},
        {"function fMain(V: Variant): Variant; var s: string; begin SetLength(s, 2147483647); end;", texto.arg(2147483647)},
        {"function fMain(V: Variant): Variant; begin Result := DupeString('ab', 2000000000); end;", texto.arg(4000000000LL)},
        {"function fMain(V: Variant): Variant; begin Result := fLPad('a', 2000000000, '0'); end;", texto.arg(1999999999)},
        {"function fMain(V: Variant): Variant; begin Result := fStrZeroStr('1', 2000000000); end;", texto.arg(2000000000)},
        {"function fMain(V: Variant): Variant; begin Result := IntToHex(1, 2000000000); end;", texto.arg(2000000000)},
        {"function fMain(V: Variant): Variant; begin Result := Format('%2000000000d', [1]); end;", texto.arg(2000000000)},
        {"function fMain(V: Variant): Variant; begin Result := Format('%.2000000000d', [1]); end;", texto.arg(2000000000)},
        {"function fMain(V: Variant): Variant; begin "
         "Result := StringReplace(StringOfChar('a', 1000), 'a', StringOfChar('b', 100000), [rfReplaceAll]); end;",
         texto.arg(67200328)},
        {"function fMain(V: Variant): Variant; begin "
         "Result := fReplaceWords('a a a a a a a a', 'a', StringOfChar('b', 10000000), [rfReplaceAll]); end;",
         texto.arg(80000007)},
        {"function fMain(V: Variant): Variant; var s: string; begin s := StringOfChar('a', 40000000); "
         "Insert(s, s, 1); end;",
         texto.arg(80000000)},
        {"function fMain(V: Variant): Variant; var a: array of Integer; begin SetLength(a, 2000000000); end;",
         array.arg(2000000000)},
        {"type T = array[1..1000] of Integer; function fMain(V: Variant): Variant; var a: array of T; "
         "begin SetLength(a, 5000); end;",
         array.arg(5000000)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        auto p = Compilado(caso.codigo);
        ASSERT_TRUE(p);
        script::Executor ex;
        ex.carregar(p);
        EXPECT_EQ(Limite(ex, *p), caso.mensagem);
    }
}

TEST(ScriptRuntimeLimits, AStaticArrayBeyondTheLimitDoesNotCompile)
{
    EXPECT_EQ(ErroDeCompilacao(QStringLiteral("function fMain(V: Variant): Variant; var a: array[0..999999, 0..999999] of Integer; "
                                              "begin end;")),
              "(1:51) Array estático grande demais: o limite é de 4194304 elementos");
    EXPECT_EQ(ErroDeCompilacao(QStringLiteral("function fMain(V: Variant): Variant; var a: array[1..1000, 1..1000] of Integer; "
                                              "begin end;")),
              "");
}

TEST(ScriptRuntimeLimits, TheTimeLimitIsSeenInsideLongBuiltInsAndTheExecutorRunsOnAfterwards)
{
    // Far fewer loop steps than the interpreter counts between two looks at the clock, each
    // one a long built-in.
    auto p = Compilado("function fMain(V: Variant): Variant; var i: Integer; s: string; begin "
                       "for i := 1 to 200 do s := StringOfChar('x', 8000000); Result := Length(s); end;");
    ASSERT_TRUE(p);
    script::Executor ex;
    ex.carregar(p);
    EXPECT_EQ(Descrever(ex.chamar(*p->rotina(QStringLiteral("fMain")), {script::Value::null()})), "Integer 8000000");
    ex.runtime().prazoMs = 1;
    EXPECT_EQ(Limite(ex, *p), QStringLiteral("Tempo limite de execução do script esgotado (1 ms)."));
    // The time limit cannot be swallowed either, and a limit reached leaves the executor whole.
    auto q = Compilado("function fMain(V: Variant): Variant; begin while True do try Result := 1; except Result := 2; end; end;");
    ex.carregar(q);
    EXPECT_EQ(Limite(ex, *q), QStringLiteral("Tempo limite de execução do script esgotado (1 ms)."));
    ex.runtime().prazoMs = 0;
    auto r = Compilado("function fMain(V: Variant): Variant; begin Result := Length(StringOfChar('x', 67108864)); end;");
    ex.carregar(r);
    EXPECT_EQ(Descrever(ex.chamar(*r->rotina(QStringLiteral("fMain")), {script::Value::null()})), "Integer 67108864");
}

TEST(ScriptRuntimeLimits, ALimitUnderWayStaysThroughFinallyBlocks)
{
    // Each finally raises an error of its own, which an except around it would swallow.
    const struct {
        const char* codigo;
        qint64 prazoMs;
        std::string desfecho;
    } casos[] = {
        {"function fMain(V: Variant): Variant; var n: Integer; begin "
         "while True do try try while True do n := n + 1; finally fRaiseException('x'); end; except n := 0; end; end;",
         200, "Limite: Tempo limite de execução do script esgotado (200 ms)."},
        {"function Sem(N: Integer): Integer; begin "
         "try try Result := Sem(N + 1); finally fRaiseException('x'); end; except Result := 0; end; end;\n"
         "function fMain(V: Variant): Variant; begin Result := Sem(0); end;",
         0, "Interrompido: Chamadas aninhadas demais (limite de 1000): recursão sem fim?"},
        {"function fMain(V: Variant): Variant; var s: string; begin "
         "try try s := StringOfChar('x', 2147483647); finally fRaiseException('x'); end; except Result := 'engolido'; end; end;",
         0, "Limite: Texto grande demais (2147483647 caracteres): o limite é de 67108864 caracteres"},
        // After the limit every step raises it again: a finally that loops cannot keep the
        // script going, however it handles its own errors.
        {"function fMain(V: Variant): Variant; var n: Integer; begin "
         "try while True do n := n + 1; finally while True do try n := n + 1; finally fRaiseException('y'); end; end; end;",
         200, "Limite: Tempo limite de execução do script esgotado (200 ms)."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        auto p = Compilado(caso.codigo);
        ASSERT_TRUE(p);
        script::Executor ex;
        ex.runtime().prazoMs = caso.prazoMs;
        ex.carregar(p);
        // Nobody asks a scheduled run to stop: the watch stands for the user who would.
        EXPECT_EQ(Desfecho(ex, *p, 10000), caso.desfecho);
    }
    // The finally blocks on the way out still run.
    auto p = Compilado("var G: string;\n"
                       "function fMain(V: Variant): Variant; var s: string; begin "
                       "try try s := StringOfChar('x', 2147483647); finally G := G + 'a'; end; finally G := G + 'b'; end; end;");
    ASSERT_TRUE(p);
    script::Executor ex;
    ex.carregar(p);
    EXPECT_EQ(Desfecho(ex, *p), "Limite: Texto grande demais (2147483647 caracteres): o limite é de 67108864 caracteres");
    EXPECT_EQ(Descrever(*ex.global(QStringLiteral("G"))), "String 'ab'");
    // And the next call starts afresh.
    auto q = Compilado("function fMain(V: Variant): Variant; begin try Result := 1; finally Result := 2; end; end;");
    ex.carregar(q);
    EXPECT_EQ(Desfecho(ex, *q), "Integer 2");
}

TEST(ScriptRuntimeLimits, TheTimeLimitHoldsWithBuiltInsOnLongTexts)
{
    // Loops whose every step is one built-in over a long text: the limit ends each one
    // soon after it passes, not thousands of steps later.
    const char* passos[] = {
        "n := n + Pos('ab', s);",
        "if ContainsText(s, 'ab') then n := 1;",
        "n := n + Length(fOnlyNumber(s));",
        "n := n + AnsiCompareText(s, t);",
        "n := n + LastDelimiter('/', s);",
        // One call used to take longer than that on its own.
        "n := n + Length(QuotedStr(q));",
    };
    // The texts are there before the call, so that the whole time limit goes to the loop.
    const QString s(16000000, QLatin1Char('a'));
    const QString t = s + QLatin1Char('b');
    const QString q(10000000, QLatin1Char('\''));
    for (const char* passo : passos) {
        SCOPED_TRACE(passo);
        auto p = Compilado(QStringLiteral("var s, t, q: string;\n"
                                          "function fMain(V: Variant): Variant; var n: Integer; begin while True do %1 end;")
                               .arg(QLatin1String(passo))
                               .toUtf8()
                               .constData());
        ASSERT_TRUE(p);
        script::Executor ex;
        ex.runtime().prazoMs = 300;
        ex.carregar(p);
        *ex.global(QStringLiteral("S")) = script::Value::string(s);
        *ex.global(QStringLiteral("T")) = script::Value::string(t);
        *ex.global(QStringLiteral("Q")) = script::Value::string(q);
        // The watch stops a loop that runs past the limit plus two seconds.
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(Desfecho(ex, *p, 2300), "Limite: Tempo limite de execução do script esgotado (300 ms).");
        EXPECT_LE(relogio.elapsed(), 2300);
    }
}
