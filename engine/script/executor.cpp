/*
 * Converts script values to declared types and runs compiled routines against one loaded program.
 * Executor shares the compiled program but keeps its own copy of the global variables, rebuilt
 * from the program's initial values by carregar or reiniciarGlobais. chamar resets the per-call
 * runtime state, converts the arguments into stack slots and runs the body. It then returns the
 * value in the result slot.
 */
#include "engine/script/nodes.h"
#include "engine/script/script_program.h"

#include <cmath>
#include <new>

namespace script {

Value ConverterPara(const Value& v, const TypeInfo* tipo, const RegionalSettings& regional)
{
    switch (tipo->kind) {
    case TK::Variant: return v.k == VK::Char ? Value::string(QString(QChar(char16_t(v.i)))) : v;
    case TK::Integer: return Value::integer(AjustarInteiro(VarAsInt64(v, regional), tipo));
    case TK::Enum: {
        const qint64 i = VarAsInt64(v, regional);
        if (i < tipo->baixo || i > tipo->alto)
            ErroForaDoIntervalo(i);
        return Value::integer(i);
    }
    case TK::Float: {
        double d = tipo->dataHora ? VarAsDateTime(v, regional) : VarAsDouble(v, regional);
        if (tipo->moeda)
            d = std::round(d * 10000.0) / 10000.0;
        return Value::floating(d);
    }
    case TK::Boolean: return Value::boolean(VarAsBoolean(v, regional));
    case TK::Char: return Value::character(VarAsChar(v, regional));
    case TK::String: return Value::string(VarAsString(v, regional));
    default: return v;
    }
}

Value VariantToNode::eval(Runtime& rt, Frame& f) const
{
    const Value v = a->eval(rt, f);
    // When the source was already a string, the work counted is its length. Otherwise a string
    // result is charged as newly reserved text memory.
    Value r = ConverterPara(v, tipo, rt.regional);
    if (v.k == VK::Str)
        rt.depoisDeTrabalho(v.s.size());   // a long text read as a number or a date
    else if (r.k == VK::Str)
        rt.reservarMemoria(BytesTexto(r.s.size()));
    return r;
}

Executor::Executor() = default;

void Executor::carregar(std::shared_ptr<const CompiledProgram> programa)
{
    programa_ = std::move(programa);
    reiniciarGlobais();
}

void Executor::reiniciarGlobais()
{
    if (!programa_) {
        globais_.clear();
        rt_.globais = nullptr;
        rt_.numGlobais = 0;
        return;
    }
    const auto& iniciais = programa_->globaisIniciais;
    // Each slot is overwritten below, so resizing only when the count differs is enough.
    if (globais_.size() != iniciais.size())
        globais_.resize(iniciais.size());
    for (size_t k = 0; k < iniciais.size(); ++k) {
        const Value& v = iniciais[k];
        // Arrays and records get their own copy, and its bytes are charged to the run, so a run
        // cannot alter the program's initial values.
        if (v.k == VK::Array || v.k == VK::Record) {
            rt_.memoriaDesde += BytesDaCopia(v);
            globais_[k] = CopiarAgregado(v);
        } else {
            globais_[k] = v;
        }
    }
    // rt_ points into globais_, so these pointers must be reset after every resize.
    rt_.globais = globais_.data();
    rt_.numGlobais = globais_.size();
}

void Executor::limpar()
{
    programa_.reset();
    globais_.clear();
    rt_.globais = nullptr;
    rt_.numGlobais = 0;
}

Value* Executor::global(const QString& nome)
{
    if (!programa_)
        return nullptr;
    const int k = programa_->global(nome);
    // The pointer goes into globais_; a later resize or limpar leaves it dangling.
    return k < 0 ? nullptr : &globais_[size_t(k)];
}

Value Executor::chamar(const Routine& r, std::vector<Value> argumentos)
{
    if (!r.corpo)
        throw ScriptError(QStringLiteral("A rotina %1 não está implementada").arg(r.nome));
    if (argumentos.size() != r.parametros.size())
        throw ScriptError(QStringLiteral("Número de argumentos inválido na chamada de '%1'").arg(r.nome));
    // State left by an earlier call, including a failed one, must not carry into this run.
    rt_.prepararPilhaNativa();
    rt_.profundidade = 0;
    rt_.excecoesEmTratamento.clear();
    rt_.temporarios.clear();
    rt_.encerramento = nullptr;
    if (rt_.prazoMs > 0)
        rt_.relogio.start();
    ValueStack::Marca marca;
    const size_t n = size_t(r.numSlots);
    Value* regs = rt_.pilha.reservar(n, marca);
    // Frees the reserved slots and resets the depth on return and on a thrown error alike.
    struct Liberar {
        Runtime& rt;
        ValueStack::Marca marca;
        Value* regs;
        size_t n;
        ~Liberar()
        {
            rt.pilha.liberar(marca, regs, n);
            rt.profundidade = 0;
        }
    } liberar{rt_, marca, regs, n};
    for (size_t k = 0; k < argumentos.size(); ++k) {
        // Arguments are copies with no caller slot to write back into, so var parameters are
        // refused.
        if (r.parametros[k].porReferencia())
            throw ScriptError(QStringLiteral("A rotina %1 tem parâmetros var").arg(r.nome));
        regs[k] = ConverterPara(argumentos[k], r.parametros[k].tipo, rt_.regional);
        // The values given come from outside the run, but the run holds them now.
        rt_.memoriaDesde += BytesTexto(regs[k].s.size());
    }
    rt_.iniciarLocais(r, regs);
    rt_.entrarRotina();
    Frame f{regs};
    try {
        r.corpo->exec(rt_, f);
    } catch (const std::bad_alloc&) {
        // Beyond the limits of one text or array, many of them together can still ask
        // for more than the machine has: the script fails, the program goes on.
        throw ScriptLimite(QStringLiteral("Memória insuficiente para o script"));
    }
    // The result is moved out before the guard releases the slots.
    if (r.slotResultado >= 0)
        return std::move(regs[r.slotResultado]);
    return Value();
}

}   // namespace script
