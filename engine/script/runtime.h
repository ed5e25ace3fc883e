#pragma once
// What a running script needs: the globals of its program, a stack of frames for the
// routines it calls, the regional settings, and the limits that end a run that would
// never end or take all the memory (a stop request, a call depth, an optional time limit,
// the end of the native stack, the memory of its texts and arrays). One Runtime belongs to
// one thread; compiled programs are shared read-only.
#include "common/text/regional_settings.h"
#include "engine/script/script_error.h"
#include "engine/script/script_limits.h"
#include "engine/script/script_types.h"
#include "engine/script/script_value.h"

#include <QElapsedTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

namespace script {

struct Routine;

// Slots of the routine being run: parameters, Result, local variables.
struct Frame {
    Value* regs = nullptr;
};

// Frames live in blocks that never move, so a var parameter may point into them.
class ValueStack {
public:
    static constexpr size_t kBloco = 1024;   // also the most regs one routine may have
    struct Marca {
        size_t bloco = 0, topo = 0;
    };
    Value* reservar(size_t n, Marca& marca);
    void liberar(const Marca& marca, Value* regs, size_t n);
    // Every slot in use (and the cleared ones between frames).
    template <typename F>
    void paraCada(F&& f) const
    {
        for (size_t b = 0; b < blocos_.size() && b <= bloco_; ++b) {
            const size_t fim = b == bloco_ ? topo_ : kBloco;
            for (size_t k = 0; k < fim; ++k)
                f(blocos_[b][k]);
        }
    }

private:
    std::vector<std::unique_ptr<Value[]>> blocos_;
    size_t bloco_ = 0, topo_ = 0;
};

struct Runtime {
    Value* globais = nullptr;
    size_t numGlobais = 0;
    ValueStack pilha;
    RegionalSettings regional;
    const std::atomic<bool>* parar = nullptr;
    int profundidade = 0;
    int profundidadeMaxima = 1000;
    qint64 prazoMs = 0;          // 0: no time limit
    QElapsedTimer relogio;
    quint32 passos = 0;
    const char* limitePilhaNativa = nullptr;   // the native stack must stay above this address
    std::vector<const ScriptError*> excecoesEmTratamento;   // for "raise;" inside except
    quint64 semente = 0x2545F4914F6CDD1DULL;   // Random's state

    // The memory of the texts and arrays alive in the run, in bytes (0: no limit). Every
    // text or array the run makes adds its size to memoriaDesde; only when the last count
    // plus that would pass the limit are the live ones counted again (MemoriaViva), so a
    // script that makes and drops texts never pays for a count.
    qint64 limiteMemoria = kLimiteMemoria;
    qint64 memoriaContada = 0;
    qint64 memoriaDesde = 0;
    // Values an expression holds while it evaluates its other parts (the left operand of
    // a concatenation during a call on the right): the count must see them.
    std::vector<const Value*> temporarios;
    // The limit or stop that is ending the run. The finally blocks on the way out still
    // run, but every step they take raises it again, and whatever they raise is dropped.
    std::exception_ptr encerramento;

    // Called on every loop iteration and routine entry.
    inline void passo()
    {
        if (parar && parar->load(std::memory_order_relaxed))
            interromper();
        if (encerramento) [[unlikely]]
            std::rethrow_exception(encerramento);
        if (prazoMs > 0 && (++passos & 0x3FF) == 0)
            verificarPrazo();
    }
    [[noreturn]] void interromper() const;
    void verificarPrazo() const;
    // After a step whose work grew with the size of its operands (a built-in on a long
    // text, a comparison of long texts): one such step may take as long as thousands of
    // plain ones.
    void depoisDeTrabalho(qint64 tamanho) const
    {
        if (tamanho >= kGrande)
            verificarPrazo();
    }
    // Before a text or array of that size is made: its limit, the memory of the run, and
    // for a large one the time limit too.
    void verificarTexto(qint64 caracteres)
    {
        VerificarTamanhoTexto(caracteres);
        reservarMemoria(BytesTexto(caracteres));
        depoisDeTrabalho(caracteres);
    }
    void verificarArray(qint64 elementos)
    {
        VerificarTamanhoArray(elementos);
        reservarMemoria(BytesArray(elementos));
        depoisDeTrabalho(elementos * 16);
    }
    // Right after a built-in made a text, while nothing else holds it.
    void textoFeito(const QString& s)
    {
        VerificarTamanhoTexto(s.size());
        reservarMemoria(BytesTexto(s.capacity()));
        depoisDeTrabalho(s.size());
    }
    // Before the text grows in place to 'total' characters (an append, an insert). When
    // Qt must move it, the new block may be up to twice that size.
    void crescerTexto(const QString& s, qint64 total)
    {
        VerificarTamanhoTexto(total);
        const bool proprio = s.isDetached();
        if (proprio && s.capacity() >= total) {
            depoisDeTrabalho(total - s.size());
            return;
        }
        reservarMemoria(BytesTexto(2 * total) - (proprio ? BytesTexto(s.capacity()) : 0));
        depoisDeTrabalho(total);
    }
    // Before (or right after, while nothing else holds it) a text, array or record of that
    // many bytes is made.
    void reservarMemoria(qint64 bytes)
    {
        memoriaDesde += bytes;
        if (limiteMemoria > 0 && memoriaContada + memoriaDesde > limiteMemoria)
            contarMemoria(bytes);
    }
    void contarMemoria(qint64 bytes);
    // A copy of a record or static array (CopiarAgregado), its memory counted first.
    Value copiarAgregado(const Value& v)
    {
        const qint64 bytes = BytesDaCopia(v);
        reservarMemoria(bytes);
        Value copia = CopiarAgregado(v);
        if (bytes >= kGrande)
            verificarPrazo();
        return copia;
    }
    // The start values of a routine's slots after its parameters.
    void iniciarLocais(const Routine& r, Value* regs);
    // The size (characters; an array value counts as 16) from which one step is worth a
    // look at the clock.
    static constexpr qint64 kGrande = 16 * 1024;
    void entrarRotina();   // depth and native stack checks
    void sairRotina() { --profundidade; }
    // Prepares the native stack limit of the calling thread (once per thread).
    void prepararPilhaNativa();
    // A limit or stop reached: keeps the first one for the steps still to come.
    void encerrar(std::exception_ptr e)
    {
        if (!encerramento)
            encerramento = std::move(e);
    }
};

// The bytes of the texts and arrays the run holds now: those reachable from its globals,
// its frames, the values its expressions hold and the exceptions being handled. A text
// shared with others counts for its share.
qint64 MemoriaViva(const Runtime& rt);

// Registers a value held by an expression for the count of live memory while it lives.
class Temporario {
public:
    Temporario(Runtime& rt, const Value& v) : rt_(rt) { rt_.temporarios.push_back(&v); }
    ~Temporario() { rt_.temporarios.pop_back(); }
    Temporario(const Temporario&) = delete;
    Temporario& operator=(const Temporario&) = delete;

private:
    Runtime& rt_;
};

enum class Flow : unsigned char { Normal, Break, Continue, Exit };

struct ExprNode {
    const TypeInfo* tipo = nullptr;
    int pos = 0;
    bool constante = false;   // a literal or a folded constant (ConstNode)
    bool puro = false;        // no side effects and all operands constant: may be folded

    virtual ~ExprNode() = default;
    virtual Value eval(Runtime& rt, Frame& f) const = 0;
    // Fast paths for ordinal (Integer, Char, Boolean, enumeration) and float typed nodes.
    virtual qint64 evalInt(Runtime& rt, Frame& f) const { return eval(rt, f).i; }
    virtual double evalFloat(Runtime& rt, Frame& f) const { return eval(rt, f).d; }
    virtual bool evalBool(Runtime& rt, Frame& f) const { return eval(rt, f).i != 0; }
    // The storage of an assignable expression; 'manter' keeps alive the array or record
    // that holds it. nullptr for an expression that is no variable.
    virtual Value* endereco(Runtime&, Frame&, std::shared_ptr<Aggregate>* manter) const
    {
        (void)manter;
        return nullptr;
    }
    virtual bool atribuivel() const { return false; }
};
using ExprP = std::unique_ptr<ExprNode>;

struct StmtNode {
    int pos = 0;
    virtual ~StmtNode() = default;
    virtual Flow exec(Runtime& rt, Frame& f) const = 0;
};
using StmtP = std::unique_ptr<StmtNode>;

using NativeFn = Value (*)(Runtime& rt, Value* args, int n);

enum class ModoParametro : unsigned char { Valor, Const, Var, Out };

struct Parametro {
    QString nome;
    QString upper;
    ModoParametro modo = ModoParametro::Valor;
    const TypeInfo* tipo = nullptr;
    QString tipoEscrito;   // the type as the declaration writes it
    bool porReferencia() const { return modo == ModoParametro::Var || modo == ModoParametro::Out; }
};

struct Routine {
    QString nome;          // as declared
    QString upper;
    bool funcao = false;
    const TypeInfo* resultado = nullptr;   // none for a procedure
    QString resultadoEscrito;
    std::vector<Parametro> parametros;
    int posNome = 0;

    // A routine of the script.
    int numSlots = 0;
    int slotResultado = -1;
    std::vector<Value> iniciais;            // the start value of every slot after the parameters
    std::vector<bool> copiarInicial;        // regs whose start value is an array or record
    StmtP corpo;
    bool definida = false;
    bool referenciada = false;
    bool forwardSubstituivel = false;       // a forward declaration a differing body may replace

    // A registered function.
    NativeFn nativa = nullptr;
    QString declaracao;
};

inline void Runtime::iniciarLocais(const Routine& r, Value* regs)
{
    const size_t nParams = r.parametros.size();
    for (size_t k = nParams; k < size_t(r.numSlots); ++k) {
        const Value& inicial = r.iniciais[k - nParams];
        regs[k] = r.copiarInicial[k - nParams] ? copiarAgregado(inicial) : inicial;
    }
}

}   // namespace script
