/*
 * Declares the node kinds of a compiled script. Expression nodes answer through eval, or through
 * the unboxed evalInt, evalFloat and evalBool paths when the static type allows, and assignable
 * ones return a Value pointer through endereco. Statement nodes run through exec and report a Flow
 * (Normal, Break, Exit...) to the statement around them. Leaves read constants, frame registers or
 * Runtime globals, while conversion and operator nodes wrap their children through UnaryBase or
 * BinaryBase, which set puro from the operands' constante flags. String results go through
 * Acrescentar and Temporario guards, and the Runtime is charged for text growth, reservations and
 * scanning work.
 */
#pragma once
// The executable tree the compiler builds: every name already resolved to a slot, every
// conversion explicit, every operator chosen for its static types. Nodes are immutable
// once built and hold no run state, so one compiled program may run in many threads.
#include "engine/script/runtime.h"
#include "engine/script/variant_rules.h"

#include <utility>

namespace script {

// These do not return. They report an array index, a string index with the string's length, or a
// value that is out of its allowed range.
[[noreturn]] void ErroIndiceArray(qint64 indice);
[[noreturn]] void ErroIndiceString(qint64 indice, qsizetype tamanho);
[[noreturn]] void ErroForaDoIntervalo(qint64 valor);

// s + mais, into s: in place when s is its own text, otherwise into a new block of exactly
// that size (Qt would give a shared text that grows a block up to twice as large).
inline void Acrescentar(Runtime& rt, QString& s, const QString& mais)
{
    // Appending an empty text leaves s untouched, even when s is shared.
    if (mais.isEmpty())
        return;
    if (s.isEmpty()) {
        s = mais;   // shared, nothing copied
        return;
    }
    // The sum is taken in qint64 so the runtime can check the new length before any block is grown
    // or reserved.
    const qint64 total = qint64(s.size()) + mais.size();
    // When no other QString shares s, crescerTexto receives the new total before the in-place
    // append, so the append fills s's own block.
    if (s.isDetached()) {
        rt.crescerTexto(s, total);
        s += mais;
        return;
    }
    // Shared text is only checked here. A fresh block of exactly total characters takes both
    // parts, so other holders of the old s keep their text: for example, a shared "ab" plus "cd"
    // reserves 4 and yields "abcd".
    rt.verificarTexto(total);
    QString soma;
    soma.reserve(qsizetype(total));
    soma += s;
    soma += mais;
    s = std::move(soma);
}

// ---- leaves ---------------------------------------------------------------------------

struct ConstNode final : ExprNode {
    // Every eval returns a copy of this. The typed paths read its raw i or d member directly, so a
    // parent must call the path that matches v's kind.
    Value v;
    ConstNode(Value valor, const TypeInfo* t, int p)
    {
        v = std::move(valor);
        tipo = t;
        pos = p;
        // Parents read this flag when they set their own puro.
        constante = true;
    }
    Value eval(Runtime&, Frame&) const override { return v; }
    qint64 evalInt(Runtime&, Frame&) const override { return v.i; }
    double evalFloat(Runtime&, Frame&) const override { return v.d; }
    bool evalBool(Runtime&, Frame&) const override { return v.i != 0; }
};

// Reads and writes the frame register at slot. endereco points straight into f.regs, so the
// pointer belongs to that frame.
struct LocalNode final : ExprNode {
    int slot;
    LocalNode(int s, const TypeInfo* t, int p) : slot(s)
    {
        tipo = t;
        pos = p;
    }
    Value eval(Runtime&, Frame& f) const override { return f.regs[slot]; }
    qint64 evalInt(Runtime&, Frame& f) const override { return f.regs[slot].i; }
    double evalFloat(Runtime&, Frame& f) const override { return f.regs[slot].d; }
    bool evalBool(Runtime&, Frame& f) const override { return f.regs[slot].i != 0; }
    Value* endereco(Runtime&, Frame& f, std::shared_ptr<Aggregate>*) const override { return &f.regs[slot]; }
    bool atribuivel() const override { return true; }
};

// A var or out parameter: the slot holds a Ref to the caller's variable.
struct LocalRefNode final : ExprNode {
    int slot;
    LocalRefNode(int s, const TypeInfo* t, int p) : slot(s)
    {
        tipo = t;
        pos = p;
    }
    Value eval(Runtime&, Frame& f) const override { return *f.regs[slot].ref; }
    qint64 evalInt(Runtime&, Frame& f) const override { return f.regs[slot].ref->i; }
    double evalFloat(Runtime&, Frame& f) const override { return f.regs[slot].ref->d; }
    bool evalBool(Runtime&, Frame& f) const override { return f.regs[slot].ref->i != 0; }
    // The caller's variable may live inside an aggregate. The register's agg goes out through
    // manter, so whoever writes through the returned Ref holds that aggregate for the duration of
    // the write.
    Value* endereco(Runtime&, Frame& f, std::shared_ptr<Aggregate>* manter) const override
    {
        if (manter)
            *manter = f.regs[slot].agg;
        return f.regs[slot].ref;
    }
    bool atribuivel() const override { return true; }
};

// Like LocalNode, but on rt.globais, which every frame of the run sees.
struct GlobalNode final : ExprNode {
    int slot;
    GlobalNode(int s, const TypeInfo* t, int p) : slot(s)
    {
        tipo = t;
        pos = p;
    }
    Value eval(Runtime& rt, Frame&) const override { return rt.globais[slot]; }
    qint64 evalInt(Runtime& rt, Frame&) const override { return rt.globais[slot].i; }
    double evalFloat(Runtime& rt, Frame&) const override { return rt.globais[slot].d; }
    bool evalBool(Runtime& rt, Frame&) const override { return rt.globais[slot].i != 0; }
    Value* endereco(Runtime& rt, Frame&, std::shared_ptr<Aggregate>*) const override { return &rt.globais[slot]; }
    bool atribuivel() const override { return true; }
};

// ---- conversions ----------------------------------------------------------------------

struct UnaryBase : ExprNode {
    ExprP a;
    UnaryBase(ExprP x, const TypeInfo* t)
    {
        tipo = t;
        // pos and constante are read from x before x is moved into a. A conversion counts as puro
        // only when its operand is itself a constant node.
        pos = x->pos;
        puro = x->constante;
        a = std::move(x);
    }
};

struct IntToFloatNode final : UnaryBase {
    using UnaryBase::UnaryBase;
    // Only eval and evalFloat exist here. The child is read through evalInt and widened to double.
    Value eval(Runtime& rt, Frame& f) const override { return Value::floating(double(a->evalInt(rt, f))); }
    double evalFloat(Runtime& rt, Frame& f) const override { return double(a->evalInt(rt, f)); }
};

struct WrapIntNode final : UnaryBase {
    using UnaryBase::UnaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::integer(evalInt(rt, f)); }
    // AjustarInteiro fits the child's 64-bit result to the integer type held in tipo, and eval
    // boxes that fitted value.
    qint64 evalInt(Runtime& rt, Frame& f) const override { return AjustarInteiro(a->evalInt(rt, f), tipo); }
};

// Stores a float in its type: Currency keeps four decimals, Single its precision.
struct FloatStoreNode final : UnaryBase {
    using UnaryBase::UnaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::floating(evalFloat(rt, f)); }
    double evalFloat(Runtime& rt, Frame& f) const override;
};

struct CharToStrNode final : UnaryBase {
    using UnaryBase::UnaryBase;
    Value eval(Runtime& rt, Frame& f) const override
    {
        // Only the low 16 bits of the ordinal become the UTF-16 code unit. One character's bytes
        // are reserved with the runtime before the string is built.
        const QChar c(char16_t(a->evalInt(rt, f)));
        rt.reservarMemoria(BytesTexto(1));
        return Value::string(QString(c));
    }
};

// A value whose representation a Variant shares (Integer, Boolean, String...): only the
// static type changes.
struct AsVariantNode final : UnaryBase {
    using UnaryBase::UnaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return a->eval(rt, f); }
};

// A TDateTime into a Variant becomes a date.
struct DateToVariantNode final : UnaryBase {
    using UnaryBase::UnaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::date(a->evalFloat(rt, f)); }
};

// A Variant that goes into a typed place.
struct VariantToNode final : UnaryBase {
    // Clears puro, so a constant operand does not make this conversion count as pure. The typed
    // paths below run the full eval and take the raw member.
    VariantToNode(ExprP x, const TypeInfo* t) : UnaryBase(std::move(x), t) { puro = false; }
    Value eval(Runtime& rt, Frame& f) const override;
    qint64 evalInt(Runtime& rt, Frame& f) const override { return eval(rt, f).i; }
    double evalFloat(Runtime& rt, Frame& f) const override { return eval(rt, f).d; }
};

// A static array or record copied so that the copy shares nothing with its source.
struct CopyAggregateNode final : UnaryBase {
    CopyAggregateNode(ExprP x, const TypeInfo* t) : UnaryBase(std::move(x), t) { puro = false; }
    // puro is cleared here as well, so a constant source still goes through copiarAgregado on
    // every evaluation.
    Value eval(Runtime& rt, Frame& f) const override { return rt.copiarAgregado(a->eval(rt, f)); }
};

// An ordinal seen as another ordinal type (Ord, Integer(c), TCor(1)): same bits.
struct RetypeNode final : UnaryBase {
    VK k;
    RetypeNode(ExprP x, const TypeInfo* t, VK kind) : UnaryBase(std::move(x), t), k(kind) {}
    // Builds a Value of kind k directly, so the normalized bits from evalInt land in i with no
    // further conversion.
    Value eval(Runtime& rt, Frame& f) const override
    {
        Value v;
        v.k = k;
        v.i = evalInt(rt, f);
        return v;
    }
    // Normalizes the bits to the target kind. Bool becomes 0 or 1, Char keeps the low 16 bits
    // (65601 gives 65), and Int is fitted to tipo. Any other kind passes through unchanged.
    qint64 evalInt(Runtime& rt, Frame& f) const override
    {
        const qint64 v = a->evalInt(rt, f);
        if (k == VK::Bool)
            return v != 0;
        if (k == VK::Char)
            return v & 0xFFFF;
        if (k == VK::Int)
            return AjustarInteiro(v, tipo);
        return v;
    }
    bool evalBool(Runtime& rt, Frame& f) const override { return evalInt(rt, f) != 0; }
};

// ---- operators ------------------------------------------------------------------------

enum class BinOp : unsigned char { Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Shl, Shr };

struct BinaryBase : ExprNode {
    ExprP a, b;
    // A binary node is puro only when both operands are constant nodes. Its position is the
    // operator's, passed in p, not an operand's.
    BinaryBase(ExprP x, ExprP y, const TypeInfo* t, int p)
    {
        tipo = t;
        pos = p;
        puro = x->constante && y->constante;
        a = std::move(x);
        b = std::move(y);
    }
};

struct IntBinNode final : BinaryBase {
    BinOp op;
    IntBinNode(BinOp o, ExprP x, ExprP y, const TypeInfo* t, int p) : BinaryBase(std::move(x), std::move(y), t, p), op(o) {}
    Value eval(Runtime& rt, Frame& f) const override { return Value::integer(evalInt(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override;
};

struct FloatBinNode final : BinaryBase {
    BinOp op;
    FloatBinNode(BinOp o, ExprP x, ExprP y, const TypeInfo* t, int p) : BinaryBase(std::move(x), std::move(y), t, p), op(o) {}
    Value eval(Runtime& rt, Frame& f) const override { return Value::floating(evalFloat(rt, f)); }
    double evalFloat(Runtime& rt, Frame& f) const override
    {
        // Both operands are evaluated, left first, before op is examined.
        const double x = a->evalFloat(rt, f), y = b->evalFloat(rt, f);
        switch (op) {
        case BinOp::Add: return x + y;
        case BinOp::Sub: return x - y;
        case BinOp::Mul: return x * y;
        // Every other op divides, Div included. A zero divisor raises the division error instead
        // of producing an infinity or a NaN.
        default:
            if (y == 0)
                ErroDivisaoPorZero();
            return x / y;
        }
    }
};

struct ConcatNode final : BinaryBase {
    using BinaryBase::BinaryBase;
    Value eval(Runtime& rt, Frame& f) const override
    {
        // x is a local copy the node may change. The guard registers it with the runtime while b
        // runs, and Acrescentar then appends y to it, in place only when x's text is not shared.
        Value x = a->eval(rt, f);
        const Temporario guarda(rt, x);
        const Value y = b->eval(rt, f);
        Acrescentar(rt, x.s, y.s);
        return x;
    }
};

struct BoolAndNode final : BinaryBase {
    using BinaryBase::BinaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::boolean(evalBool(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override { return evalBool(rt, f); }
    // Short-circuits: b is not evaluated when a is false. BoolOrNode does the same when a is true.
    bool evalBool(Runtime& rt, Frame& f) const override { return a->evalBool(rt, f) && b->evalBool(rt, f); }
};

struct BoolOrNode final : BinaryBase {
    using BinaryBase::BinaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::boolean(evalBool(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override { return evalBool(rt, f); }
    bool evalBool(Runtime& rt, Frame& f) const override { return a->evalBool(rt, f) || b->evalBool(rt, f); }
};

struct BoolXorNode final : BinaryBase {
    using BinaryBase::BinaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::boolean(evalBool(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override { return evalBool(rt, f); }
    // Both sides are always evaluated, and unequal truth values give True.
    bool evalBool(Runtime& rt, Frame& f) const override { return a->evalBool(rt, f) != b->evalBool(rt, f); }
};

struct BoolNotNode final : UnaryBase {
    using UnaryBase::UnaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::boolean(evalBool(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override { return evalBool(rt, f); }
    bool evalBool(Runtime& rt, Frame& f) const override { return !a->evalBool(rt, f); }
};

struct IntNegNode final : UnaryBase {
    bool complemento;   // not: bitwise complement; otherwise negation
    IntNegNode(ExprP x, const TypeInfo* t, bool c) : UnaryBase(std::move(x), t), complemento(c) {}
    Value eval(Runtime& rt, Frame& f) const override { return Value::integer(evalInt(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override
    {
        // Works in unsigned, so negating the smallest qint64 has no signed overflow. For example,
        // 0 - 5 wraps to 2^64 - 5, which reads back as -5, and AjustarInteiro then fits it to
        // tipo.
        const quint64 v = quint64(a->evalInt(rt, f));
        return AjustarInteiro(qint64(complemento ? ~v : 0 - v), tipo);
    }
};

struct FloatNegNode final : UnaryBase {
    using UnaryBase::UnaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::floating(evalFloat(rt, f)); }
    double evalFloat(Runtime& rt, Frame& f) const override { return -a->evalFloat(rt, f); }
};

struct VarBinNode final : BinaryBase {
    VarOp op;
    VarBinNode(VarOp o, ExprP x, ExprP y, const TypeInfo* t, int p) : BinaryBase(std::move(x), std::move(y), t, p), op(o)
    {
        puro = false;
    }
    Value eval(Runtime& rt, Frame& f) const override;
};

struct VarUnaryNode final : UnaryBase {
    bool negar;
    VarUnaryNode(ExprP x, const TypeInfo* t, bool n) : UnaryBase(std::move(x), t), negar(n) { puro = false; }
    Value eval(Runtime& rt, Frame& f) const override
    {
        // The Variant operators receive the run's regional settings along with the evaluated
        // operand.
        return negar ? VarNegate(a->eval(rt, f), rt.regional) : VarNot(a->eval(rt, f), rt.regional);
    }
};

// Maps a three-way result (negative, zero or positive) to the operator's answer. The callers below
// first normalize it to -1, 0 or 1.
inline bool AplicarComparacao(CmpOp op, int c)
{
    switch (op) {
    case CmpOp::Eq: return c == 0;
    case CmpOp::Ne: return c != 0;
    case CmpOp::Lt: return c < 0;
    case CmpOp::Le: return c <= 0;
    case CmpOp::Gt: return c > 0;
    case CmpOp::Ge: return c >= 0;
    }
    // Reached only by a value outside the listed CmpOp cases, and keeps every path returning.
    return false;
}

struct CmpBase : BinaryBase {
    CmpOp op;
    // Subclasses supply evalBool, and eval and evalInt wrap its result as a Boolean or as 0/1.
    CmpBase(CmpOp o, ExprP x, ExprP y, const TypeInfo* t, int p) : BinaryBase(std::move(x), std::move(y), t, p), op(o) {}
    Value eval(Runtime& rt, Frame& f) const override { return Value::boolean(evalBool(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override { return evalBool(rt, f); }
};

struct CmpIntNode final : CmpBase {
    using CmpBase::CmpBase;
    bool evalBool(Runtime& rt, Frame& f) const override
    {
        const qint64 x = a->evalInt(rt, f), y = b->evalInt(rt, f);
        return AplicarComparacao(op, x < y ? -1 : (x > y ? 1 : 0));
    }
};

struct CmpFloatNode final : CmpBase {
    using CmpBase::CmpBase;
    bool evalBool(Runtime& rt, Frame& f) const override
    {
        const double x = a->evalFloat(rt, f), y = b->evalFloat(rt, f);
        return AplicarComparacao(op, x < y ? -1 : (x > y ? 1 : 0));
    }
};

struct CmpStrNode final : CmpBase {
    using CmpBase::CmpBase;
    bool evalBool(Runtime& rt, Frame& f) const override
    {
        const Value x = a->eval(rt, f);
        // The guard keeps x registered while b is evaluated. The comparison uses UTF-16 code units
        // and is case-sensitive, and the work charged is the shorter of the two lengths.
        const Temporario guarda(rt, x);
        const Value y = b->eval(rt, f);
        const int c = QString::compare(x.s, y.s, Qt::CaseSensitive);
        rt.depoisDeTrabalho(std::min(x.s.size(), y.s.size()));
        return AplicarComparacao(op, c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
};

struct CmpVarNode final : CmpBase {
    CmpVarNode(CmpOp o, ExprP x, ExprP y, const TypeInfo* t, int p) : CmpBase(o, std::move(x), std::move(y), t, p)
    {
        puro = false;
    }
    bool evalBool(Runtime& rt, Frame& f) const override;
};

// ---- sets -----------------------------------------------------------------------------

struct SetCtorNode final : ExprNode {
    std::vector<std::pair<ExprP, ExprP>> itens;   // second is none for a single element
    Value eval(Runtime& rt, Frame& f) const override;
};

struct SetBinNode final : BinaryBase {
    BinOp op;   // Add union, Sub difference, Mul intersection
    SetBinNode(BinOp o, ExprP x, ExprP y, const TypeInfo* t, int p) : BinaryBase(std::move(x), std::move(y), t, p), op(o) {}
    Value eval(Runtime& rt, Frame& f) const override;
};

struct SetCmpNode final : CmpBase {
    using CmpBase::CmpBase;
    bool evalBool(Runtime& rt, Frame& f) const override;
};

struct InSetNode final : BinaryBase {
    using BinaryBase::BinaryBase;
    Value eval(Runtime& rt, Frame& f) const override { return Value::boolean(evalBool(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override { return evalBool(rt, f); }
    bool evalBool(Runtime& rt, Frame& f) const override
    {
        // Membership covers ordinals 0..255 only: bits is indexed by v >> 6 (words 0..3), and v &
        // 63 picks the bit, so 70 is word 1, bit 6. Out-of-range ordinals return false without
        // evaluating the set, and a set with no aggregate has no members.
        const qint64 v = a->evalInt(rt, f);
        if (v < 0 || v > 255)
            return false;
        const Value s = b->eval(rt, f);
        return s.agg && (s.agg->bits[size_t(v) >> 6] >> (v & 63)) & 1;
    }
};

// ---- arrays, strings, records -----------------------------------------------------------

struct IndexNode final : ExprNode {
    ExprP base, indice;
    Value eval(Runtime& rt, Frame& f) const override;
    qint64 evalInt(Runtime& rt, Frame& f) const override { return eval(rt, f).i; }
    double evalFloat(Runtime& rt, Frame& f) const override { return eval(rt, f).d; }
    Value* endereco(Runtime& rt, Frame& f, std::shared_ptr<Aggregate>* manter) const override;
    // An index is assignable exactly when its base is, so a[i] := x needs an assignable base.
    bool atribuivel() const override { return base->atribuivel(); }
};

struct StrIndexNode final : ExprNode {
    ExprP base, indice;
    // The character code comes from evalInt and is wrapped as a Char value.
    Value eval(Runtime& rt, Frame& f) const override { return Value::character(char16_t(evalInt(rt, f))); }
    qint64 evalInt(Runtime& rt, Frame& f) const override;
};

struct FieldNode final : ExprNode {
    ExprP base;
    int campo = 0;
    Value eval(Runtime& rt, Frame& f) const override;
    qint64 evalInt(Runtime& rt, Frame& f) const override { return eval(rt, f).i; }
    double evalFloat(Runtime& rt, Frame& f) const override { return eval(rt, f).d; }
    Value* endereco(Runtime& rt, Frame& f, std::shared_ptr<Aggregate>* manter) const override;
    bool atribuivel() const override { return base->atribuivel(); }
};

// [a, b, c] as an open array argument (Format's arguments, array of T parameters).
struct ArrayCtorNode final : ExprNode {
    std::vector<ExprP> itens;
    Value eval(Runtime& rt, Frame& f) const override;
};

// ---- calls ----------------------------------------------------------------------------

struct CallUserNode final : ExprNode {
    const Routine* rotina = nullptr;
    std::vector<ExprP> args;
    Value eval(Runtime& rt, Frame& f) const override;
};

struct CallNativeNode final : ExprNode {
    const Routine* rotina = nullptr;
    std::vector<ExprP> args;
    Value eval(Runtime& rt, Frame& f) const override;
};

// A built-in that the compiler resolves by the types of its arguments (Length, Inc,
// Abs, High...). 'fn' gets the evaluated arguments; var arguments arrive as Refs.
struct IntrinsicNode final : ExprNode {
    std::vector<ExprP> args;
    // Runs parallel to args, one flag per argument, and marks those that are passed as Refs so fn
    // can write back.
    std::vector<bool> porReferencia;
    const TypeInfo* tipoArgumento = nullptr;   // the static type the intrinsic was chosen for
    // fn receives the node itself, so it can read tipoArgumento and the other fields, together
    // with the evaluated arguments in args order.
    Value (*fn)(Runtime& rt, const IntrinsicNode& no, Value* args) = nullptr;
    Value eval(Runtime& rt, Frame& f) const override;
};

// ---- statements -----------------------------------------------------------------------

struct BlockNode final : StmtNode {
    std::vector<StmtP> itens;
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct ExprStmtNode final : StmtNode {
    ExprP e;
    Flow exec(Runtime& rt, Frame& f) const override
    {
        // The value is discarded; only the evaluation's side effects remain.
        e->eval(rt, f);
        return Flow::Normal;
    }
};

struct AssignNode final : StmtNode {
    ExprP alvo, valor;
    Flow exec(Runtime& rt, Frame& f) const override
    {
        // The right side is evaluated before endereco is called, so the pointer is written right
        // after it is obtained, with no script code running in between. The guard covers v until
        // it is stored, and manter holds any aggregate owning the target through the write.
        Value v = valor->eval(rt, f);
        const Temporario guarda(rt, v);
        std::shared_ptr<Aggregate> manter;
        *alvo->endereco(rt, f, &manter) = std::move(v);
        return Flow::Normal;
    }
};

struct AssignLocalNode final : StmtNode {
    int slot = 0;
    ExprP valor;
    Flow exec(Runtime& rt, Frame& f) const override
    {
        // A direct register write, with no guard or address lookup.
        f.regs[slot] = valor->eval(rt, f);
        return Flow::Normal;
    }
};

struct AssignGlobalNode final : StmtNode {
    int slot = 0;
    ExprP valor;
    Flow exec(Runtime& rt, Frame& f) const override
    {
        rt.globais[slot] = valor->eval(rt, f);
        return Flow::Normal;
    }
};

// s := s + x on a string variable: appended in place.
struct AppendStrNode final : StmtNode {
    ExprP alvo, valor;
    Flow exec(Runtime& rt, Frame& f) const override
    {
        Value v = valor->eval(rt, f);
        const Temporario guarda(rt, v);
        std::shared_ptr<Aggregate> manter;
        // Appends to the variable's own text through its address. When that text is not shared,
        // the block grows in place instead of s + x being built anew.
        Acrescentar(rt, alvo->endereco(rt, f, &manter)->s, v.s);
        return Flow::Normal;
    }
};

struct AssignStrCharNode final : StmtNode {
    ExprP alvo, indice, valor;
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct IfNode final : StmtNode {
    ExprP condicao;
    StmtP entao, senao;
    Flow exec(Runtime& rt, Frame& f) const override
    {
        // A missing branch is a null then or else, which does nothing. A branch's Flow is
        // returned, so Break and Exit pass outward.
        if (condicao->evalBool(rt, f))
            return entao ? entao->exec(rt, f) : Flow::Normal;
        return senao ? senao->exec(rt, f) : Flow::Normal;
    }
};

struct WhileNode final : StmtNode {
    ExprP condicao;
    StmtP corpo;
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct RepeatNode final : StmtNode {
    ExprP condicao;
    StmtP corpo;
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct ForNode final : StmtNode {
    bool global = false;
    int slot = 0;
    bool downto = false;
    ExprP inicio, fim;
    StmtP corpo;
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct CaseOrdNode final : StmtNode {
    struct Faixa {
        qint64 baixo, alto;
        // An index into ramos, so several ranges can lead to the same branch.
        int ramo;
    };
    ExprP seletor;
    std::vector<Faixa> faixas;
    std::vector<StmtP> ramos;
    StmtP senao;
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct CaseStrNode final : StmtNode {
    ExprP seletor;
    // Each label text is paired with an index into ramos.
    std::vector<std::pair<QString, int>> rotulos;
    std::vector<StmtP> ramos;
    StmtP senao;
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct FlowNode final : StmtNode {
    Flow flow = Flow::Break;
    // Returns its Flow unchanged, Break by default, for the enclosing loop or routine to act on.
    Flow exec(Runtime&, Frame&) const override { return flow; }
};

// Exit(value): the value goes to Result first.
struct ExitValueNode final : StmtNode {
    int slotResultado = 0;
    ExprP valor;
    Flow exec(Runtime& rt, Frame& f) const override
    {
        // The value is stored before Exit is returned, so the Result slot already holds it while
        // the Flow unwinds.
        f.regs[slotResultado] = valor->eval(rt, f);
        return Flow::Exit;
    }
};

struct TryExceptNode final : StmtNode {
    StmtP corpo;
    struct Tratador {
        int slot = -1;   // the handler's exception variable, -1 when it names none
        StmtP corpo;
    };
    std::vector<Tratador> tratadores;
    StmtP senao;   // the except part without handlers, or the else after them
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct TryFinallyNode final : StmtNode {
    StmtP corpo, final;
    Flow exec(Runtime& rt, Frame& f) const override;
};

struct RaiseNode final : StmtNode {
    ExprP mensagem;   // none: raise the exception being handled again
    Flow exec(Runtime& rt, Frame& f) const override;
};

}   // namespace script
