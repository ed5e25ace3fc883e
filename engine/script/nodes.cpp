/*
 * Runs the script's tree. Expression nodes compute a value through eval, evalInt, evalFloat or
 * evalBool, and assignable ones also hand out a pointer through endereco. Statement nodes run
 * through exec and return a Flow, which loops and blocks either consume or pass up. Every node
 * works on the shared Runtime: it is told about memory before aggregates are built
 * (reservarMemoria), about texts made and work done (textoFeito, depoisDeTrabalho), and about each
 * loop round (passo). Operands that must stay alive while later ones run are guarded through
 * Temporario or Argumentos, and script errors travel as ScriptError exceptions.
 */
#include "engine/script/nodes.h"

#include <cmath>

namespace script {

// Each of these three throws a ScriptError with the offending value in its message and never
// returns.
void ErroIndiceArray(qint64 indice)
{
    throw ScriptError(QStringLiteral("Índice fora dos limites do array (%1)").arg(indice));
}

void ErroIndiceString(qint64 indice, qsizetype tamanho)
{
    throw ScriptError(QStringLiteral("Índice fora dos limites do texto (%1; tamanho %2)").arg(indice).arg(tamanho));
}

void ErroForaDoIntervalo(qint64 valor)
{
    throw ScriptError(QStringLiteral("Valor fora do intervalo (%1)").arg(valor));
}

// Gives a double the precision its target type holds. For moeda it is rounded to 4 decimals, so
// 1.23456 gives round(12345.6)/10000 = 1.2346; for simples it is rounded through a float.
double FloatStoreNode::evalFloat(Runtime& rt, Frame& f) const
{
    const double v = a->evalFloat(rt, f);
    if (tipo->moeda)
        return std::round(v * 10000.0) / 10000.0;
    if (tipo->simples)
        return double(float(v));
    return v;
}

namespace {

// The size that the work of a built-in or an operator on this operand grows with.
qint64 TamanhoOperando(const Value& v)
{
    // A reference is measured by its target, and a null reference counts as 0.
    if (v.k == VK::Ref)
        return v.ref ? TamanhoOperando(*v.ref) : 0;
    return std::max<qint64>(v.s.size(), v.agg ? qint64(v.agg->items.size()) : 0);
}

}   // namespace

Value VarBinNode::eval(Runtime& rt, Frame& f) const
{
    // x is evaluated first and kept under a Temporario guard while b is evaluated.
    const Value x = a->eval(rt, f);
    const Temporario guarda(rt, x);
    const Value y = b->eval(rt, f);
    // A text result is reported as a text made. Any other result is charged as work in proportion
    // to the longer operand text.
    Value r = VarBinary(op, x, y, rt.regional);
    if (r.k == VK::Str)
        rt.textoFeito(r.s);
    else
        rt.depoisDeTrabalho(std::max(x.s.size(), y.s.size()));
    return r;
}

bool CmpVarNode::evalBool(Runtime& rt, Frame& f) const
{
    const Value x = a->eval(rt, f);
    const Temporario guarda(rt, x);
    const Value y = b->eval(rt, f);
    const bool r = VarCompare(op, x, y, rt.regional);
    rt.depoisDeTrabalho(std::max(x.s.size(), y.s.size()));
    return r;
}

// Add, Sub and Mul are done on quint64, which wraps modulo 2^64 without signed overflow;
// AjustarInteiro then fits the result to the node's type.
qint64 IntBinNode::evalInt(Runtime& rt, Frame& f) const
{
    const qint64 x = a->evalInt(rt, f), y = b->evalInt(rt, f);
    const quint64 ux = quint64(x), uy = quint64(y);
    qint64 r = 0;
    switch (op) {
    case BinOp::Add: r = qint64(ux + uy); break;
    case BinOp::Sub: r = qint64(ux - uy); break;
    case BinOp::Mul: r = qint64(ux * uy); break;
    case BinOp::IntDiv:
    case BinOp::Mod:
        if (y == 0)
            ErroDivisaoPorZero();
        // Dividing by -1 is a negation, done in unsigned arithmetic because INT64_MIN / -1 has no
        // qint64 result; the remainder by -1 is always 0.
        if (y == -1)
            r = op == BinOp::IntDiv ? qint64(0 - ux) : 0;
        else
            r = op == BinOp::IntDiv ? x / y : x % y;
        break;
    case BinOp::And: r = x & y; break;
    case BinOp::Or: r = x | y; break;
    case BinOp::Xor: r = x ^ y; break;
    case BinOp::Shl:
        // Types of up to 32 bits shift their low 32 bits with the count masked to 0..31, and wider
        // ones use 0..63, so a 32-bit shl by 33 shifts by 1. Shr is logical: on 32 bits, -8 shr 1
        // gives $7FFFFFFC before AjustarInteiro.
        r = tipo->bits <= 32 ? qint64(quint32(ux) << (y & 31)) : qint64(ux << (y & 63));
        break;
    case BinOp::Shr:
        r = tipo->bits <= 32 ? qint64(quint32(ux) >> (y & 31)) : qint64(ux >> (y & 63));
        break;
    default: break;
    }
    return AjustarInteiro(r, tipo);
}

// ---- sets -------------------------------------------------------------------------------

Value SetCtorNode::eval(Runtime& rt, Frame& f) const
{
    // A set is 256 bits in four quint64 words, and element v sets bit v & 63 of word v >> 6, so 70
    // is bit 6 of word 1. An item whose ate is null is a single element, and a range whose low end
    // is above its high end adds nothing.
    rt.reservarMemoria(BytesArray(0));
    auto conjunto = std::make_shared<Aggregate>();
    for (const auto& [de, ate] : itens) {
        const qint64 baixo = de->evalInt(rt, f);
        const qint64 alto = ate ? ate->evalInt(rt, f) : baixo;
        for (qint64 v = baixo; v <= alto; ++v) {
            // The check runs per element, so [250..300] fails when it reaches 256.
            if (v < 0 || v > 255)
                throw ScriptError(QStringLiteral("Elemento fora do intervalo de um conjunto (%1)").arg(v));
            conjunto->bits[size_t(v) >> 6] |= quint64(1) << (v & 63);
        }
    }
    return MakeAggregate(VK::Set, std::move(conjunto));
}

Value SetBinNode::eval(Runtime& rt, Frame& f) const
{
    const Value x = a->eval(rt, f), y = b->eval(rt, f);
    rt.reservarMemoria(BytesArray(0));
    auto r = std::make_shared<Aggregate>();
    for (size_t k = 0; k < 4; ++k) {
        // A value without an aggregate is the empty set. Add is union, Sub is difference, and any
        // other operator is intersection.
        const quint64 p = x.agg ? x.agg->bits[k] : 0, q = y.agg ? y.agg->bits[k] : 0;
        r->bits[k] = op == BinOp::Add ? (p | q) : op == BinOp::Sub ? (p & ~q) : (p & q);
    }
    return MakeAggregate(VK::Set, std::move(r));
}

bool SetCmpNode::evalBool(Runtime& rt, Frame& f) const
{
    const Value x = a->eval(rt, f), y = b->eval(rt, f);
    // All three relations are built in one pass over the words: Le asks whether x is a subset of y
    // and Ge whether it is a superset; any other operator gives false.
    bool igual = true, subconjunto = true, superconjunto = true;
    for (size_t k = 0; k < 4; ++k) {
        const quint64 p = x.agg ? x.agg->bits[k] : 0, q = y.agg ? y.agg->bits[k] : 0;
        igual = igual && p == q;
        subconjunto = subconjunto && (p & ~q) == 0;
        superconjunto = superconjunto && (q & ~p) == 0;
    }
    switch (op) {
    case CmpOp::Eq: return igual;
    case CmpOp::Ne: return !igual;
    case CmpOp::Le: return subconjunto;
    case CmpOp::Ge: return superconjunto;
    default: return false;
    }
}

// ---- arrays, strings, records -------------------------------------------------------------

namespace {

// Turns a script index into a slot by subtracting the array's low bound: for 5 items starting at
// 5, index 7 is slot 2. A missing aggregate, or an index outside low..low+size-1, throws.
size_t PosicaoNoArray(const Aggregate* agg, qint64 i)
{
    if (!agg)
        ErroIndiceArray(i);
    const qint64 k = i - agg->low;
    if (k < 0 || k >= qint64(agg->items.size()))
        ErroIndiceArray(i);
    return size_t(k);
}

}   // namespace

Value IndexNode::eval(Runtime& rt, Frame& f) const
{
    // An assignable base is read through its address, so the whole array is not copied to read one
    // item; manter keeps the aggregate alive while the item is copied out.
    if (base->atribuivel()) {
        std::shared_ptr<Aggregate> manter;
        const Value* b = base->endereco(rt, f, &manter);
        const qint64 i = indice->evalInt(rt, f);
        return b->agg->items[PosicaoNoArray(b->agg.get(), i)];
    }
    // Otherwise the base value is guarded while the index is evaluated.
    const Value b = base->eval(rt, f);
    const Temporario guarda(rt, b);
    const qint64 i = indice->evalInt(rt, f);
    return b.agg->items[PosicaoNoArray(b.agg.get(), i)];
}

Value* IndexNode::endereco(Runtime& rt, Frame& f, std::shared_ptr<Aggregate>* manter) const
{
    // A null address from the base is passed up as null. manter ends up holding the aggregate that
    // owns the returned item, so that aggregate stays alive as long as the caller keeps manter.
    Value* b = base->endereco(rt, f, manter);
    if (!b)
        return nullptr;
    const qint64 i = indice->evalInt(rt, f);
    const size_t k = PosicaoNoArray(b->agg.get(), i);
    if (manter)
        *manter = b->agg;
    return &b->agg->items[k];
}

// Indexes start at 1, and here the index is evaluated before the base. A Char value acts as a
// one-character text, so it accepts only index 1.
qint64 StrIndexNode::evalInt(Runtime& rt, Frame& f) const
{
    const qint64 i = indice->evalInt(rt, f);
    if (base->atribuivel()) {
        std::shared_ptr<Aggregate> manter;
        const Value* b = base->endereco(rt, f, &manter);
        if (i < 1 || i > b->s.size())
            ErroIndiceString(i, b->s.size());
        return b->s[qsizetype(i - 1)].unicode();
    }
    const Value b = base->eval(rt, f);
    if (b.k == VK::Char) {
        if (i != 1)
            ErroIndiceString(i, 1);
        return b.i;
    }
    if (i < 1 || i > b.s.size())
        ErroIndiceString(i, b.s.size());
    return b.s[qsizetype(i - 1)].unicode();
}

Value FieldNode::eval(Runtime& rt, Frame& f) const
{
    if (base->atribuivel()) {
        std::shared_ptr<Aggregate> manter;
        const Value* b = base->endereco(rt, f, &manter);
        // campo is the field's position among the record's items and is used as it stands, with no
        // check against the item count.
        return b->agg->items[size_t(campo)];
    }
    const Value b = base->eval(rt, f);
    return b.agg->items[size_t(campo)];
}

Value* FieldNode::endereco(Runtime& rt, Frame& f, std::shared_ptr<Aggregate>* manter) const
{
    Value* b = base->endereco(rt, f, manter);
    if (!b)
        return nullptr;
    if (manter)
        *manter = b->agg;
    return &b->agg->items[size_t(campo)];
}

Value ArrayCtorNode::eval(Runtime& rt, Frame& f) const
{
    // Memory for the item count is reserved before the array is built. The array is guarded while
    // its items are evaluated one by one in source order.
    rt.reservarMemoria(BytesArray(qint64(itens.size())));
    Value r = MakeAggregate(VK::Array, std::make_shared<Aggregate>());
    r.agg->dynamic = true;
    r.agg->items.reserve(itens.size());
    const Temporario guarda(rt, r);
    for (const ExprP& e : itens)
        r.agg->items.push_back(e->eval(rt, f));
    return r;
}

Flow AssignStrCharNode::exec(Runtime& rt, Frame& f) const
{
    // Value and index are both evaluated before the target's address is taken, and the write
    // follows at once. Only the low 16 bits of the code are stored.
    const qint64 c = valor->evalInt(rt, f);
    const qint64 i = indice->evalInt(rt, f);
    std::shared_ptr<Aggregate> manter;
    Value* s = alvo->endereco(rt, f, &manter);
    if (i < 1 || i > s->s.size())
        ErroIndiceString(i, s->s.size());
    // Writing into a shared QString makes it copy its text first, so that copy is charged as
    // memory and work of the text's length.
    if (!s->s.isDetached()) {
        // The text shared with another variable gets a copy of its own first.
        rt.reservarMemoria(BytesTexto(s->s.size()));
        rt.depoisDeTrabalho(s->s.size());
    }
    s->s[qsizetype(i - 1)] = QChar(char16_t(c));
    return Flow::Normal;
}

// ---- calls --------------------------------------------------------------------------------

namespace {

// Releases a routine's frame and its depth on every way out.
struct QuadroChamada {
    Runtime& rt;
    ValueStack::Marca marca;
    Value* regs;
    size_t n;
    // Set only after entrarRotina, so a failure while arguments are evaluated releases the frame
    // without a matching sairRotina.
    bool entrou = false;
    // The frame's slots are reserved at construction, before any argument is evaluated, and the
    // destructor releases them with the same mark.
    QuadroChamada(Runtime& r, size_t tamanho) : rt(r), n(tamanho) { regs = rt.pilha.reservar(n, marca); }
    ~QuadroChamada()
    {
        if (entrou)
            rt.sairRotina();
        rt.pilha.liberar(marca, regs, n);
    }
};

// Builds a by-reference argument: ref points at the target, and agg keeps the aggregate that holds
// it, if any, alive for the call.
Value Referencia(Runtime& rt, Frame& f, const ExprNode& e)
{
    Value r;
    r.k = VK::Ref;
    r.ref = e.endereco(rt, f, &r.agg);
    return r;
}

}   // namespace

Value CallUserNode::eval(Runtime& rt, Frame& f) const
{
    const Routine& r = *rotina;
    if (!r.corpo)
        throw ScriptError(QStringLiteral("A rotina %1 foi declarada e não implementada").arg(r.nome));
    // Parameters fill the first slots in declaration order, and iniciarLocais then prepares the
    // rest.
    QuadroChamada quadro(rt, size_t(r.numSlots));
    Value* regs = quadro.regs;
    const size_t nParams = r.parametros.size();
    for (size_t k = 0; k < nParams; ++k) {
        if (r.parametros[k].porReferencia())
            regs[k] = Referencia(rt, f, *args[k]);
        else
            regs[k] = args[k]->eval(rt, f);
    }
    rt.iniciarLocais(r, regs);
    rt.entrarRotina();
    quadro.entrou = true;
    Frame novo{regs};
    r.corpo->exec(rt, novo);
    // The result is moved out before quadro's destructor releases the slots.
    if (r.slotResultado >= 0)
        return std::move(regs[r.slotResultado]);
    return Value();
}

namespace {

// Arguments of a native call built in place: only as many values as there are arguments.
// Each one is held while the next ones are evaluated, so the count of memory sees it, and
// the largest of them tells how long the call may take.
class Argumentos {
public:
    explicit Argumentos(Runtime& rt) : rt_(rt) {}
    ~Argumentos()
    {
        // Guarded values were pushed last, so exactly that many are removed from the end of
        // temporarios.
        if (guardados_)
            rt_.temporarios.resize(rt_.temporarios.size() - guardados_);
        for (size_t k = 0; k < n_; ++k)
            dados()[k].~Value();
    }
    Argumentos(const Argumentos&) = delete;
    Argumentos& operator=(const Argumentos&) = delete;
    void adicionar(Value v)
    {
        // Values are built in place in a fixed buffer of kMaximo slots and destroyed by hand in
        // the destructor.
        Value* novo = new (dados() + n_) Value(std::move(v));
        ++n_;
        // A reference is not put in temporarios, and neither is a plain number, but a reference's
        // target size still counts toward maior.
        if (novo->k == VK::Ref) {
            maior_ = std::max(maior_, TamanhoOperando(*novo));
        } else if (!novo->s.isNull() || novo->agg) {   // a number holds no memory
            rt_.temporarios.push_back(novo);
            ++guardados_;
            maior_ = std::max(maior_, TamanhoOperando(*novo));
        }
    }
    Value* dados() { return reinterpret_cast<Value*>(memoria_); }
    qint64 maior() const { return maior_; }

private:
    static constexpr size_t kMaximo = 16;
    Runtime& rt_;
    alignas(Value) unsigned char memoria_[sizeof(Value) * kMaximo];
    size_t n_ = 0;
    size_t guardados_ = 0;
    qint64 maior_ = 0;
};

}   // namespace

Value CallNativeNode::eval(Runtime& rt, Frame& f) const
{
    const size_t n = args.size();
    Argumentos valores(rt);
    for (size_t k = 0; k < n; ++k) {
        if (rotina->parametros[k].porReferencia())
            valores.adicionar(Referencia(rt, f, *args[k]));
        else
            valores.adicionar(args[k]->eval(rt, f));
    }
    // The largest argument is measured before the call, and work in proportion to it is charged
    // afterwards; a text result is also reported as a text made.
    const qint64 maior = valores.maior();
    Value v = rotina->nativa(rt, valores.dados(), int(n));
    if (v.k == VK::Str)
        rt.textoFeito(v.s);
    rt.depoisDeTrabalho(maior);
    return v;
}

Value IntrinsicNode::eval(Runtime& rt, Frame& f) const
{
    const size_t n = args.size();
    Argumentos valores(rt);
    for (size_t k = 0; k < n; ++k) {
        if (porReferencia[k])
            valores.adicionar(Referencia(rt, f, *args[k]));
        else
            valores.adicionar(args[k]->eval(rt, f));
    }
    const qint64 maior = valores.maior();
    // Arguments are handled as for a native call, except that porReferencia decides by-reference
    // and the intrinsic receives the node itself; its result is not reported through textoFeito.
    Value v = fn(rt, *this, valores.dados());
    rt.depoisDeTrabalho(maior);
    return v;
}

// ---- statements -----------------------------------------------------------------------------

Flow BlockNode::exec(Runtime& rt, Frame& f) const
{
    // atual tracks the running statement. An error raised without a position gets the position of
    // the innermost block's statement, and outer blocks find it already set and leave it.
    const StmtNode* atual = nullptr;
    try {
        for (const StmtP& s : itens) {
            atual = s.get();
            const Flow fl = s->exec(rt, f);
            if (fl != Flow::Normal)
                return fl;
        }
    } catch (ScriptError& e) {
        if (e.posicao < 0 && atual)
            e.posicao = atual->pos;
        throw;
    }
    return Flow::Normal;
}

// passo runs once per round, before the body, and a null body is allowed. Break ends the loop with
// Normal, Exit is passed up, and any other flow goes on to the next test.
Flow WhileNode::exec(Runtime& rt, Frame& f) const
{
    while (condicao->evalBool(rt, f)) {
        rt.passo();
        const Flow fl = corpo ? corpo->exec(rt, f) : Flow::Normal;
        if (fl == Flow::Break)
            break;
        if (fl == Flow::Exit)
            return fl;
    }
    return Flow::Normal;
}

Flow RepeatNode::exec(Runtime& rt, Frame& f) const
{
    // The body runs at least once, and the loop ends when the condition becomes true.
    do {
        rt.passo();
        const Flow fl = corpo->exec(rt, f);
        if (fl == Flow::Break)
            break;
        if (fl == Flow::Exit)
            return fl;
    } while (!condicao->evalBool(rt, f));
    return Flow::Normal;
}

Flow ForNode::exec(Runtime& rt, Frame& f) const
{
    const qint64 de = inicio->evalInt(rt, f);
    const qint64 ate = fim->evalInt(rt, f);
    // Both bounds are evaluated once, before the first round, and an empty range returns without
    // writing the loop variable.
    if (downto ? de < ate : de > ate)
        return Flow::Normal;
    Value& variavel = global ? rt.globais[slot] : f.regs[slot];
    qint64 i = de;
    while (true) {
        rt.passo();
        // The variable is set from i at the start of each round, so a change the body makes to it
        // does not alter the count.
        variavel.i = i;
        const Flow fl = corpo ? corpo->exec(rt, f) : Flow::Normal;
        if (fl == Flow::Break)
            break;
        if (fl == Flow::Exit)
            return fl;
        // The last value is tested before the step, so the counter never goes past ate: 1 to 3
        // runs 1, 2, 3, and a bound at the qint64 maximum does not overflow.
        if (i == ate)
            break;
        i += downto ? -1 : 1;
    }
    return Flow::Normal;
}

Flow CaseOrdNode::exec(Runtime& rt, Frame& f) const
{
    const qint64 v = seletor->evalInt(rt, f);
    // Ranges are tried in their stored order and the first match wins; a null branch stands for an
    // empty one.
    for (const Faixa& faixa : faixas)
        if (v >= faixa.baixo && v <= faixa.alto)
            return ramos[size_t(faixa.ramo)] ? ramos[size_t(faixa.ramo)]->exec(rt, f) : Flow::Normal;
    return senao ? senao->exec(rt, f) : Flow::Normal;
}

Flow CaseStrNode::exec(Runtime& rt, Frame& f) const
{
    // The selector is let go before the branch runs.
    const StmtNode* escolhido = senao.get();
    {
        const Value v = seletor->eval(rt, f);
        // Labels are compared as exact QStrings, so the match is case-sensitive, and the first
        // matching label is taken.
        for (const auto& [rotulo, ramo] : rotulos)
            if (v.s == rotulo) {
                escolhido = ramos[size_t(ramo)].get();
                break;
            }
    }
    return escolhido ? escolhido->exec(rt, f) : Flow::Normal;
}

Flow TryExceptNode::exec(Runtime& rt, Frame& f) const
{
    // ScriptAbort and ScriptLimite are rethrown untouched, so a script cannot catch a stop or a
    // limit.
    try {
        return corpo->exec(rt, f);
    } catch (const ScriptAbort&) {
        throw;
    } catch (const ScriptLimite&) {
        throw;
    } catch (const ScriptError& e) {
        // The caught error is listed for a bare raise and for the memory count, and Sair removes
        // it on every way out of the handler.
        rt.excecoesEmTratamento.push_back(&e);
        struct Sair {
            Runtime& rt;
            ~Sair() { rt.excecoesEmTratamento.pop_back(); }
        } sair{rt};
        // Only the first handler runs. If it names a variable, that slot gets a record whose
        // single item is the message.
        if (!tratadores.empty()) {
            const Tratador& t = tratadores.front();
            if (t.slot >= 0) {
                rt.reservarMemoria(BytesArray(1));
                auto registro = std::make_shared<Aggregate>();
                registro->items.push_back(Value::string(e.mensagem()));
                f.regs[t.slot] = MakeAggregate(VK::Record, std::move(registro));
            }
            return t.corpo ? t.corpo->exec(rt, f) : Flow::Normal;
        }
        return senao ? senao->exec(rt, f) : Flow::Normal;
    }
}

namespace {

// The finally block on the way out of a limit or a stop: it runs, but it cannot replace
// the error that ends the script, nor keep the script going (every step it takes raises
// that error again).
void FinalAoEncerrar(const StmtNode& final, Runtime& rt, Frame& f)
{
    // encerrar receives the error that ends the script before the finally block runs. Any
    // exception from the block is dropped, so the original error is the one rethrown.
    rt.encerrar(std::current_exception());
    try {
        final.exec(rt, f);
    } catch (...) {
    }
}

}   // namespace

Flow TryFinallyNode::exec(Runtime& rt, Frame& f) const
{
    Flow fl;
    try {
        fl = corpo->exec(rt, f);
    } catch (const ScriptAbort&) {
        FinalAoEncerrar(*final, rt, f);
        throw;
    } catch (const ScriptLimite&) {
        FinalAoEncerrar(*final, rt, f);
        throw;
    } catch (const ScriptError&) {
        // For an ordinary script error the finally block runs normally, and an error it raises
        // itself replaces the one in flight.
        final->exec(rt, f);
        throw;
    } catch (...) {
        // Nothing else that leaves a statement can be caught by the script either.
        FinalAoEncerrar(*final, rt, f);
        throw;
    }
    const Flow fl2 = final->exec(rt, f);
    // A flow other than Normal from the finally block wins: an Exit there overrides a Break from
    // the body.
    return fl2 != Flow::Normal ? fl2 : fl;
}

Flow RaiseNode::exec(Runtime& rt, Frame& f) const
{
    // With an expression, its text becomes the message. Without one, the innermost error being
    // handled is raised again as a new ScriptError with the same message.
    if (mensagem)
        throw ScriptError(mensagem->eval(rt, f).s);
    if (rt.excecoesEmTratamento.empty())
        throw ScriptError(QStringLiteral("Raise sem exceção em tratamento"));
    throw ScriptError(rt.excecoesEmTratamento.back()->mensagem());
}

}   // namespace script
