#pragma once
// Names the compiler knows: types, constants, variables, routines and the built-ins it
// resolves itself. Scopes chain from a routine to the program to the SYSTEM unit; the
// SYSTEM scope is built once and shared, read-only, by every compile in every thread.
#include "engine/script/runtime.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace script {

enum class Intrinseca {
    Inc, Dec, Length, SetLength, High, Low, Ord, Chr, Succ, Pred, Odd, Abs, Sqr, Min, Max,
    Include, Exclude, Copy, Exit, Break, Continue, Random
};

struct Simbolo {
    enum class K { Tipo, Constante, Variavel, Rotinas, Intrinseca } k = K::Constante;
    QString nome;                 // as declared
    int pos = -1;
    const TypeInfo* tipo = nullptr;
    Value valor;                  // a constant's value
    bool global = false;          // a variable of the program
    int slot = -1;
    bool porReferencia = false;   // a var or out parameter
    bool somenteLeitura = false;  // a const parameter
    std::vector<Routine*> rotinas;
    script::Intrinseca intrinseca = script::Intrinseca::Inc;
};

class Escopo {
public:
    explicit Escopo(const Escopo* pai = nullptr) : pai_(pai) {}
    const Simbolo* buscar(const QString& upper) const
    {
        for (const Escopo* e = this; e; e = e->pai_) {
            auto it = e->mapa_.constFind(upper);
            if (it != e->mapa_.constEnd())
                return &it.value();
        }
        return nullptr;
    }
    Simbolo* buscarAqui(const QString& upper)
    {
        auto it = mapa_.find(upper);
        return it == mapa_.end() ? nullptr : &it.value();
    }
    Simbolo& declarar(const QString& upper, Simbolo s) { return mapa_[upper] = std::move(s); }
    // The names declared in this scope (not its parents'), as declared.
    QStringList nomes() const
    {
        QStringList lista;
        for (const Simbolo& s : mapa_)
            lista << s.nome;
        return lista;
    }
    const Escopo* pai() const { return pai_; }

private:
    QHash<QString, Simbolo> mapa_;
    const Escopo* pai_;
};

// The SYSTEM unit: built-in types, TDateTime, TRepFlag, TReplaceFlags, TTypeConnection,
// Exception, constants, the registered functions and the built-ins.
struct UnidadeSistema {
    UnidadeSistema();
    UnidadeSistema(const UnidadeSistema&) = delete;
    Escopo escopo;
    std::vector<std::unique_ptr<TypeInfo>> tipos;
    std::vector<std::unique_ptr<Routine>> rotinas;
    const TypeInfo* excecao = nullptr;   // the record behind "on E: Exception do"
};
const UnidadeSistema& Sistema();

}   // namespace script
