// Field code over 1,000,000 records, the way a conversion run calls it: one script object
// in multi-thread mode; per record Clear, DataSet, Run, GetValueMain, GetValueVarSkip.
// Prints microseconds per record and the resident memory along the way (it must stay
// flat). Build in Release:  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//                           cmake --build build-release --target script_bench
// Goal: under 5 µs per record on one core.
#include "engine/script/code_implement.h"

#include <QSqlField>
#include <QSqlRecord>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Field code run for every record. fMain pads the digits to 11, weights the first nine by 10 down
// to 2, and takes Soma mod 11. Below 2 it gives 0, otherwise 11 minus it: Soma 105 gives 105 mod
// 11 = 6, so 5. Without any digit it sets Skip and exits. GetIdCurrentConnection returns the same
// 4242 given to the script object.
const char* const kCodigo =
    "function GetIdCurrentConnection: Integer;\n"
    "begin\n"
    "  Result := 4242;\n"
    "end;\n"
    "\n"
    "function fMain(Value: Variant): Variant;\n"
    "var\n"
    "  Digitos, Nome: String;\n"
    "  i, Soma, Peso, Resto: Integer;\n"
    "begin\n"
    "  Digitos := fOnlyNumber(VarToStr(Value));\n"
    "  if Digitos = '' then\n"
    "  begin\n"
    "    Skip := True;\n"
    "    Exit;\n"
    "  end;\n"
    "  Digitos := fStrZeroStr(Digitos, 11);\n"
    "  Soma := 0;\n"
    "  Peso := 10;\n"
    "  for i := 1 to 9 do\n"
    "  begin\n"
    "    Soma := Soma + (Ord(Digitos[i]) - 48) * Peso;\n"
    "    Dec(Peso);\n"
    "  end;\n"
    "  Resto := Soma mod 11;\n"
    "  if Resto < 2 then Resto := 0 else Resto := 11 - Resto;\n"
    "  Nome := Trim(VarToStr(fGetValueField('NOME', GetIdCurrentConnection)));\n"
    "  if Nome = '' then\n"
    "    Nome := 'SEM NOME';\n"
    "  Result := Copy(Digitos, 1, 3) + '.' + Copy(Digitos, 4, 3) + '.' + Copy(Digitos, 7, 3) + '-' +\n"
    "            Copy(Digitos, 10, 2) + ' ' + IntToStr(Resto) + ' ' + UpperCase(Nome);\n"
    "end;\n";

// The second field of statm is the count of resident pages; with 4096-byte pages each counts as 4
// KB. An unreadable file gives 0.
long RssKb()
{
    std::ifstream statm("/proc/self/statm");
    long paginas = 0, residentes = 0;
    statm >> paginas >> residentes;
    return residentes * (sysconf(_SC_PAGESIZE) / 1024);
}

// On Linux ru_maxrss is the peak resident size in kilobytes.
long PicoKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

}   // namespace

int main()
{
    constexpr int kRegistros = 1000000;
    const QString codigo = QString::fromUtf8(kCodigo);
    // Counts newlines; kCodigo ends in one, so this equals its line count.
    int linhas = 0;
    for (QChar c : codigo)
        linhas += c == QLatin1Char('\n');

    MemoLista log;
    // One object serves all million records, so anything it keeps per record shows as growth in
    // the resident-memory lines.
    TCodeImplement script(DonoScript::Aplicacao, &log, 0, 0, nullptr, 4242, true);

    QSqlRecord registro;
    registro.append(QSqlField(QStringLiteral("ID"), QMetaType(QMetaType::Int)));
    registro.append(QSqlField(QStringLiteral("NOME"), QMetaType(QMetaType::QString)));
    registro.append(QSqlField(QStringLiteral("DOC"), QMetaType(QMetaType::QString)));
    RecordDataSet linha;
    // The names cycle by k % 3: one with blanks around it, a plain one, and a null one, which is
    // empty after Trim and takes the 'SEM NOME' branch.
    const QString nomes[] = {QStringLiteral("  maria souza "), QStringLiteral("joao"), QString()};

    std::printf("field code: %d lines; records: %d\n", linhas, kRegistros);
    std::printf("resident memory before: %ld KB\n", RssKb());
    long puladas = 0, tamanho = 0;
    double noScript = 0;   // microseconds spent in the script object's calls only
    const auto inicio = std::chrono::steady_clock::now();
    auto parcial = inicio;
    for (int k = 0; k < kRegistros; ++k) {
        // A new source record: its document in varying shapes, sometimes unusable.
        const QString doc = (k % 50 == 49) ? QStringLiteral("sem documento")
                                           : QStringLiteral("%1.%2-%3").arg(k % 1000, 3, 10, QLatin1Char('0'))
                                                 .arg(k / 1000 % 1000000)
                                                 .arg(k % 97);
        registro.setValue(0, k);
        registro.setValue(1, nomes[k % 3]);
        registro.setValue(2, doc);
        linha.setRecord(registro);

        // Timing starts after the record is built, so noScript counts only the script object's
        // calls.
        const auto antes = std::chrono::steady_clock::now();
        script.Clear();
        script.setDataSet(&linha);
        // Run gets the code text again for every record; on failure the log lines are printed and
        // the bench stops.
        if (!script.Run(codigo, false, false)) {
            std::printf("compile failed: %s\n", qPrintable(log.linhas().join(QLatin1Char('\n'))));
            return 1;
        }
        // The record's document is passed as fMain's Value; Skip is read only after GetValueMain.
        const QVariant r = script.GetValueMain(doc, false);
        const bool pular = script.GetValueVarSkip();
        noScript += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - antes).count();
        // Summing the result length keeps each result in use; skipped records add nothing to it.
        if (pular)
            ++puladas;
        else
            tamanho += r.toString().size();
        if ((k + 1) % 250000 == 0) {
            const auto agora = std::chrono::steady_clock::now();
            // Each report averages the window since the previous one, so four reports span the
            // million records.
            const double us = std::chrono::duration<double, std::micro>(agora - parcial).count() / 250000.0;
            std::printf("  after %7d records: %.2f us/record, resident %ld KB\n", k + 1, us, RssKb());
            parcial = agora;
        }
    }
    // Measured from before the first record, so this total includes building the records.
    const double total = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("total: %.2f s, %.2f us per record with the making of the records\n", total / 1e6, total / kRegistros);
    std::printf("script object calls alone: %.2f us per record (goal < 5 us)\n", noScript / kRegistros);
    std::printf("skipped: %ld, result characters: %ld\n", puladas, tamanho);
    std::printf("peak resident memory: %ld KB\n", PicoKb());
    return 0;
}
