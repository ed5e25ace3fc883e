/*
 * Implements Runtime's out-of-line parts: the value stack that holds routine frames, the
 * exceptions that end a run, the recount of live memory, and the per-thread native stack limit.
 * reservar and liberar pair up through a Marca, so frames are released in reverse order of
 * reservation. contarMemoria runs only when the running estimate would pass the limit.
 * entrarRotina checks the native stack only after prepararPilhaNativa has set limitePilhaNativa on
 * that thread.
 */
#include "engine/script/runtime.h"

#include <pthread.h>

namespace script {

// A frame that doesn't fit in the rest of the block starts the next block at slot 0, so it never
// spans two blocks. With topo_ at 1000 and n at 30, the last 24 slots stay unused. Blocks are
// reused and never freed, and n must not exceed kBloco.
Value* ValueStack::reservar(size_t n, Marca& marca)
{
    // Records the position before this reserve so that liberar can restore it.
    marca = {bloco_, topo_};
    if (blocos_.empty())
        blocos_.push_back(std::make_unique<Value[]>(kBloco));
    if (topo_ + n > kBloco) {
        ++bloco_;
        topo_ = 0;
        if (bloco_ == blocos_.size())
            blocos_.push_back(std::make_unique<Value[]>(kBloco));
    }
    Value* p = &blocos_[bloco_][topo_];
    topo_ += n;
    return p;
}

// Clears the frame's slots first so their texts and arrays are dropped and no later memory count
// sees them, then moves the top back to the mark.
void ValueStack::liberar(const Marca& marca, Value* regs, size_t n)
{
    for (size_t k = 0; k < n; ++k)
        regs[k] = Value();
    bloco_ = marca.bloco;
    topo_ = marca.topo;
}

void Runtime::interromper() const
{
    throw ScriptAbort(QStringLiteral("Execução do script interrompida."));
}

void Runtime::verificarPrazo() const
{
    if (prazoMs > 0 && relogio.isValid() && relogio.elapsed() > prazoMs)
        throw ScriptLimite(QStringLiteral("Tempo limite de execução do script esgotado (%1 ms).").arg(prazoMs));
}

void ErroTextoGrandeDemais(qint64 caracteres)
{
    throw ScriptLimite(QStringLiteral("Texto grande demais (%1 caracteres): o limite é de %2 caracteres")
                           .arg(caracteres)
                           .arg(kLimiteTexto));
}

void ErroArrayGrandeDemais(qint64 elementos)
{
    throw ScriptLimite(QStringLiteral("Array grande demais (%1 elementos): o limite é de %2 elementos")
                           .arg(elementos)
                           .arg(kLimiteArray));
}

void ErroMemoriaEsgotada(qint64 limiteBytes)
{
    throw ScriptLimite(QStringLiteral("Memória do script esgotada: seus textos e arrays passariam do limite de %1 MB")
                           .arg(limiteBytes / (1024 * 1024)));
}

// Resets memoriaDesde to the fresh count, so a throw leaves the refused bytes uncharged. With a 64
// MB limit and 60 MB live, a 3 MB request passes and leaves memoriaDesde at 3 MB, while a 5 MB
// request throws.
void Runtime::contarMemoria(qint64 bytes)
{
    const qint64 vivos = MemoriaViva(*this);
    memoriaContada = vivos;
    memoriaDesde = 0;
    if (vivos + bytes > limiteMemoria)
        ErroMemoriaEsgotada(limiteMemoria);
    memoriaDesde = bytes;
    // A count over many values takes a while of its own.
    verificarPrazo();
}

void Runtime::entrarRotina()
{
    // Undoes the increment before throwing, since the caller's sairRotina won't run.
    if (++profundidade > profundidadeMaxima) {
        --profundidade;
        throw ScriptAbort(QStringLiteral("Chamadas aninhadas demais (limite de %1): recursão sem fim?")
                              .arg(profundidadeMaxima));
    }
    // The address of a local marks the current stack position. The stack grows downward, so an
    // address below the limit means it is too deep.
    char marcador = 0;
    if (limitePilhaNativa && &marcador < limitePilhaNativa) {
        --profundidade;
        throw ScriptAbort(QStringLiteral("Pilha esgotada: recursão profunda demais no script."));
    }
    passo();
}

void Runtime::prepararPilhaNativa()
{
    // The lowest address the thread's stack may reach, plus a margin for the work that
    // runs between two checks (natives, deep expressions, the C++ exception machinery).
    thread_local const char* limite = [] {
        pthread_attr_t attr;
        const char* resultado = nullptr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* base = nullptr;
            size_t tamanho = 0;
            if (pthread_attr_getstack(&attr, &base, &tamanho) == 0 && base) {
                // With an 8 MiB stack the margin is 256 KiB; with a 256 KiB stack it is 128 KiB.
                const size_t margem = std::min<size_t>(tamanho / 2, 256 * 1024);
                resultado = static_cast<const char*>(base) + margem;
            }
            pthread_attr_destroy(&attr);
        }
        // Stays nullptr when the attributes can't be read, which turns off the native stack check.
        return resultado;
    }();
    limitePilhaNativa = limite;
}

}   // namespace script
