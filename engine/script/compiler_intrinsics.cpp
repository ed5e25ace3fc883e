// The built-ins the compiler resolves by the types of their arguments: Length, Copy,
// Inc, Dec, SetLength, High, Low, Ord, Chr, Succ, Pred, Odd, Abs, Sqr, Min, Max,
// Include, Exclude, Random, Exit, Break, Continue.
#include "engine/script/compiler_impl.h"

#include <cmath>
#include <limits>

namespace script {

namespace {

const TiposBasicos& B()
{
    return Basicos();
}

// Length of a string, a character or an array, read in place when it is a variable.
struct LengthNode final : UnaryBase {
    // The result is always typed Integer, whatever the operand.
    explicit LengthNode(ExprP x) : UnaryBase(std::move(x), &Basicos().integer) {}
    // Returns 0 for kinds it does not know, and for an array value with no aggregate.
    static qint64 Tamanho(const Value& v)
    {
        switch (v.k) {
        case VK::Str: return v.s.size();
        case VK::Char: return 1;
        case VK::Array: return v.agg ? qint64(v.agg->items.size()) : 0;
        default: return 0;
        }
    }
    Value eval(Runtime& rt, Frame& f) const override { return Value::integer(evalInt(rt, f)); }
    qint64 evalInt(Runtime& rt, Frame& f) const override
    {
        // An assignable operand is measured through its address, so the string or array is read in
        // place instead of fetched as a value. `manter` keeps any aggregate reached along the way
        // alive during the read.
        if (a->atribuivel()) {
            std::shared_ptr<Aggregate> manter;
            return Tamanho(*a->endereco(rt, f, &manter));
        }
        return Tamanho(a->eval(rt, f));
    }
};

// Copy(S, Index, Count): Index below 1 counts from 1; past the end, or Count below 1,
// gives ''; Count past the end stops at the end.
struct CopyStrNode final : ExprNode {
    ExprP s, indice, quantidade;
    // `i` is 1-based. For example, `Copy('Hello', 2, 3)`: `resta` = 5 - 2 + 1 = 4, `tamanho` =
    // min(3, 4) = 3, and `mid(1, 3)` gives "ell".
    Value eval(Runtime& rt, Frame& f) const override
    {
        qint64 i = indice->evalInt(rt, f);
        const qint64 n = quantidade->evalInt(rt, f);
        QString resultado;
        auto copiar = [&](const QString& texto) {
            if (i < 1)
                i = 1;
            if (n < 1 || i > texto.size())
                return;
            const qint64 resta = texto.size() - i + 1;
            const qint64 tamanho = std::min(n, resta);
            // A slice as long as the whole text is shared by `mid`, so only a shorter, newly built
            // string is checked through `verificarTexto`.
            if (tamanho < texto.size())   // the whole text is shared, not copied
                rt.verificarTexto(tamanho);
            resultado = texto.mid(qsizetype(i - 1), qsizetype(tamanho));
        };
        if (s->atribuivel()) {
            std::shared_ptr<Aggregate> manter;
            copiar(s->endereco(rt, f, &manter)->s);
        } else {
            copiar(s->eval(rt, f).s);
        }
        return Value::string(std::move(resultado));
    }
};

// `a[0]` holds a reference to the variable and `a[1]` the Int64 step. The sum is done in unsigned
// arithmetic so that it wraps. A Char is then masked to 16 bits, and an Integer kind is fitted to
// its type by `AjustarInteiro`. Other kinds keep the raw sum.
Value FnIncDec(Runtime&, const IntrinsicNode& no, Value* a, qint64 sinal)
{
    Value* p = a[0].ref;
    // `sinal` is 1 for Inc and -1 for Dec. Multiplying as unsigned makes subtraction a wrapped
    // addition.
    const quint64 delta = quint64(a[1].i) * quint64(sinal);
    const TypeInfo* t = no.tipoArgumento;
    if (t->kind == TK::Char)
        p->i = qint64((quint64(p->i) + delta) & 0xFFFF);
    else if (t->kind == TK::Integer)
        p->i = AjustarInteiro(qint64(quint64(p->i) + delta), t);
    else
        p->i = qint64(quint64(p->i) + delta);
    return Value();
}

Value FnInc(Runtime& rt, const IntrinsicNode& no, Value* a) { return FnIncDec(rt, no, a, 1); }
Value FnDec(Runtime& rt, const IntrinsicNode& no, Value* a) { return FnIncDec(rt, no, a, -1); }

Value FnSucc(Runtime&, const IntrinsicNode& no, Value* a)
{
    Value v = a[0];
    // Uses the same rule as Inc: integers go through `AjustarInteiro`, Chars are masked to 16
    // bits, and enums just step by one.
    v.i = no.tipoArgumento->kind == TK::Integer ? AjustarInteiro(v.i + 1, no.tipoArgumento)
          : no.tipoArgumento->kind == TK::Char  ? (v.i + 1) & 0xFFFF
                                                : v.i + 1;
    return v;
}

Value FnPred(Runtime&, const IntrinsicNode& no, Value* a)
{
    Value v = a[0];
    v.i = no.tipoArgumento->kind == TK::Integer ? AjustarInteiro(v.i - 1, no.tipoArgumento)
          : no.tipoArgumento->kind == TK::Char  ? (v.i - 1) & 0xFFFF
                                                : v.i - 1;
    return v;
}

// Growing goes through `crescerTexto`. Shrinking checks the new size only when the string is
// shared and `resize` will have to copy it. New positions are filled with NUL characters, and a
// negative length counts as 0.
Value FnSetLengthStr(Runtime& rt, const IntrinsicNode&, Value* a)
{
    QString& s = a[0].ref->s;
    const qint64 n = std::max<qint64>(0, a[1].i);
    if (n > s.size())
        rt.crescerTexto(s, n);
    else if (!s.isDetached())
        rt.verificarTexto(n);
    s.resize(qsizetype(n), QChar(u'\0'));
    return Value();
}

Value FnSetLengthArr(Runtime& rt, const IntrinsicNode& no, Value* a)
{
    Value* p = a[0].ref;
    const qint64 n = std::max<qint64>(0, a[1].i);
    // The limit check uses the size in values, `n` times the values per element. When that product
    // would overflow qint64, the maximum is passed instead, so the check fails.
    const qint64 porElemento = ValoresDoTipo(no.tipoArgumento->elemento);
    VerificarTamanhoArray(n > std::numeric_limits<qint64>::max() / porElemento ? std::numeric_limits<qint64>::max()
                                                                                 : n * porElemento);
    const TypeInfo* elemento = no.tipoArgumento->elemento;
    const Value inicial = ValorInicial(elemento);
    // Record and static-array elements each get their own copy of the initial value. Scalar
    // elements are pushed as they are.
    const bool copiar = elemento->kind == TK::StaticArray || elemento->kind == TK::Record;
    // A dynamic array shared with another variable gets a copy of its own, as in Delphi.
    const bool compartilhado = !p->agg || p->agg.use_count() > 1;
    const qint64 atual = p->agg ? qint64(p->agg->items.size()) : 0;
    const qint64 capacidade = compartilhado ? 0 : qint64(p->agg->items.capacity());
    // Growing one by one stays linear: the block at least doubles, up to the array's limit.
    const qint64 novaCapacidade = n <= capacidade ? capacidade
                                  : compartilhado ? n
                                                  : std::max(n, std::min(2 * capacidade, kLimiteArray / porElemento));
    // Memory is reserved before any allocation: the new block when capacity grows, plus the copies
    // of aggregate initial values for the added elements.
    qint64 bytes = novaCapacidade > capacidade ? BytesArray(novaCapacidade) : 0;
    if (copiar && n > atual)
        bytes += (n - atual) * BytesDaCopia(inicial);
    rt.reservarMemoria(bytes);
    // The old elements, up to the new length, are copied into a new aggregate. Writes after this
    // never reach other variables that shared the old one.
    if (compartilhado) {
        auto novo = std::make_shared<Aggregate>();
        novo->dynamic = true;
        novo->items.reserve(size_t(novaCapacidade));
        if (p->agg)
            novo->items.assign(p->agg->items.begin(), p->agg->items.begin() + std::min(atual, n));
        p->k = VK::Array;
        p->agg = std::move(novo);
    }
    auto& itens = p->agg->items;
    if (qint64(itens.size()) > n) {
        itens.resize(size_t(n));
        // A much shorter array gives its memory back, as in Delphi.
        if (qint64(itens.capacity()) / 2 >= n)
            itens.shrink_to_fit();
    } else {
        itens.reserve(size_t(novaCapacidade));
        while (qint64(itens.size()) < n)
            itens.push_back(copiar ? CopiarAgregado(inicial) : inicial);
    }
    // The work charged grows with the larger of the old and new lengths, at 16 per element.
    rt.depoisDeTrabalho(std::max(atual, n) * 16);
    return Value();
}

// Set elements must lie in 0..255. That is the range the 64-bit words of `bits` are indexed with
// in Include and Exclude.
void ValidarElemento(qint64 v)
{
    if (v < 0 || v > 255)
        throw ScriptError(QStringLiteral("Elemento fora do intervalo de um conjunto (%1)").arg(v));
}

// The set is rebuilt as a new aggregate each time, so other values sharing the old set keep their
// contents. The element picks word `v >> 6` and bit `v & 63`. For example, 70 sets bit 6 of word
// 1. The memory is reserved before the copy is made.
Value FnInclude(Runtime& rt, const IntrinsicNode&, Value* a)
{
    ValidarElemento(a[1].i);
    rt.reservarMemoria(BytesArray(0));
    Value* p = a[0].ref;
    auto novo = std::make_shared<Aggregate>(p->agg ? *p->agg : Aggregate());
    novo->bits[size_t(a[1].i) >> 6] |= quint64(1) << (a[1].i & 63);
    p->agg = std::move(novo);
    return Value();
}

// Same copy-then-change steps as `FnInclude`, clearing the bit instead of setting it.
Value FnExclude(Runtime& rt, const IntrinsicNode&, Value* a)
{
    ValidarElemento(a[1].i);
    rt.reservarMemoria(BytesArray(0));
    Value* p = a[0].ref;
    auto novo = std::make_shared<Aggregate>(p->agg ? *p->agg : Aggregate());
    novo->bits[size_t(a[1].i) >> 6] &= ~(quint64(1) << (a[1].i & 63));
    p->agg = std::move(novo);
    return Value();
}

Value FnOdd(Runtime&, const IntrinsicNode&, Value* a) { return Value::boolean(a[0].i & 1); }

Value FnAbsInt(Runtime&, const IntrinsicNode& no, Value* a)
{
    // Negates in unsigned arithmetic, so the most negative value does not overflow. The result is
    // then fitted to the node's type.
    return Value::integer(AjustarInteiro(a[0].i < 0 ? qint64(0 - quint64(a[0].i)) : a[0].i, no.tipo));
}
Value FnAbsFloat(Runtime&, const IntrinsicNode&, Value* a) { return Value::floating(std::fabs(a[0].d)); }
Value FnAbsVar(Runtime& rt, const IntrinsicNode&, Value* a)
{
    // A null Variant is returned unchanged. An integer Variant stays an integer, and anything else
    // is read as a Double using the runtime's regional settings.
    if (a[0].k == VK::Null)
        return a[0];
    if (a[0].k == VK::Int)
        return Value::integer(a[0].i < 0 ? qint64(0 - quint64(a[0].i)) : a[0].i);
    return Value::floating(std::fabs(VarAsDouble(a[0], rt.regional)));
}
Value FnSqrInt(Runtime&, const IntrinsicNode& no, Value* a)
{
    // The square is computed as an unsigned product that wraps, then fitted to the result type.
    return Value::integer(AjustarInteiro(qint64(quint64(a[0].i) * quint64(a[0].i)), no.tipo));
}
Value FnSqrFloat(Runtime&, const IntrinsicNode&, Value* a) { return Value::floating(a[0].d * a[0].d); }
Value FnSqrVar(Runtime& rt, const IntrinsicNode&, Value* a) { return VarBinary(VarOp::Mul, a[0], a[0], rt.regional); }
Value FnMinInt(Runtime&, const IntrinsicNode&, Value* a) { return Value::integer(std::min(a[0].i, a[1].i)); }
Value FnMaxInt(Runtime&, const IntrinsicNode&, Value* a) { return Value::integer(std::max(a[0].i, a[1].i)); }
Value FnMinFloat(Runtime&, const IntrinsicNode&, Value* a) { return Value::floating(std::min(a[0].d, a[1].d)); }
Value FnMaxFloat(Runtime&, const IntrinsicNode&, Value* a) { return Value::floating(std::max(a[0].d, a[1].d)); }

// Each call advances `rt.semente`. The sequence therefore depends only on the runtime's seed and
// the number of calls made.
quint64 ProximoAleatorio(Runtime& rt)
{
    // xorshift64*: plenty for scripts; never used for anything secret.
    rt.semente ^= rt.semente >> 12;
    rt.semente ^= rt.semente << 25;
    rt.semente ^= rt.semente >> 27;
    return rt.semente * 0x2545F4914F6CDD1DULL;
}
Value FnRandomFloat(Runtime& rt, const IntrinsicNode&, Value*)
{
    // Keeps the top 53 bits of the next value and scales them into [0, 1).
    return Value::floating(double(ProximoAleatorio(rt) >> 11) * (1.0 / 9007199254740992.0));
}
// A bound of zero or below gives 0. Otherwise the result is the next value modulo the bound, in
// 0..bound-1.
Value FnRandomInt(Runtime& rt, const IntrinsicNode&, Value* a)
{
    if (a[0].i <= 0)
        return Value::integer(0);
    return Value::integer(qint64(ProximoAleatorio(rt) % quint64(a[0].i)));
}

// The start index here is 0-based and clamped at 0. For example, 5 items with `i` = 3 and `n` = 10
// give `de` = 3 and `ate` = 5, copying items 3 and 4. A null array, `n` below 1, or a start past
// the end gives an empty array.
Value FnCopyArr(Runtime& rt, const IntrinsicNode&, Value* a)
{
    qint64 de = 0, ate = 0;
    if (a[0].agg) {
        const qint64 tamanho = qint64(a[0].agg->items.size());
        const qint64 i = std::max<qint64>(0, a[1].i);
        const qint64 n = a[2].i;
        if (n > 0 && i < tamanho) {
            de = i;
            ate = n > tamanho - i ? tamanho : i + n;
        }
    }
    rt.verificarArray(ate - de);
    auto novo = std::make_shared<Aggregate>();
    novo->dynamic = true;
    if (ate > de)
        novo->items.assign(a[0].agg->items.begin() + de, a[0].agg->items.begin() + ate);
    return MakeAggregate(VK::Array, std::move(novo));
}

}   // namespace

namespace {

// The `porRef` flags match the arguments one to one. An argument flagged true reaches its `fn` as
// a `Value` whose `ref` points at the variable. `tipoArgumento` records the static type the
// function needs at run time.
ExprP NoIntrinseco(const TypeInfo* tipo, int pos, Value (*fn)(Runtime&, const IntrinsicNode&, Value*),
                   std::vector<ExprP> args, std::vector<bool> porRef, const TypeInfo* tipoArgumento = nullptr)
{
    auto n = std::make_unique<IntrinsicNode>();
    n->tipo = tipo;
    n->pos = pos;
    n->fn = fn;
    n->args = std::move(args);
    n->porReferencia = std::move(porRef);
    n->tipoArgumento = tipoArgumento;
    return n;
}

std::vector<ExprP> Lista(ExprP a, ExprP b = nullptr)
{
    std::vector<ExprP> v;
    v.push_back(std::move(a));
    if (b)
        v.push_back(std::move(b));
    return v;
}

// Same width rule as in `binario`: 64-bit, or 32-bit unsigned, widens to Int64. Otherwise the
// result is Integer.
const TypeInfo* TipoInteiroDe(const TypeInfo* t)
{
    return (t->bits >= 64 || (t->bits == 32 && !t->comSinal)) ? &Basicos().int64 : &Basicos().integer;
}

[[noreturn]] void TipoInvalido(const Compilador& c, const QString& nome, int pos, const TypeInfo* t)
{
    c.erro(pos, QStringLiteral("Tipo inválido para '%1': '%2'").arg(nome, NomeTipo(t)));
}

const char* NomeIntrinseca(Intrinseca id)
{
    switch (id) {
    case Intrinseca::Inc: return "Inc";
    case Intrinseca::Dec: return "Dec";
    case Intrinseca::Length: return "Length";
    case Intrinseca::SetLength: return "SetLength";
    case Intrinseca::High: return "High";
    case Intrinseca::Low: return "Low";
    case Intrinseca::Ord: return "Ord";
    case Intrinseca::Chr: return "Chr";
    case Intrinseca::Succ: return "Succ";
    case Intrinseca::Pred: return "Pred";
    case Intrinseca::Odd: return "Odd";
    case Intrinseca::Abs: return "Abs";
    case Intrinseca::Sqr: return "Sqr";
    case Intrinseca::Min: return "Min";
    case Intrinseca::Max: return "Max";
    case Intrinseca::Include: return "Include";
    case Intrinseca::Exclude: return "Exclude";
    case Intrinseca::Copy: return "Copy";
    case Intrinseca::Exit: return "Exit";
    case Intrinseca::Break: return "Break";
    case Intrinseca::Continue: return "Continue";
    case Intrinseca::Random: return "Random";
    }
    return "?";
}

}   // namespace

// Compiles a built-in as an expression. Each case checks the argument count, checks and converts
// the arguments by their static types, and builds either a constant or a node. `instrucao` is true
// when the call stands as a statement, and the procedure-like built-ins require it.
ExprP CompilarIntrinseca(Compilador& c, Intrinseca id, const std::vector<ast::ExprP>& args, int pos, bool instrucao)
{
    const QString nome = QString::fromLatin1(NomeIntrinseca(id));
    auto contar = [&](size_t minimo, size_t maximo) {
        if (args.size() < minimo || args.size() > maximo)
            c.erro(pos, QStringLiteral("Número de argumentos inválido na chamada de '%1'").arg(nome));
    };
    auto soInstrucao = [&] {
        if (!instrucao)
            c.erro(pos, QStringLiteral("'%1' é uma procedure e não retorna valor").arg(nome));
    };
    auto tipoInvalido = [&](int p, const TypeInfo* t) { TipoInvalido(c, nome, p, t); };
    switch (id) {
    case Intrinseca::Length: {
        contar(1, 1);
        ExprP a = c.expr(*args[0]);
        const TK k = a->tipo->kind;
        if (k == TK::Variant)
            a = c.converter(std::move(a), &B().string, args[0]->pos);
        else if (k == TK::StaticArray)
            return std::make_unique<ConstNode>(Value::integer(a->tipo->alto - a->tipo->baixo + 1), &B().integer, pos);
        else if (k != TK::String && k != TK::Char && k != TK::DynArray)
            tipoInvalido(args[0]->pos, a->tipo);
        return c.dobrar(std::make_unique<LengthNode>(std::move(a)));
    }
    case Intrinseca::High:
    case Intrinseca::Low: {
        contar(1, 1);
        const bool alto = id == Intrinseca::High;
        const TypeInfo* t = nullptr;
        ExprP a;
        // A bare type name is resolved without evaluating anything, so `High(Integer)` reads the
        // type's bounds directly.
        if (args[0]->kind == ast::ExprKind::Name) {
            const Simbolo* s = c.simbolo(args[0]->upper);
            if (s && s->k == Simbolo::K::Tipo)
                t = s->tipo;
        }
        if (!t) {
            a = c.expr(*args[0]);
            t = a->tipo;
        }
        // Ordinals and static arrays give a constant bound. A static array uses its index type,
        // and an integer bound widens to Int64 when the type needs it.
        if (t->ordinal() || t->kind == TK::StaticArray) {
            const TypeInfo* rt = t->kind == TK::StaticArray ? t->indice : t;
            const TypeInfo* tc = rt->inteiro() ? TipoInteiroDe(rt) : rt;
            Value v;
            v.k = rt->kind == TK::Boolean ? VK::Bool : rt->kind == TK::Char ? VK::Char : VK::Int;
            v.i = alto ? rt->alto : rt->baixo;
            return std::make_unique<ConstNode>(v, tc, pos);
        }
        // With a type name that is neither ordinal nor a static array, there is no value to
        // measure, so it is an error.
        if (!a)
            tipoInvalido(args[0]->pos, t);
        if (t->kind == TK::String || t->kind == TK::Variant) {
            if (!alto)
                return std::make_unique<ConstNode>(Value::integer(1), &B().integer, pos);
            // For strings and Variants, Low is always 1 and High is the length.
            return c.dobrar(std::make_unique<LengthNode>(c.converter(std::move(a), &B().string, args[0]->pos)));
        }
        if (t->kind == TK::DynArray) {
            if (!alto)
                return std::make_unique<ConstNode>(Value::integer(0), &B().integer, pos);
            // High of a dynamic array is computed at run time as Length - 1, so an empty array
            // gives -1.
            ExprP um = std::make_unique<ConstNode>(Value::integer(1), &B().integer, pos);
            return std::make_unique<IntBinNode>(BinOp::Sub, std::make_unique<LengthNode>(std::move(a)), std::move(um),
                                                &B().integer, pos);
        }
        TipoInvalido(c, nome, args[0]->pos, t);
    }
    case Intrinseca::Inc:
    case Intrinseca::Dec: {
        contar(1, 2);
        soInstrucao();
        ExprP alvo = c.alvo(*args[0], true);
        const TypeInfo* t = alvo->tipo;
        if (t->kind != TK::Integer && t->kind != TK::Char && t->kind != TK::Enum)
            tipoInvalido(args[0]->pos, t);
        // The step is always an Int64. It defaults to 1 when only the variable is given.
        ExprP delta = args.size() == 2 ? c.converter(c.expr(*args[1]), &B().int64, args[1]->pos)
                                       : std::make_unique<ConstNode>(Value::integer(1), &B().int64, pos);
        return NoIntrinseco(&B().voidT, pos, id == Intrinseca::Inc ? FnInc : FnDec, Lista(std::move(alvo), std::move(delta)),
                            {true, false}, t);
    }
    case Intrinseca::SetLength: {
        contar(2, 2);
        soInstrucao();
        ExprP alvo = c.alvo(*args[0], true);
        const TypeInfo* t = alvo->tipo;
        ExprP n = c.converter(c.expr(*args[1]), &B().int64, args[1]->pos);
        if (t->kind == TK::String)
            return NoIntrinseco(&B().voidT, pos, FnSetLengthStr, Lista(std::move(alvo), std::move(n)), {true, false}, t);
        if (t->kind == TK::DynArray)
            return NoIntrinseco(&B().voidT, pos, FnSetLengthArr, Lista(std::move(alvo), std::move(n)), {true, false}, t);
        TipoInvalido(c, nome, args[0]->pos, t);
    }
    case Intrinseca::Include:
    case Intrinseca::Exclude: {
        contar(2, 2);
        soInstrucao();
        ExprP alvo = c.alvo(*args[0], true);
        const TypeInfo* t = alvo->tipo;
        if (t->kind != TK::Set || !t->elemento)
            tipoInvalido(args[0]->pos, t);
        // The element is converted to Int64 for integer sets, and to the element type otherwise,
        // so an enum must belong to the set's own root.
        ExprP e = c.converter(c.expr(*args[1]), t->elemento->inteiro() ? &B().int64 : t->elemento, args[1]->pos);
        return NoIntrinseco(&B().voidT, pos, id == Intrinseca::Include ? FnInclude : FnExclude,
                            Lista(std::move(alvo), std::move(e)), {true, false}, t);
    }
    case Intrinseca::Ord: {
        contar(1, 1);
        ExprP a = c.expr(*args[0]);
        // A one-character string constant becomes a Char. Any longer string makes `converter`
        // report an error.
        if (a->tipo->kind == TK::String)
            a = c.converter(std::move(a), &B().chr, args[0]->pos);
        if (!a->tipo->ordinal())
            tipoInvalido(args[0]->pos, a->tipo);
        // Only the static type and the value kind change. For example, `Ord('A')` keeps the same
        // number and returns it as an Integer.
        const TypeInfo* t = a->tipo->inteiro() ? TipoInteiroDe(a->tipo) : &B().integer;
        return c.dobrar(std::make_unique<RetypeNode>(std::move(a), t, VK::Int));
    }
    case Intrinseca::Chr: {
        contar(1, 1);
        ExprP a = c.converter(c.expr(*args[0]), &B().int64, args[0]->pos);
        return c.dobrar(std::make_unique<RetypeNode>(std::move(a), &B().chr, VK::Char));
    }
    case Intrinseca::Succ:
    case Intrinseca::Pred: {
        contar(1, 1);
        ExprP a = c.expr(*args[0]);
        if (a->tipo->kind == TK::String)
            a = c.converter(std::move(a), &B().chr, args[0]->pos);
        const TypeInfo* t = a->tipo;
        // Booleans are refused. Integers, Chars and enums step through `FnSucc` and `FnPred` using
        // their own type.
        if (!t->ordinal() || t->kind == TK::Boolean)
            tipoInvalido(args[0]->pos, t);
        return NoIntrinseco(t, pos, id == Intrinseca::Succ ? FnSucc : FnPred, Lista(std::move(a)), {false}, t);
    }
    case Intrinseca::Odd: {
        contar(1, 1);
        ExprP a = c.converter(c.expr(*args[0]), &B().int64, args[0]->pos);
        return NoIntrinseco(&B().boolean, pos, FnOdd, Lista(std::move(a)), {false});
    }
    case Intrinseca::Abs:
    case Intrinseca::Sqr: {
        contar(1, 1);
        ExprP a = c.expr(*args[0]);
        const TypeInfo* t = a->tipo;
        const bool abs = id == Intrinseca::Abs;
        if (t->inteiro())
            return NoIntrinseco(TipoInteiroDe(t), pos, abs ? FnAbsInt : FnSqrInt, Lista(std::move(a)), {false});
        if (t->kind == TK::Float)
            return NoIntrinseco(&B().dbl, pos, abs ? FnAbsFloat : FnSqrFloat, Lista(c.converter(std::move(a), &B().dbl, pos)),
                                {false});
        if (t->kind == TK::Variant)
            return NoIntrinseco(&B().variant, pos, abs ? FnAbsVar : FnSqrVar, Lista(std::move(a)), {false});
        TipoInvalido(c, nome, args[0]->pos, t);
    }
    case Intrinseca::Min:
    case Intrinseca::Max: {
        contar(2, 2);
        ExprP a = c.expr(*args[0]);
        ExprP b = c.expr(*args[1]);
        const bool min = id == Intrinseca::Min;
        // Two integers are compared as Int64. Any mix with a float or a Variant is compared as
        // Double.
        if (a->tipo->inteiro() && b->tipo->inteiro()) {
            const TypeInfo* t = &B().int64;
            return NoIntrinseco(t, pos, min ? FnMinInt : FnMaxInt,
                                Lista(c.converter(std::move(a), t, pos), c.converter(std::move(b), t, pos)), {false, false});
        }
        if ((a->tipo->numerico() || a->tipo->kind == TK::Variant) && (b->tipo->numerico() || b->tipo->kind == TK::Variant))
            return NoIntrinseco(&B().dbl, pos, min ? FnMinFloat : FnMaxFloat,
                                Lista(c.converter(std::move(a), &B().dbl, pos), c.converter(std::move(b), &B().dbl, pos)),
                                {false, false});
        TipoInvalido(c, nome, args[0]->pos, a->tipo);
    }
    case Intrinseca::Copy: {
        contar(2, 3);
        ExprP a = c.expr(*args[0]);
        ExprP i = c.converter(c.expr(*args[1]), &B().int64, args[1]->pos);
        // Without a third argument the count is a fixed large constant. `CopyStrNode` clips it to
        // the remaining length.
        ExprP n = args.size() == 3 ? c.converter(c.expr(*args[2]), &B().int64, args[2]->pos)
                                   : std::make_unique<ConstNode>(Value::integer(2147483647), &B().int64, pos);
        // A dynamic array keeps its own type in the result, and `FnCopyArr` uses 0-based
        // positions. Strings, Chars and Variants go through `CopyStrNode` with 1-based positions.
        if (a->tipo->kind == TK::DynArray) {
            const TypeInfo* t = a->tipo;
            auto no = std::make_unique<IntrinsicNode>();
            no->tipo = t;
            no->pos = pos;
            no->fn = FnCopyArr;
            no->args.push_back(std::move(a));
            no->args.push_back(std::move(i));
            no->args.push_back(std::move(n));
            no->porReferencia = {false, false, false};
            return no;
        }
        if (!a->tipo->texto() && a->tipo->kind != TK::Variant)
            tipoInvalido(args[0]->pos, a->tipo);
        auto no = std::make_unique<CopyStrNode>();
        no->tipo = &B().string;
        no->pos = pos;
        no->s = c.converter(std::move(a), &B().string, args[0]->pos);
        no->indice = std::move(i);
        no->quantidade = std::move(n);
        return no;
    }
    case Intrinseca::Random: {
        contar(0, 1);
        if (args.empty())
            return NoIntrinseco(&B().dbl, pos, FnRandomFloat, {}, {});
        // With a bound, the result is an integer drawn by `FnRandomInt`. Without one, it is a
        // Double in [0, 1).
        return NoIntrinseco(&B().integer, pos, FnRandomInt, Lista(c.converter(c.expr(*args[0]), &B().int64, pos)), {false});
    }
    case Intrinseca::Exit:
    case Intrinseca::Break:
    case Intrinseca::Continue:
        // These built-ins exist only as statements, in `CompilarInstrucaoIntrinseca`.
        c.erro(pos, QStringLiteral("'%1' só pode ser usado como instrução").arg(nome));
    }
    c.erro(pos, QStringLiteral("Rotina não suportada: '%1'").arg(nome));
}

// Compiles a built-in used as a statement. Exit, Break and Continue become flow nodes. Inc, Dec,
// SetLength, Include and Exclude go back through `CompilarIntrinseca` with `instrucao` set, and
// the result is wrapped as a statement.
StmtP CompilarInstrucaoIntrinseca(Compilador& c, Intrinseca id, const std::vector<ast::ExprP>& args, int pos)
{
    switch (id) {
    case Intrinseca::Exit: {
        if (args.empty()) {
            auto n = std::make_unique<FlowNode>();
            n->pos = pos;
            n->flow = Flow::Exit;
            return n;
        }
        Routine* r = c.rotinaAtual();
        // An Exit with a value needs exactly one argument and must sit inside a function. The
        // value is converted to the function's result type and stored in its result slot.
        if (args.size() > 1 || !r || !r->funcao)
            c.erro(pos, QStringLiteral("Exit com valor só pode ser usado dentro de uma function"));
        auto n = std::make_unique<ExitValueNode>();
        n->pos = pos;
        n->slotResultado = r->slotResultado;
        n->valor = c.converter(c.expr(*args[0], r->resultado), r->resultado, args[0]->pos);
        return n;
    }
    case Intrinseca::Break:
    case Intrinseca::Continue: {
        const char* nome = id == Intrinseca::Break ? "Break" : "Continue";
        if (!args.empty())
            c.erro(pos, QStringLiteral("'%1' não recebe argumentos").arg(QLatin1String(nome)));
        // `dentroDeLaco` counts the enclosing loops of the current routine. Outside any routine it
        // is false, so these are refused there.
        if (!c.dentroDeLaco())
            c.erro(pos, QStringLiteral("'%1' fora de um laço").arg(QLatin1String(nome)));
        auto n = std::make_unique<FlowNode>();
        n->pos = pos;
        n->flow = id == Intrinseca::Break ? Flow::Break : Flow::Continue;
        return n;
    }
    case Intrinseca::Inc:
    case Intrinseca::Dec:
    case Intrinseca::SetLength:
    case Intrinseca::Include:
    case Intrinseca::Exclude: {
        auto n = std::make_unique<ExprStmtNode>();
        n->pos = pos;
        n->e = CompilarIntrinseca(c, id, args, pos, true);
        return n;
    }
    default: c.erro(pos, QStringLiteral("Esperada uma instrução"));
    }
}

}   // namespace script
