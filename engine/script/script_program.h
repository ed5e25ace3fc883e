#pragma once
// Compiles script text into a program and runs it. A CompiledProgram is immutable and may
// be shared by threads; an Executor holds the globals and the stack of one run and
// belongs to one thread.
//
//   ErroCompilacao erro;
//   auto programa = Compilar(texto, {}, erro);         // nullptr and erro on failure
//   Executor ex;  ex.carregar(programa);               // globals at their start values
//   Value r = ex.chamar(*programa->rotina("fMain"), {Value::string("x")});
#include "engine/script/runtime.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace script {

struct CompiledProgram {
    QString fonte;                                   // the text compiled (for the place of a run-time error)
    std::vector<std::unique_ptr<TypeInfo>> tipos;
    std::vector<std::unique_ptr<Routine>> rotinas;   // the main block among them, never run
    std::vector<Value> globaisIniciais;              // one per global, in slot order
    QStringList nomesGlobais;               // upper case
    QHash<QString, const Routine*> porNome;          // upper case

    const Routine* rotina(const QString& nome) const { return porNome.value(nome.toUpper(), nullptr); }
    int global(const QString& nome) const { return int(nomesGlobais.indexOf(nome.toUpper())); }
};

struct ErroCompilacao {
    int offset = 0;   // in the compiled text
    QString mensagem;
};

struct OpcoesCompilacao {
    // Called for every unit of a uses clause (upper case); false refuses it. By default
    // only SYSTEM is known.
    std::function<bool(const QString& unidade)> aoUsarUnidade;
    // Called for every routine the text defines, in the order of the text, when its
    // heading is known and before its body is compiled; a non-empty answer is the error
    // that rejects it.
    std::function<QString(const Routine& rotina)> aoDefinirRotina;
    // A forward declaration inside this range of offsets may be replaced by a body with
    // a different heading, or stay without a body, as long as nothing called it before.
    int forwardSubstituivelInicio = -1;
    int forwardSubstituivelFim = -1;
};

// Offset of the line and column of an offset in a text (lone CR, LF and CR LF break lines).
void LinhaColuna(const QString& texto, int offset, int& linha, int& coluna);

// A text of more than 4 Mi characters is refused at once, with a compile error.
std::shared_ptr<const CompiledProgram> Compilar(const QString& texto, const OpcoesCompilacao& opcoes,
                                                ErroCompilacao& erro);

// A Variant (or any scalar) as a value of a typed place, by the Variant rules.
Value ConverterPara(const Value& v, const TypeInfo* tipo, const RegionalSettings& regional);

class Executor {
public:
    Executor();
    void carregar(std::shared_ptr<const CompiledProgram> programa);
    void reiniciarGlobais();
    void limpar();
    bool carregado() const { return programa_ != nullptr; }
    const CompiledProgram* programa() const { return programa_.get(); }
    Runtime& runtime() { return rt_; }

    // Calls a routine of the loaded program. Value parameters take the values given,
    // converted to their types; the routine may have no var parameters.
    Value chamar(const Routine& rotina, std::vector<Value> argumentos);
    Value* global(const QString& nome);
    Value* globalNoSlot(int slot) { return slot >= 0 && size_t(slot) < globais_.size() ? &globais_[size_t(slot)] : nullptr; }

private:
    std::shared_ptr<const CompiledProgram> programa_;
    std::vector<Value> globais_;
    Runtime rt_;
};

}   // namespace script
