// The count of the memory that a running script holds in its texts and arrays, for the
// limit of the run (Runtime::contarMemoria).
#include "engine/script/runtime.h"

#include <unordered_set>

namespace script {

namespace {

class Contagem {
public:
    void valor(const Value& v)
    {
        texto(v.s);
        if (v.agg)
            agregado(v.agg);
    }

    void texto(const QString& s)
    {
        // Qt's block of the text, none for a literal or an empty text.
        const auto* d = s.data_ptr().d;
        if (!d)
            return;
        const qint64 bytes = BytesTexto(d->constAllocatedCapacity());
        // A text in several values (a[i] := s) is one block: each value counts its share.
        const int partes = d->ref_.loadRelaxed();
        total_ += partes > 1 ? bytes / partes : bytes;
    }

    void agregado(const std::shared_ptr<Aggregate>& a)
    {
        // An array or record with one owner is reached once; a shared one (a dynamic array
        // in two variables) is counted the first time it is met.
        if (a.use_count() > 1 && !vistos_.insert(a.get()).second)
            return;
        total_ += BytesArray(qint64(a->items.capacity()));
        if (!a->items.empty())
            pendentes_.push_back(a.get());
    }

    qint64 total()
    {
        while (!pendentes_.empty()) {
            const Aggregate* a = pendentes_.back();
            pendentes_.pop_back();
            for (const Value& v : a->items)
                valor(v);
        }
        return total_;
    }

private:
    qint64 total_ = 0;
    std::vector<const Aggregate*> pendentes_;
    std::unordered_set<const Aggregate*> vistos_;
};

}   // namespace

qint64 MemoriaViva(const Runtime& rt)
{
    Contagem c;
    for (size_t k = 0; k < rt.numGlobais; ++k)
        c.valor(rt.globais[k]);
    rt.pilha.paraCada([&](const Value& v) { c.valor(v); });
    for (const Value* v : rt.temporarios)
        c.valor(*v);
    for (const ScriptError* e : rt.excecoesEmTratamento)
        c.texto(e->mensagem());
    return c.total();
}

}   // namespace script
