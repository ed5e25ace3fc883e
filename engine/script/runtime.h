#pragma once
// What a running script needs: the globals of its program, a stack of frames for the
// routines it calls, the regional settings, and the limits that end a run that would
// never end (a stop request, a call depth, an optional time limit, the end of the native
// stack). One Runtime belongs to one thread; compiled programs are shared read-only.
#include "common/text/regional_settings.h"
#include "engine/script/script_error.h"
#include "engine/script/script_limits.h"
#include "engine/script/script_types.h"
#include "engine/script/script_value.h"

#include <QElapsedTimer>
#include <atomic>
#include <memory>
#include <vector>

namespace script {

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

private:
    std::vector<std::unique_ptr<Value[]>> blocos_;
    size_t bloco_ = 0, topo_ = 0;
};

struct Runtime {
    Value* globais = nullptr;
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

    // Called on every loop iteration and routine entry.
    inline void passo()
    {
        if (parar && parar->load(std::memory_order_relaxed))
            interromper();
        if (prazoMs > 0 && (++passos & 0x3FF) == 0)
            verificarPrazo();
    }
    [[noreturn]] void interromper() const;
    void verificarPrazo() const;
    // Before a text or array of that size is made: its limit, and for a large one the time
    // limit too (one such step may take as long as thousands of plain ones).
    void verificarTexto(qint64 caracteres) const
    {
        VerificarTamanhoTexto(caracteres);
        if (caracteres >= kGrande)
            verificarPrazo();
    }
    void verificarArray(qint64 elementos) const
    {
        VerificarTamanhoArray(elementos);
        if (elementos >= kGrande / 16)
            verificarPrazo();
    }
    static constexpr qint64 kGrande = 1024 * 1024;
    void entrarRotina();   // depth and native stack checks
    void sairRotina() { --profundidade; }
    // Prepares the native stack limit of the calling thread (once per thread).
    void prepararPilhaNativa();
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

}   // namespace script
