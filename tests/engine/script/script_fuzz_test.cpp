// Bounded fuzzing of the script layer: generated programs (well formed or nearly so, with
// long chains and deep nesting among them) and mutations of them (cut, doubled, swapped,
// repeated and stray pieces) go through the compiler and, when they compile, through the
// run time under a time limit. Whatever the text, the outcome is a program, a compile
// error with a message and a place inside the text, a result, or a script error: never a
// crash and never another exception.
//
// The seed is fixed, so a failure repeats; OSTRAVELT_FUZZ_SEED and OSTRAVELT_FUZZ_ROUNDS
// run other or longer series by hand. Numbers stay small and no piece of the generated
// code doubles a text, so the default series keeps well within the suite's time and
// memory.
#include "engine/script/script_error.h"
#include "engine/script/script_program.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <random>

namespace {

class Gerador {
public:
    explicit Gerador(quint64 semente) : rng_(semente) {}

    int ate(int n) { return n <= 0 ? 0 : int(rng_() % quint64(n)); }   // 0 .. n-1
    bool chance(int porCento) { return ate(100) < porCento; }
    template <typename T, size_t N>
    const T& um(const T (&itens)[N]) { return itens[ate(int(N))]; }

    QString programa()
    {
        profundidade_ = 0;
        QString p = QStringLiteral("const K = %1; T = 'txt';\n"
                                   "type TR = record a: Integer; s: String; end; TA = array[1..5] of Integer;\n"
                                   "var G: Integer; GS: String; GV: Variant;\n")
                        .arg(ate(50));
        const int rotinas = ate(3) + 1;
        for (int k = 0; k < rotinas; ++k)
            p += rotina(k);
        p += QStringLiteral("function fMain(V: Variant): Variant;\n") + kLocais + bloco(ate(6) + 1) + QStringLiteral(";\n");
        return p;
    }

    QString mutar(const QString& texto)
    {
        QString t = texto;
        const int vezes = ate(4) + 1;
        for (int k = 0; k < vezes && !t.isEmpty(); ++k) {
            const int a = ate(int(t.size()));
            const int n = std::min<int>(ate(40) + 1, int(t.size()) - a);
            switch (ate(9)) {
            case 0: t.remove(a, n); break;                                   // a piece cut out
            case 1: t.insert(a, t.mid(a, n)); break;                         // a piece doubled
            case 2: t.insert(ate(int(t.size())), t.mid(a, n)); break;        // a piece copied elsewhere
            case 3: t.insert(a, peca()); break;                              // a stray word or sign
            case 4: t[a] = QChar(char16_t(chance(90) ? ate(0x7F) + 1 : ate(0xFFFF) + 1)); break;   // a stray character
            case 5: t.truncate(a); break;                                    // the end cut off
            case 6: t.insert(a, t.mid(a, std::min(n, 12)).repeated(ate(400) + 2)); break;   // a piece repeated
            case 7: t.insert(a, QString(ate(600) + 1, QLatin1Char("([{'"[ate(4)]))); break;   // nesting opened, never closed
            default: {
                const int b = ate(int(t.size()));
                const QString x = t.mid(a, n);
                t.remove(a, n);
                t.insert(std::min<int>(b, int(t.size())), x);
                break;
            }
            }
        }
        return t;
    }

private:
    static inline const QString kLocais =
        QStringLiteral("var i, j, n: Integer; s: String; d: Double; b: Boolean; w: Variant;\n");

    QString peca()
    {
        static const char* const pecas[] = {
            "begin", "end", "end;", ";", "if", "then", "else", "while", "do", "for", "to", "downto", "repeat",
            "until", "case", "of", "try", "except", "finally", "raise", "(", ")", "[", "]", ":=", "=", "<>", "+", "-",
            "*", "/", "div", "mod", "and", "or", "not", "xor", "shl", "shr", "in", "..", ",", ".", "'", "''", "#13",
            "#$41", "{", "}", "(*", "*)", "//", "nil", "var", "const", "type", "function", "procedure", "array",
            "record", "set", "V", "i", "s", "Result", "Exit", "Break", "fMain", "9223372036854775807", "2147483648",
            "1e308", "0.5", "$FF", "Copy", "Length", "Inc", "High", "Low", "Ord", "Chr", "Exception.Create",
            "uses", "program", "with", "goto", "class", "@", "^", "\n", " "};
        return QString::fromUtf8(um(pecas)) + QLatin1Char(' ');
    }

    // F0 is an Integer function of one Integer, recursive, ending or not (the call depth
    // and the stack guards end the endless one); the others run statements of their own.
    QString rotina(int k)
    {
        const QString nome = QStringLiteral("F%1").arg(k);
        if (k == 0) {
            const QString caso = chance(70) ? QStringLiteral("if N <= 0 then Result := 0 else ") : QString();
            return QStringLiteral("function %1(N: Integer): Integer;\nbegin\n  %2Result := %1(N - 1) + %3;\nend;\n")
                .arg(nome, caso, chance(50) ? QStringLiteral("N") : QStringLiteral("1"));
        }
        return QStringLiteral("function %1(A: Integer; const Texto: String): Variant;\n%2  V: Variant;\n%3;\n")
            .arg(nome, kLocais, bloco(3));
    }

    QString bloco(int instrucoes)
    {
        if (++profundidade_ > 40)
            instrucoes = 1;
        QString b = QStringLiteral("begin\n");
        for (int k = 0; k < instrucoes; ++k)
            b += QStringLiteral("  ") + instrucao() + QStringLiteral(";\n");
        b += QStringLiteral("end");
        --profundidade_;
        return b;
    }

    QString instrucao()
    {
        if (profundidade_ > 6)
            return QStringLiteral("Result := ") + expVariant(2);
        // Now and then a chain or a nesting, around and beyond the limits.
        if (chance(1))
            return chance(50) ? cadeia() : aninhamento();
        switch (ate(14)) {
        case 0: return QStringLiteral("i := ") + expInt(3);
        case 1: return QStringLiteral("s := ") + expStr(3);
        case 2: return QStringLiteral("d := ") + expFloat(3);
        case 3: return QStringLiteral("b := ") + expBool(3);
        case 4: return QStringLiteral("Result := ") + expVariant(3);
        case 5:
            return QStringLiteral("if %1 then %2 else %3").arg(expBool(2), instrucaoOuBloco(), instrucaoOuBloco());
        case 6: return QStringLiteral("for i := %1 to %2 do %3").arg(ate(3)).arg(ate(20)).arg(instrucaoOuBloco());
        case 7:
            return QStringLiteral("begin n := 0; while (n < %1) and %2 do begin n := n + 1; %3 end end")
                .arg(ate(30))
                .arg(expBool(1), instrucao());
        case 8: return QStringLiteral("begin j := 0; repeat j := j + 1; %1 until j >= %2 end").arg(instrucao()).arg(ate(10) + 1);
        case 9:
            return QStringLiteral("case %1 of 0: %2; 1..3: %3; else %4 end")
                .arg(expInt(2), instrucao(), instrucao(), instrucao());
        case 10: return QStringLiteral("try %1 except %2 end").arg(instrucao(), instrucao());
        case 11: return QStringLiteral("try %1 finally %2 end").arg(instrucao(), instrucao());
        case 12: return QStringLiteral("raise Exception.Create(%1)").arg(expStr(1));
        default: return QStringLiteral("begin Inc(i, %1); Delete(s, %2, %3) end").arg(expInt(1), expInt(1), expInt(1));
        }
    }

    QString instrucaoOuBloco() { return chance(30) ? bloco(ate(3) + 1) : instrucao(); }

    // A chain of one operator, from short to far beyond the compiler's limit.
    QString cadeia()
    {
        static const int comprimentos[] = {2, 10, 300, 999, 1001, 3000, 20000};
        const int termos = um(comprimentos);
        switch (ate(4)) {
        case 0: return QStringLiteral("i := i") + QStringLiteral(" + 1").repeated(termos);
        case 1: return QStringLiteral("s := s") + QStringLiteral(" + 'x'").repeated(termos);
        case 2: return QStringLiteral("Result := V") + QStringLiteral(" * V").repeated(termos);
        default: return QStringLiteral("b := b") + QStringLiteral(" or (i > 1)").repeated(termos);
        }
    }

    // Nesting of one kind, around and beyond the parser's limit.
    QString aninhamento()
    {
        static const int niveis[] = {5, 150, 199, 201, 1000};
        const int n = um(niveis);
        switch (ate(4)) {
        case 0: return QStringLiteral("i := ") + QString(n, QLatin1Char('(')) + QLatin1Char('1') + QString(n, QLatin1Char(')'));
        case 1: return QStringLiteral("begin ").repeated(n) + QStringLiteral("i := 1") + QStringLiteral(" end").repeated(n);
        case 2: return QStringLiteral("if b then ").repeated(n) + QStringLiteral("i := 2");
        default: return QStringLiteral("i := ") + QStringLiteral("- ").repeated(n) + QLatin1Char('3');
        }
    }

    QString expInt(int d)
    {
        if (d <= 0 || chance(30)) {
            static const char* const folhas[] = {"i", "j", "n", "0", "1", "7", "-3", "Length(s)", "Ord('a')", "High(Integer)", "G"};
            return QString::fromUtf8(um(folhas));
        }
        static const char* const ops[] = {" + ", " - ", " * ", " div ", " mod ", " and ", " shl "};
        switch (ate(4)) {
        case 0: return QStringLiteral("(%1%2%3)").arg(expInt(d - 1), QString::fromUtf8(um(ops)), expInt(d - 1));
        case 1: return QStringLiteral("Pos(%1, %2)").arg(expStr(d - 1), expStr(d - 1));
        case 2: return QStringLiteral("StrToInt(%1)").arg(expStr(d - 1));
        default: return QStringLiteral("Abs(%1)").arg(expInt(d - 1));
        }
    }

    QString expStr(int d)
    {
        if (d <= 0 || chance(30)) {
            static const char* const folhas[] = {"s", "'abc'", "''", "'12'", "#65", "VarToStr(V)", "T", "GS", "'it''s'"};
            return QString::fromUtf8(um(folhas));
        }
        switch (ate(5)) {
        case 0: return QStringLiteral("(%1 + %2)").arg(expStr(d - 1), expStr(d - 1));
        case 1: return QStringLiteral("Copy(%1, %2, %3)").arg(expStr(d - 1), expInt(d - 1), expInt(d - 1));
        case 2: return QStringLiteral("IntToStr(%1)").arg(expInt(d - 1));
        case 3: return QStringLiteral("UpperCase(Trim(%1))").arg(expStr(d - 1));
        default: return QStringLiteral("StringOfChar('z', %1 mod 50)").arg(expInt(d - 1));
        }
    }

    QString expFloat(int d)
    {
        if (d <= 0 || chance(30))
            return chance(50) ? QStringLiteral("d") : QStringLiteral("2.5");
        static const char* const ops[] = {" + ", " - ", " * ", " / "};
        return QStringLiteral("(%1%2%3)").arg(expFloat(d - 1), QString::fromUtf8(um(ops)), chance(50) ? expFloat(d - 1) : expInt(d - 1));
    }

    QString expBool(int d)
    {
        if (d <= 0 || chance(30))
            return chance(50) ? QStringLiteral("b") : QStringLiteral("True");
        static const char* const cmps[] = {" = ", " <> ", " < ", " >= "};
        switch (ate(3)) {
        case 0: return QStringLiteral("(%1%2%3)").arg(expInt(d - 1), QString::fromUtf8(um(cmps)), expInt(d - 1));
        case 1: return QStringLiteral("(%1 and not %2)").arg(expBool(d - 1), expBool(d - 1));
        default: return QStringLiteral("(%1 in [1, 3..5])").arg(expInt(d - 1));
        }
    }

    QString expVariant(int d)
    {
        switch (ate(5)) {
        case 0: return QStringLiteral("V");
        case 1: return QStringLiteral("(V + %1)").arg(expInt(d - 1));
        case 2: return expStr(d);
        case 3: return QStringLiteral("F0(%1)").arg(expInt(d - 1));   // may not exist: a compile error
        default: return QStringLiteral("w");
        }
    }

    std::mt19937_64 rng_;
    int profundidade_ = 0;
};

quint64 Ambiente(const char* nome, quint64 padrao)
{
    bool ok = false;
    const quint64 v = qEnvironmentVariable(nome).toULongLong(&ok);
    return ok ? v : padrao;
}

struct Desfecho {
    bool compilou = false;
    std::string falha;   // what went wrong, empty when nothing did
};

// Compiles and, when it compiles, runs fMain.
Desfecho Experimentar(const QString& codigo)
{
    script::ErroCompilacao erro;
    const auto programa = script::Compilar(codigo, {}, erro);
    if (!programa) {
        if (erro.mensagem.isEmpty())
            return {false, "compile error without a message"};
        if (erro.offset < 0 || erro.offset > codigo.size())
            return {false, "compile error outside the text: " + std::to_string(erro.offset)};
        return {};
    }
    const script::Routine* main = programa->rotina(QStringLiteral("fMain"));
    if (!main || main->parametros.size() != 1 || main->parametros[0].porReferencia())
        return {true, {}};
    script::Executor ex;
    ex.runtime().prazoMs = 200;
    ex.carregar(programa);
    try {
        ex.chamar(*main, {script::Value::integer(3)});
    } catch (const script::ScriptError&) {
        // Raised by the script or by the run time: an outcome like any other (a script may
        // even raise an empty message).
    } catch (const std::exception& e) {
        return {true, std::string("another exception: ") + e.what()};
    }
    return {true, {}};
}

}   // namespace

TEST(ScriptFuzz, GeneratedAndMutatedProgramsNeverCrashTheCompilerOrTheRunTime)
{
    const quint64 semente = Ambiente("OSTRAVELT_FUZZ_SEED", 20240611);
    const int rodadas = int(Ambiente("OSTRAVELT_FUZZ_ROUNDS", 600));
    Gerador g(semente);
    int compilados = 0;
    for (int r = 0; r < rodadas; ++r) {
        const QString base = g.programa();
        const QString variantes[] = {base, g.mutar(base), g.mutar(base), g.mutar(g.mutar(base))};
        for (const QString& codigo : variantes) {
            const Desfecho d = Experimentar(codigo);
            ASSERT_EQ(d.falha, "") << "seed " << semente << ", round " << r << ":\n" << codigo.left(4000).toStdString();
            compilados += d.compilou ? 1 : 0;
        }
    }
    // The series reaches the run time, not only the parser.
    EXPECT_GT(compilados, rodadas / 4);
}
