// The texts and arrays alive in one running script share one budget: a script that would
// hold more ends with the budget's error before the memory is taken, whatever its
// try..except says, and the process's own peak memory shows that it was not taken.
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kOrcamento = 64 * kMB;   // small, to keep the tests light
constexpr qint64 kMargem = 16 * kMB;      // the text being made, the allocator's own

qint64 LinhaDoStatus(const char* campo)
{
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind(campo, 0) == 0)
            return std::stoll(linha.substr(std::string(campo).size())) * 1024;
    return -1;
}

// The process's peak resident memory starts again from what it holds now.
bool ReiniciarPico()
{
    std::ofstream limpar("/proc/self/clear_refs");
    limpar << "5";
    limpar.flush();
    return bool(limpar);
}

std::shared_ptr<const script::CompiledProgram> Compilado(const char* codigo)
{
    script::ErroCompilacao erro;
    auto p = script::Compilar(QString::fromUtf8(codigo), {}, erro);
    EXPECT_TRUE(p) << erro.mensagem.toStdString();
    return p;
}

const std::string kEsgotada = "Limite: Memória do script esgotada: seus textos e arrays passariam do limite de 64 MB";

}   // namespace

TEST(ScriptMemoryBudget, TheLiveTextsAndArraysOfARunStayWithinTheBudget)
{
    // Each would hold about 500 MB without the budget.
    const struct {
        const char* forma;
        const char* codigo;
        std::string desfecho;
    } casos[] = {
        {"many texts",
         "function fMain(V: Variant): Variant; var a: array of string; s: string; i: Integer; begin "
         "s := StringOfChar('x', 1000000); SetLength(a, 256); "
         "for i := 0 to 255 do a[i] := s + IntToStr(i); Result := Length(a); end;",
         kEsgotada},
        {"a deep recursion, a text in each frame",
         "function Nivel(N: Integer): Integer; var s: string; begin s := StringOfChar('x', 1000000) + IntToStr(N); "
         "if N = 0 then Result := 0 else Result := Nivel(N - 1) + 1; end;\n"
         "function fMain(V: Variant): Variant; begin Result := Nivel(256); end;",
         kEsgotada},
        {"a deep recursion, a text held by each expression",
         "function Nivel(N: Integer): string; begin "
         "if N = 0 then Result := '' else Result := Copy(StringOfChar('x', 1000000) + Nivel(N - 1), 1, 10); end;\n"
         "function fMain(V: Variant): Variant; begin Result := Nivel(256); end;",
         kEsgotada},
        {"rows of an array of arrays",
         "function fMain(V: Variant): Variant; var a: array of array of Integer; i: Integer; begin "
         "SetLength(a, 40); for i := 0 to 39 do SetLength(a[i], 262144); Result := Length(a); end;",
         kEsgotada},
        {"try..except does not catch it",
         "function fMain(V: Variant): Variant; var a: array of string; i: Integer; begin SetLength(a, 256); "
         "try for i := 0 to 255 do a[i] := StringOfChar('x', 1000000); except Result := 'engolido'; end; end;",
         kEsgotada},
        // What was let go no longer counts: 500 MB made in all, never more than a few alive.
        {"texts made and dropped",
         "function fMain(V: Variant): Variant; var s: string; i, n: Integer; begin "
         "for i := 1 to 256 do begin s := StringOfChar('x', 1000000) + IntToStr(i); n := n + Length(s); end; "
         "Result := n; end;",
         "Integer 256000660"},
        {"an array dropped row by row",
         "function fMain(V: Variant): Variant; var a: array of array of Integer; i: Integer; begin "
         "SetLength(a, 40); for i := 0 to 39 do begin SetLength(a[i], 262144); if i > 0 then SetLength(a[i - 1], 0); end; "
         "Result := Length(a[39]); end;",
         "Integer 262144"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.forma);
        auto p = Compilado(caso.codigo);
        ASSERT_TRUE(p);
        script::Executor ex;
        ex.runtime().limiteMemoria = kOrcamento;
        ex.carregar(p);
        const qint64 antes = LinhaDoStatus("VmRSS:");
        ASSERT_TRUE(ReiniciarPico());
        EXPECT_EQ(Desfecho(ex, *p), caso.desfecho);
        const qint64 pico = LinhaDoStatus("VmHWM:");
        EXPECT_LE(pico - antes, kOrcamento + kMargem) << (pico - antes) / kMB << " MB";
    }
}
