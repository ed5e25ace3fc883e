#include "script_test_support.h"

#include "engine/script/variant_rules.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <thread>

std::string Descrever(const script::Value& v)
{
    using script::VK;
    // Built once. Doubles and dates are always described in pt-BR (decimal comma, dd/mm/yyyy),
    // whatever regional settings the run itself used.
    static const RegionalSettings br = RegionalSettings::PtBr();
    switch (v.kind()) {
    case VK::Empty: return "Empty";
    case VK::Null: return "Null";
    case VK::Bool: return v.i ? "Boolean True" : "Boolean False";
    case VK::Int: return "Integer " + std::to_string(v.i);
    case VK::Float: return "Double " + script::VarToStr(v, br).toStdString();
    case VK::Date: return "Date " + script::VarToStr(v, br).toStdString();
    case VK::Str: return "String '" + v.s.toStdString() + "'";
    // A Char keeps its UTF-16 code unit in i.
    case VK::Char: return "Char '" + QString(QChar(char16_t(v.i))).toStdString() + "'";
    default: return "?";
    }
}

std::string Rodar(const QString& codigo, const script::Value& valor, const RegionalSettings& regional)
{
    script::ErroCompilacao erro;
    auto programa = script::Compilar(codigo, {}, erro);
    if (!programa) {
        int l = 0, c = 0;
        // The compiler reports an offset into the text; it is turned into line and column for the
        // message.
        script::LinhaColuna(codigo, erro.offset, l, c);
        return "Compilação (" + std::to_string(l) + ":" + std::to_string(c) + "): " + erro.mensagem.toStdString();
    }
    const script::Routine* main = programa->rotina(QStringLiteral("fMain"));
    if (!main)
        return "sem fMain";
    script::Executor ex;
    // Set before the call, so the script's conversions use the caller's regional settings.
    ex.runtime().regional = regional;
    ex.carregar(programa);
    try {
        return Descrever(ex.chamar(*main, {valor}));
    } catch (const script::ScriptError& e) {
        return "Erro: " + e.mensagem().toStdString();
    }
}

std::string Avaliar(const QString& expressao, const QString& antes, const QString& preparo)
{
    // The expression is pasted into the text as it is, so a compile error's line also counts the
    // lines of antes and the fMain header.
    return Rodar(antes + QStringLiteral("\nfunction fMain(V: Variant): Variant;\nbegin\n  ") + preparo
                 + QStringLiteral("\n  Result := ") + expressao + QStringLiteral(";\nend;"));
}

std::string ErroDeCompilacao(const QString& codigo)
{
    script::ErroCompilacao erro;
    if (script::Compilar(codigo, {}, erro))
        return "";
    int l = 0, c = 0;
    script::LinhaColuna(codigo, erro.offset, l, c);
    return "(" + std::to_string(l) + ":" + std::to_string(c) + ") " + erro.mensagem.toStdString();
}

std::string Desfecho(script::Executor& ex, const script::CompiledProgram& p, int vigiaMs)
{
    // The watcher waits on cv until fim is set or vigiaMs passes. The predicate also covers a
    // notify sent before it started waiting. Only a timeout sets parar.
    std::atomic<bool> parar{false};
    std::mutex m;
    std::condition_variable cv;
    bool fim = false;
    std::thread vigia;
    if (vigiaMs > 0)
        vigia = std::thread([&] {
            std::unique_lock<std::mutex> trava(m);
            if (!cv.wait_for(trava, std::chrono::milliseconds(vigiaMs), [&] { return fim; }))
                parar = true;
        });
    // The run time gets a pointer to this local flag. It is reset to nullptr before returning, so
    // the executor never keeps a pointer to a dead variable.
    ex.runtime().parar = &parar;
    std::string r;
    try {
        r = Descrever(ex.chamar(*p.rotina(QStringLiteral("fMain")), {script::Value::null()}));
    } catch (const script::ScriptLimite& e) {
        r = "Limite: " + e.mensagem().toStdString();
    } catch (const script::ScriptAbort& e) {
        r = "Interrompido: " + e.mensagem().toStdString();
    } catch (const script::ScriptError& e) {
        r = "Erro: " + e.mensagem().toStdString();
    }
    {
        // fim is set under the lock so the watcher's predicate sees it. The notify then wakes the
        // watcher at once, so join does not wait out the whole vigiaMs.
        std::lock_guard<std::mutex> trava(m);
        fim = true;
    }
    cv.notify_all();
    if (vigia.joinable())
        vigia.join();
    ex.runtime().parar = nullptr;
    return r;
}

bool RodarComPilha(size_t bytes, const std::function<void()>& trabalho)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t t;
    // A lambda without captures converts to the plain function pointer pthread_create needs. The
    // argument is the std::function itself.
    auto corpo = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // The work stays alive for the whole thread because join waits for it. If pthread_create
    // fails, the work never runs and false is returned.
    const bool iniciada = pthread_create(&t, &attr, corpo, const_cast<std::function<void()>*>(&trabalho)) == 0;
    if (iniciada)
        pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
    return iniciada;
}
