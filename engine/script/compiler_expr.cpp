// Expressions of the semantic pass: names, calls, operators and the conversions between
// the static types.
#include "engine/script/compiler_impl.h"

namespace script {

namespace {

const TiposBasicos& B()
{
    return Basicos();
}

// A string constant of exactly one character can stand for a Char. Conversions, casts,
// comparisons, `in` and set items use this to accept `'a'` where a Char is needed; `'ab'` is not
// accepted.
bool CaractereConstante(const ExprNode& e)
{
    return e.constante && e.tipo->kind == TK::String && static_cast<const ConstNode&>(e).v.s.size() == 1;
}

// Static arrays and records are the kinds that `chamarRotinas` wraps in `CopyAggregateNode` when
// they are passed by value.
bool Agregado(const TypeInfo* t)
{
    return t->kind == TK::StaticArray || t->kind == TK::Record;
}

// These are the kinds that may take part in Variant arithmetic and comparison. Sets, arrays,
// records, nil and void are left out, so mixing them with a Variant falls through to the typed
// rules and their errors.
bool Escalar(const TypeInfo* t)
{
    switch (t->kind) {
    case TK::Integer:
    case TK::Float:
    case TK::Boolean:
    case TK::Char:
    case TK::String:
    case TK::Variant:
    case TK::Enum: return true;
    default: return false;
    }
}

// The type of integer arithmetic: Int64 when an operand needs it, otherwise Integer.
const TypeInfo* TipoInteiro(const TypeInfo* a, const TypeInfo* b = nullptr)
{
    // An operand counts as wide at 64 bits, or at 32 bits when unsigned. For example, a 32-bit
    // unsigned plus a 16-bit signed gives Int64, and two 16-bit signed operands give Integer. A
    // null `b` counts as not wide.
    auto largo = [](const TypeInfo* t) { return t && (t->bits >= 64 || (t->bits == 32 && !t->comSinal)); };
    return largo(a) || largo(b) ? &B().int64 : &B().integer;
}

// Builds the quoted pair of type names used in the error messages. Callers choose the order, for
// example target then source in `converter`.
QString Tipos(const TypeInfo* a, const TypeInfo* b)
{
    return QStringLiteral("'%1' e '%2'").arg(NomeTipo(a), NomeTipo(b));
}

// The default branch stands for Shr. Callers only pass the arithmetic, logical and shift operators
// listed here.
VarOp ParaVarOp(Op op)
{
    switch (op) {
    case Op::Add: return VarOp::Add;
    case Op::Sub: return VarOp::Sub;
    case Op::Mul: return VarOp::Mul;
    case Op::Div: return VarOp::Div;
    case Op::IntDiv: return VarOp::IntDiv;
    case Op::Mod: return VarOp::Mod;
    case Op::And: return VarOp::And;
    case Op::Or: return VarOp::Or;
    case Op::Xor: return VarOp::Xor;
    case Op::Shl: return VarOp::Shl;
    default: return VarOp::Shr;
    }
}

// The default branch stands for Shr, as in `ParaVarOp`. Set operators also pass through this for
// Add, Sub and Mul.
BinOp ParaBinOp(Op op)
{
    switch (op) {
    case Op::Add: return BinOp::Add;
    case Op::Sub: return BinOp::Sub;
    case Op::Mul: return BinOp::Mul;
    case Op::Div: return BinOp::Div;
    case Op::IntDiv: return BinOp::IntDiv;
    case Op::Mod: return BinOp::Mod;
    case Op::And: return BinOp::And;
    case Op::Or: return BinOp::Or;
    case Op::Xor: return BinOp::Xor;
    case Op::Shl: return BinOp::Shl;
    default: return BinOp::Shr;
    }
}

// The default branch stands for Ge. `binario` calls this only after checking that `op` is one of
// the six comparisons.
CmpOp ParaCmpOp(Op op)
{
    switch (op) {
    case Op::Eq: return CmpOp::Eq;
    case Op::Ne: return CmpOp::Ne;
    case Op::Lt: return CmpOp::Lt;
    case Op::Le: return CmpOp::Le;
    case Op::Gt: return CmpOp::Gt;
    default: return CmpOp::Ge;
    }
}

// Folding evaluates nodes against this runtime. It is `thread_local`, so compilations running on
// different threads never share its state.
Runtime& RuntimeDeDobra()
{
    thread_local Runtime rt;
    return rt;
}

}   // namespace

// Only nodes marked pure and not yet constant are evaluated, with an empty `Frame`. The result
// replaces the node as a `ConstNode` with the same static type and position. Callers still get
// back a valid node whether or not folding happened.
ExprP Compilador::dobrar(ExprP e)
{
    // Constants return as they are, which keeps repeated folding of the same node cheap.
    if (!e->puro || e->constante)
        return e;
    try {
        Frame f;
        Value v = e->eval(RuntimeDeDobra(), f);
        return std::make_unique<ConstNode>(std::move(v), e->tipo, e->pos);
    } catch (const ScriptError&) {
        // An error such as a failing operation on constant operands keeps the original node.
        return e;   // left for the run, which reports it where it happens
    }
}

// Decides whether `converter` may turn `e` into type `d` without an explicit cast. Identical type
// pointers always pass. Every target accepts a Variant source except Set and DynArray. Kinds not
// listed here (records, static arrays) need the same pointer.
bool Compilador::conversivel(const ExprNode& e, const TypeInfo* d) const
{
    const TypeInfo* s = e.tipo;
    if (s == d)
        return true;
    switch (d->kind) {
    case TK::Variant: return Escalar(s);
    case TK::Integer: return s->kind == TK::Integer || s->kind == TK::Variant;
    case TK::Float: return s->numerico() || s->kind == TK::Variant;
    case TK::String: return s->texto() || s->kind == TK::Variant;
    // Char accepts a Char, a Variant, or a one-character string constant.
    case TK::Char: return s->kind == TK::Char || s->kind == TK::Variant || CaractereConstante(e);
    case TK::Boolean: return s->kind == TK::Boolean || s->kind == TK::Variant;
    // Enums convert only within the same root type.
    case TK::Enum: return (s->kind == TK::Enum && s->raiz() == d->raiz()) || s->kind == TK::Variant;
    case TK::Set:
        // A set with no element type yet, such as the empty literal `[]`, matches any set.
        return s->kind == TK::Set && (!s->elemento || !d->elemento || MesmoTipo(s, d));
    // Nil is accepted as an empty dynamic array.
    case TK::DynArray: return s->kind == TK::Nil || (s->kind == TK::DynArray && MesmoTipo(s->elemento, d->elemento));
    default: return false;
    }
}

// Returns `e` unchanged when no node is needed, and otherwise wraps or rebuilds it. Each wrapping
// is offered to `dobrar`, so constant operands stay constant.
ExprP Compilador::converter(ExprP e, const TypeInfo* d, int pos)
{
    const TypeInfo* s = e->tipo;
    if (s == d)
        return e;
    if (!conversivel(*e, d)) {
        // `erro` throws, so a void source gets only this message and never reaches the generic one
        // below.
        if (s->kind == TK::Void)
            erro(pos, QStringLiteral("Esperado um valor, mas a rotina não retorna nenhum"));
        erro(pos, QStringLiteral("Tipos incompatíveis: %1").arg(Tipos(d, s)));
    }
    // A Variant read as any other type is converted at run time, which is why no folding is
    // attempted here.
    if (s->kind == TK::Variant && d->kind != TK::Variant)
        return std::make_unique<VariantToNode>(std::move(e), d);
    switch (d->kind) {
    case TK::Variant:
        // Chars go into a Variant as one-character strings.
        if (s->kind == TK::Char)
            return dobrar(std::make_unique<CharToStrNode>(std::move(e), &B().variant));
        // A float marked `dataHora` gets its own node, so the Variant keeps the date/time meaning.
        if (s->kind == TK::Float && s->dataHora)
            return dobrar(std::make_unique<DateToVariantNode>(std::move(e), &B().variant));
        // A constant is retyped in place instead of being wrapped.
        if (e->constante) {
            e->tipo = &B().variant;
            return e;
        }
        // Same representation: only the static type changes.
        return std::make_unique<AsVariantNode>(std::move(e), &B().variant);
    case TK::Integer:
        // A wrap node is added when the destination is narrower, differs in sign, or has `base`
        // set. For example, Int64 to Integer goes through `WrapIntNode`.
        if (s->bits > d->bits || s->comSinal != d->comSinal || d->base)
            return dobrar(std::make_unique<WrapIntNode>(std::move(e), d));
        if (e->constante) {
            e->tipo = d;
            return e;
        }
        return e;
    case TK::Float:
        // An integer is first made a Double. Only a destination flagged `moeda` or `simples` then
        // gets a `FloatStoreNode`.
        if (s->kind == TK::Integer)
            e = dobrar(std::make_unique<IntToFloatNode>(std::move(e), &B().dbl));
        if (d->moeda || d->simples)
            return dobrar(std::make_unique<FloatStoreNode>(std::move(e), d));
        return e;
    case TK::String:
        if (s->kind == TK::Char)
            return dobrar(std::make_unique<CharToStrNode>(std::move(e), d));
        return e;
    case TK::Char:
        // Rebuilds the one-character string constant as a Char value from its first UTF-16 unit.
        if (CaractereConstante(*e))
            return std::make_unique<ConstNode>(Value::character(static_cast<ConstNode&>(*e).v.s[0].unicode()), d, e->pos);
        return e;
    case TK::DynArray:
        if (s->kind == TK::Nil)
            return std::make_unique<ConstNode>(ValorInicial(d), d, e->pos);
        return e;
    default:
        return e;
    }
}

// `esperado` is handed on only to bracket literals, which need it to tell a dynamic array from a
// set.
ExprP Compilador::expr(const Expr& e, const TypeInfo* esperado)
{
    switch (e.kind) {
    case ExprKind::Int: {
        // An integer literal inside Integer's `baixo`..`alto` range is typed Integer. Any other
        // becomes Int64.
        const bool cabe = e.inteiro >= B().integer.baixo && e.inteiro <= B().integer.alto;
        return std::make_unique<ConstNode>(Value::integer(e.inteiro), cabe ? &B().integer : &B().int64, e.pos);
    }
    case ExprKind::Float: return std::make_unique<ConstNode>(Value::floating(e.real), &B().dbl, e.pos);
    case ExprKind::Str: return std::make_unique<ConstNode>(Value::string(e.texto), &B().string, e.pos);
    case ExprKind::Nil: return std::make_unique<ConstNode>(Value(), &B().nil, e.pos);
    case ExprKind::Name: return nome(e);
    case ExprKind::Call: return chamada(e, false);
    case ExprKind::Index: return indice(e);
    case ExprKind::Field: return campo(e);
    case ExprKind::Brackets: return colchetes(e, esperado);
    case ExprKind::Unary: return unario(e);
    case ExprKind::Binary: return binario(e);
    // `erro` throws, so a Range outside brackets never falls through to the next case.
    case ExprKind::Range: erro(e.pos, QStringLiteral("Faixa inesperada"));
    }
    erro(e.pos, QStringLiteral("Expressão não suportada"));
}

// Looks the name up in the current routine's scope, or in the global scope outside routines.
// Variables become global, by-reference or local slot reads. A routine or intrinsic named without
// parentheses is compiled as a call with no arguments.
ExprP Compilador::nome(const Expr& e)
{
    const Simbolo* s = buscar(e.upper);
    if (!s)
        erro(e.pos, QStringLiteral("Identificador desconhecido: '%1'").arg(e.texto));
    switch (s->k) {
    case Simbolo::K::Variavel:
        if (s->global)
            return std::make_unique<GlobalNode>(s->slot, s->tipo, e.pos);
        if (s->porReferencia)
            return std::make_unique<LocalRefNode>(s->slot, s->tipo, e.pos);
        return std::make_unique<LocalNode>(s->slot, s->tipo, e.pos);
    case Simbolo::K::Constante: return std::make_unique<ConstNode>(s->valor, s->tipo, e.pos);
    case Simbolo::K::Tipo: erro(e.pos, QStringLiteral("'%1' é um tipo e não um valor").arg(e.texto));
    case Simbolo::K::Rotinas: return chamarRotinas(*s, {}, e.pos, false);
    case Simbolo::K::Intrinseca: return CompilarIntrinseca(*this, s->intrinseca, {}, e.pos, false);
    }
    erro(e.pos, QStringLiteral("Identificador desconhecido: '%1'").arg(e.texto));
}

ExprP Compilador::chamada(const Expr& e, bool instrucao)
{
    // Only a bare name can be called. It may be a routine, an intrinsic, or a type name used as a
    // cast through `moldar`.
    if (e.a->kind == ExprKind::Name) {
        const Simbolo* s = buscar(e.a->upper);
        if (!s)
            erro(e.a->pos, QStringLiteral("Identificador desconhecido: '%1'").arg(e.a->texto));
        switch (s->k) {
        case Simbolo::K::Rotinas: return chamarRotinas(*s, e.lista, e.pos, instrucao);
        case Simbolo::K::Intrinseca: return CompilarIntrinseca(*this, s->intrinseca, e.lista, e.pos, instrucao);
        case Simbolo::K::Tipo: return moldar(s->tipo, e.lista, e.pos);
        default: erro(e.a->pos, QStringLiteral("'%1' não é uma rotina").arg(e.a->texto));
        }
    }
    // `Exception.Create`-style calls get a dedicated message, because they are only valid after
    // `raise`.
    if (e.a->kind == ExprKind::Field && e.a->a->kind == ExprKind::Name) {
        const Simbolo* s = buscar(e.a->a->upper);
        if (s && s->k == Simbolo::K::Tipo && s->tipo == Sistema().excecao)
            erro(e.pos, QStringLiteral("Exception.%1 só pode ser usado com raise").arg(e.a->texto));
    }
    erro(e.pos, QStringLiteral("Esta expressão não pode ser chamada"));
}

// Picks one routine from the symbol's list, checks and compiles the arguments, and builds a native
// or user call node. When there are overloads, each argument is compiled once as a probe without
// an expected type. The first routine whose arity and parameter types fit wins, so the order of
// `s.rotinas` decides ties. The chosen routine's arguments are then compiled again below.
ExprP Compilador::chamarRotinas(const Simbolo& s, const std::vector<ast::ExprP>& args, int pos, bool instrucao)
{
    Routine* r = nullptr;
    if (s.rotinas.size() == 1) {
        r = s.rotinas.front();
    } else {
        // Overloads of the registered functions: the first whose parameters take the arguments.
        std::vector<ExprP> sondas;
        for (const ast::ExprP& a : args)
            sondas.push_back(expr(*a));
        for (Routine* c : s.rotinas) {
            if (c->parametros.size() != args.size())
                continue;
            bool serve = true;
            for (size_t k = 0; k < args.size() && serve; ++k)
                serve = c->parametros[k].porReferencia() ? MesmoTipo(sondas[k]->tipo, c->parametros[k].tipo)
                                                        : conversivel(*sondas[k], c->parametros[k].tipo);
            if (serve) {
                r = c;
                break;
            }
        }
        if (!r)
            erro(pos, QStringLiteral("Nenhuma versão de '%1' aceita estes argumentos").arg(s.nome));
    }
    // This check matters only when there is a single routine, because overload matching already
    // required equal counts.
    if (args.size() != r->parametros.size())
        erro(pos, QStringLiteral("Número de argumentos inválido na chamada de '%1': esperado %2, informado %3")
                      .arg(r->nome)
                      .arg(r->parametros.size())
                      .arg(args.size()));
    std::vector<ExprP> nos;
    for (size_t k = 0; k < args.size(); ++k) {
        const Parametro& p = r->parametros[k];
        if (p.porReferencia()) {
            // A var argument must be an assignable target of the parameter's exact type, since the
            // callee writes through it.
            ExprP a = alvo(*args[k], true);
            if (!MesmoTipo(a->tipo, p.tipo))
                erro(args[k]->pos, QStringLiteral("O argumento var '%1' deve ser uma variável do tipo '%2'")
                                       .arg(p.nome, NomeTipo(p.tipo)));
            nos.push_back(std::move(a));
        } else {
            // A value argument is compiled with the parameter type as its expected type, so a
            // `[...]` literal can become an array, and is then converted.
            ExprP a = converter(expr(*args[k], p.tipo), p.tipo, args[k]->pos);
            // An aggregate passed by value gets its own copy, so the callee cannot change the
            // caller's record or array.
            if (Agregado(p.tipo) && p.modo == ModoParametro::Valor)
                a = std::make_unique<CopyAggregateNode>(std::move(a), p.tipo);
            nos.push_back(std::move(a));
        }
    }
    // A procedure is accepted only when the call is itself a statement.
    if (!instrucao && !r->funcao)
        erro(pos, QStringLiteral("'%1' é uma procedure e não retorna valor").arg(r->nome));
    if (!r->nativa)
        r->referenciada = true;   // the registered functions are shared by all threads: never written
    const TypeInfo* t = r->funcao ? r->resultado : &B().voidT;
    if (r->nativa) {
        auto n = std::make_unique<CallNativeNode>();
        n->tipo = t;
        n->pos = pos;
        n->rotina = r;
        n->args = std::move(nos);
        return n;
    }
    auto n = std::make_unique<CallUserNode>();
    n->tipo = t;
    n->pos = pos;
    n->rotina = r;
    n->args = std::move(nos);
    return n;
}

// Compiles a cast `T(x)`, which takes exactly one argument. For example, `Integer('A')` first
// makes `'A'` a Char, then retypes it as VK::Int. A cast between ordinals changes only the value
// kind. Variant and String targets, and Float from a number, use the ordinary conversions. Any
// other pair must be the same type.
ExprP Compilador::moldar(const TypeInfo* t, const std::vector<ast::ExprP>& args, int pos)
{
    if (args.size() != 1)
        erro(pos, QStringLiteral("Uma conversão de tipo recebe um argumento"));
    ExprP a = expr(*args[0]);
    if (t->ordinal() && CaractereConstante(*a))
        a = converter(std::move(a), &B().chr, pos);
    const TypeInfo* s = a->tipo;
    if (t->kind == TK::Variant || s->kind == TK::Variant || t->kind == TK::String)
        return converter(std::move(a), t, pos);
    if (t->ordinal() && s->ordinal()) {
        const VK k = t->kind == TK::Boolean ? VK::Bool : t->kind == TK::Char ? VK::Char : VK::Int;
        return dobrar(std::make_unique<RetypeNode>(std::move(a), t, k));
    }
    if (t->kind == TK::Char && CaractereConstante(*a))
        return converter(std::move(a), t, pos);
    if (t->kind == TK::Float && s->numerico())
        return converter(std::move(a), t, pos);
    // An aggregate cast is accepted only when the types match, and it returns the operand with no
    // node around it.
    if (t == s || (Agregado(t) && MesmoTipo(t, s)))
        return a;
    erro(pos, QStringLiteral("Conversão de tipo inválida: %1").arg(Tipos(s, t)));
}

// Applies each index from left to right, so `a[i, j]` indexes the result of `a[i]` with `j`. A
// string index gives a Char and always converts to Integer. A static array uses its index type,
// and a dynamic array uses Integer.
ExprP Compilador::indice(const Expr& e)
{
    ExprP base = expr(*e.a);
    for (const ast::ExprP& ix : e.lista) {
        const TypeInfo* t = base->tipo;
        if (t->kind == TK::String) {
            auto n = std::make_unique<StrIndexNode>();
            n->tipo = &B().chr;
            n->pos = ix->pos;
            n->indice = converter(expr(*ix), &B().integer, ix->pos);
            n->base = std::move(base);
            base = std::move(n);
        } else if (t->kind == TK::StaticArray || t->kind == TK::DynArray) {
            auto n = std::make_unique<IndexNode>();
            n->tipo = t->elemento;
            n->pos = ix->pos;
            const TypeInfo* ti = t->kind == TK::StaticArray ? t->indice : &B().integer;
            ExprP i = expr(*ix);
            // An integer index keeps its own type instead of being wrapped into the index range,
            // so an out-of-range value reaches the run-time check unchanged.
            if (ti->inteiro() && i->tipo->inteiro())
                ti = i->tipo;   // bounds are checked at run time, not wrapped
            n->indice = converter(std::move(i), ti, ix->pos);
            n->base = std::move(base);
            base = std::move(n);
        } else if (t->kind == TK::Variant) {
            erro(ix->pos, QStringLiteral("Um Variant não pode ser indexado; converta-o antes (VarToStr)"));
        } else {
            erro(ix->pos, QStringLiteral("Esta expressão não pode ser indexada"));
        }
    }
    return base;
}

// A field access on a type name is reported as unsupported classes before the base is compiled.
// Otherwise the base must be a record, and the node stores the field's position in `campos`.
ExprP Compilador::campo(const Expr& e)
{
    if (e.a->kind == ExprKind::Name) {
        const Simbolo* s = buscar(e.a->upper);
        if (s && s->k == Simbolo::K::Tipo)
            erro(e.pos, QStringLiteral("Classes e objetos não são suportados"));
    }
    ExprP base = expr(*e.a);
    if (base->tipo->kind != TK::Record)
        erro(e.pos, QStringLiteral("Esta expressão não tem campos"));
    const int k = base->tipo->campo(e.upper);
    if (k < 0)
        erro(e.pos, QStringLiteral("Campo desconhecido: '%1'").arg(e.texto));
    auto n = std::make_unique<FieldNode>();
    n->tipo = base->tipo->campos[size_t(k)].tipo;
    n->pos = e.pos;
    n->campo = k;
    n->base = std::move(base);
    return n;
}

// Builds either an array constructor or a set. When a dynamic array is expected, each item is
// converted to its element type and ranges are refused. Otherwise the set element type comes from
// the expected set, or else from the first item. For example, `[1, 3..5]` becomes a set of Integer
// with two items, the first having a null end.
ExprP Compilador::colchetes(const Expr& e, const TypeInfo* esperado)
{
    if (esperado && esperado->kind == TK::DynArray) {
        auto n = std::make_unique<ArrayCtorNode>();
        n->tipo = esperado;
        n->pos = e.pos;
        for (const ast::ExprP& item : e.lista) {
            if (item->kind == ExprKind::Range)
                erro(item->pos, QStringLiteral("Faixas não são aceitas em um array"));
            n->itens.push_back(converter(expr(*item, esperado->elemento), esperado->elemento, item->pos));
        }
        return n;
    }
    const TypeInfo* elemento = esperado && esperado->kind == TK::Set ? esperado->elemento : nullptr;
    auto n = std::make_unique<SetCtorNode>();
    n->pos = e.pos;
    bool constante = true;
    // Every later item is converted to the element type fixed by the first. `constante` stays true
    // only while every item is constant.
    auto item = [&](const Expr& x) -> ExprP {
        ExprP v = expr(x);
        if (!elemento) {
            if (CaractereConstante(*v))
                elemento = &B().chr;
            else if (v->tipo->ordinal())
                elemento = v->tipo->inteiro() ? &B().integer : v->tipo->raiz();
            else
                erro(x.pos, QStringLiteral("Um elemento de conjunto deve ser ordinal"));
        }
        ExprP c = converter(std::move(v), elemento, x.pos);
        constante = constante && c->constante;
        return c;
    };
    for (const ast::ExprP& x : e.lista) {
        if (x->kind == ExprKind::Range) {
            ExprP de = item(*x->a);
            ExprP ate = item(*x->b);
            n->itens.emplace_back(std::move(de), std::move(ate));
        } else {
            n->itens.emplace_back(item(*x), nullptr);
        }
    }
    // With no items at all, the set keeps the shared empty-set type, which converts to any set.
    n->tipo = elemento ? tipoConjuntoDe(elemento) : &B().setVazio;
    // The constructor is marked pure only when all items are constant, so `dobrar` evaluates only
    // literal sets.
    n->puro = constante;
    return dobrar(std::move(n));
}

// `not` on integers uses `IntNegNode` with its flag set to true, and arithmetic negation uses the
// same node with false. Both widen through `TipoInteiro`. Variant operands are never folded. Any
// other unary operator is an identity on numbers and Variants.
ExprP Compilador::unario(const Expr& e)
{
    ExprP a = expr(*e.a);
    const TypeInfo* t = a->tipo;
    switch (e.op) {
    case Op::Not:
        if (t->kind == TK::Boolean)
            return dobrar(std::make_unique<BoolNotNode>(std::move(a), &B().boolean));
        if (t->inteiro())
            return dobrar(std::make_unique<IntNegNode>(std::move(a), TipoInteiro(t), true));
        if (t->kind == TK::Variant)
            return std::make_unique<VarUnaryNode>(std::move(a), &B().variant, false);
        break;
    case Op::Neg:
        if (t->inteiro())
            return dobrar(std::make_unique<IntNegNode>(std::move(a), TipoInteiro(t), false));
        if (t->kind == TK::Float)
            return dobrar(std::make_unique<FloatNegNode>(std::move(a), &B().dbl));
        if (t->kind == TK::Variant)
            return std::make_unique<VarUnaryNode>(std::move(a), &B().variant, true);
        break;
    default:
        if (t->numerico() || t->kind == TK::Variant)
            return a;
        break;
    }
    erro(e.pos, QStringLiteral("Operador não aplicável ao tipo '%1'").arg(NomeTipo(t)));
}

// For `a - b - c`, the chain holds `(a-b)-c` then `a-b`, and the leaf is `a`. Compiling `a` first
// and walking the chain in reverse applies `-b` and then `-c`, keeping left associativity.
ExprP Compilador::binario(const Expr& e)
{
    // "x op y op z ..." is a tree as deep as the chain is long, down its left operands:
    // that side is walked in a loop and compiled upwards, so only right operands recurse.
    std::vector<const Expr*> cadeia;
    const Expr* folha = &e;
    while (folha->kind == ExprKind::Binary) {
        cadeia.push_back(folha);
        folha = folha->a.get();
    }
    ExprP acumulado = expr(*folha);
    for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it)
        acumulado = binario(**it, std::move(acumulado));
    return acumulado;
}

// Compiles one operator whose left operand is already compiled. `in` and the comparisons come
// first. The others pick the first rule that fits: a Variant pair, sets, string concatenation,
// integers, or floats.
ExprP Compilador::binario(const Expr& e, ExprP a)
{
    const Op op = e.op;
    if (op == Op::In) {
        if (CaractereConstante(*a))
            a = converter(std::move(a), &B().chr, e.a->pos);
        // A Variant on the left of `in` is tested as an integer.
        if (a->tipo->kind == TK::Variant)
            a = converter(std::move(a), &B().integer, e.a->pos);
        if (!a->tipo->ordinal())
            erro(e.a->pos, QStringLiteral("O operando à esquerda de in deve ser ordinal"));
        // The right side is compiled expecting a set of the left type, so a literal such as
        // `[1..3]` takes that element type.
        ExprP b = expr(*e.b, tipoConjuntoDe(a->tipo));
        if (b->tipo->kind != TK::Set)
            erro(e.b->pos, QStringLiteral("O operando à direita de in deve ser um conjunto"));
        if (b->tipo->elemento) {
            // Integer kinds all compare as Integer here. For example, a Byte tested against a set
            // of Integer is accepted, while an enum against a set of another enum is not.
            const TypeInfo* r1 = a->tipo->inteiro() ? &B().integer : a->tipo->raiz();
            const TypeInfo* r2 = b->tipo->elemento->inteiro() ? &B().integer : b->tipo->elemento->raiz();
            if (r1 != r2)
                erro(e.pos, QStringLiteral("Tipos incompatíveis: %1").arg(Tipos(a->tipo, b->tipo)));
        }
        return dobrar(std::make_unique<InSetNode>(std::move(a), std::move(b), &B().boolean, e.pos));
    }
    if (op == Op::Eq || op == Op::Ne || op == Op::Lt || op == Op::Le || op == Op::Gt || op == Op::Ge) {
        // The right side gets the left side's type as its expected type, so `s = []` or an array
        // literal is built to match.
        ExprP b = expr(*e.b, a->tipo);
        return comparar(ParaCmpOp(op), std::move(a), std::move(b), e.pos);
    }
    ExprP b = expr(*e.b, a->tipo->kind == TK::Set ? a->tipo : nullptr);
    const TypeInfo* ta = a->tipo;
    const TypeInfo* tb = b->tipo;
    const int pos = e.pos;
    // Any Variant among scalar operands makes the whole operation a run-time Variant operation,
    // left unfolded.
    if ((ta->kind == TK::Variant || tb->kind == TK::Variant) && Escalar(ta) && Escalar(tb)) {
        a = converter(std::move(a), &B().variant, pos);
        b = converter(std::move(b), &B().variant, pos);
        return std::make_unique<VarBinNode>(ParaVarOp(op), std::move(a), std::move(b), &B().variant, pos);
    }
    const bool inteiros = ta->inteiro() && tb->inteiro();
    const bool numeros = ta->numerico() && tb->numerico();
    switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
        if (ta->kind == TK::Set && tb->kind == TK::Set) {
            // The result takes whichever side already has an element type, so `s + []` keeps the
            // type of `s`.
            const TypeInfo* t = ta->elemento ? ta : tb;
            return dobrar(std::make_unique<SetBinNode>(ParaBinOp(op), std::move(a), std::move(b), t, pos));
        }
        // Only `+` concatenates. Char operands are made strings first.
        if (op == Op::Add && ta->texto() && tb->texto()) {
            a = converter(std::move(a), &B().string, pos);
            b = converter(std::move(b), &B().string, pos);
            return dobrar(std::make_unique<ConcatNode>(std::move(a), std::move(b), &B().string, pos));
        }
        if (inteiros)
            return dobrar(std::make_unique<IntBinNode>(ParaBinOp(op), std::move(a), std::move(b), TipoInteiro(ta, tb), pos));
        if (numeros) {
            a = converter(std::move(a), &B().dbl, pos);
            b = converter(std::move(b), &B().dbl, pos);
            return dobrar(std::make_unique<FloatBinNode>(ParaBinOp(op), std::move(a), std::move(b), &B().dbl, pos));
        }
        break;
    // `/` is always a Double division, even on integers. For example, `7 / 2` gives 3.5.
    case Op::Div:
        if (numeros) {
            a = converter(std::move(a), &B().dbl, pos);
            b = converter(std::move(b), &B().dbl, pos);
            return dobrar(std::make_unique<FloatBinNode>(BinOp::Div, std::move(a), std::move(b), &B().dbl, pos));
        }
        break;
    // `div`, `mod`, `shl` and `shr` accept only integers. Their type comes from `TipoInteiro` on
    // both operands.
    case Op::IntDiv:
    case Op::Mod:
    case Op::Shl:
    case Op::Shr:
        if (inteiros)
            return dobrar(std::make_unique<IntBinNode>(ParaBinOp(op), std::move(a), std::move(b), TipoInteiro(ta, tb), pos));
        break;
    case Op::And:
    case Op::Or:
    case Op::Xor:
        // On Booleans these operators are logical. On integers, below, they are bitwise.
        if (ta->kind == TK::Boolean && tb->kind == TK::Boolean) {
            if (op == Op::And)
                return dobrar(std::make_unique<BoolAndNode>(std::move(a), std::move(b), &B().boolean, pos));
            if (op == Op::Or)
                return dobrar(std::make_unique<BoolOrNode>(std::move(a), std::move(b), &B().boolean, pos));
            return dobrar(std::make_unique<BoolXorNode>(std::move(a), std::move(b), &B().boolean, pos));
        }
        if (inteiros)
            return dobrar(std::make_unique<IntBinNode>(ParaBinOp(op), std::move(a), std::move(b), TipoInteiro(ta, tb), pos));
        break;
    default: break;
    }
    erro(pos, QStringLiteral("Operador não aplicável aos tipos %1").arg(Tipos(ta, tb)));
}

// A one-character string constant facing a Char becomes a Char first, so `c = 'x'` compares as
// characters. The rules are tried in order: Variant, integers, same-kind Char, Boolean or Enum
// ordinals, numbers as Double, text as strings, then sets.
ExprP Compilador::comparar(CmpOp op, ExprP a, ExprP b, int pos)
{
    if (a->tipo->kind == TK::Char && CaractereConstante(*b))
        b = converter(std::move(b), &B().chr, pos);
    else if (b->tipo->kind == TK::Char && CaractereConstante(*a))
        a = converter(std::move(a), &B().chr, pos);
    const TypeInfo* ta = a->tipo;
    const TypeInfo* tb = b->tipo;
    const TypeInfo* booleano = &B().boolean;
    if ((ta->kind == TK::Variant || tb->kind == TK::Variant) && Escalar(ta) && Escalar(tb)) {
        a = converter(std::move(a), &B().variant, pos);
        b = converter(std::move(b), &B().variant, pos);
        return std::make_unique<CmpVarNode>(op, std::move(a), std::move(b), booleano, pos);
    }
    if (ta->inteiro() && tb->inteiro())
        return dobrar(std::make_unique<CmpIntNode>(op, std::move(a), std::move(b), booleano, pos));
    if ((ta->kind == TK::Char && tb->kind == TK::Char) || (ta->kind == TK::Boolean && tb->kind == TK::Boolean)
        || (ta->kind == TK::Enum && tb->kind == TK::Enum && ta->raiz() == tb->raiz()))
        return dobrar(std::make_unique<CmpIntNode>(op, std::move(a), std::move(b), booleano, pos));
    if (ta->numerico() && tb->numerico()) {
        a = converter(std::move(a), &B().dbl, pos);
        b = converter(std::move(b), &B().dbl, pos);
        return dobrar(std::make_unique<CmpFloatNode>(op, std::move(a), std::move(b), booleano, pos));
    }
    if (ta->texto() && tb->texto()) {
        a = converter(std::move(a), &B().string, pos);
        b = converter(std::move(b), &B().string, pos);
        return dobrar(std::make_unique<CmpStrNode>(op, std::move(a), std::move(b), booleano, pos));
    }
    // Sets accept every comparison except `<` and `>`.
    if (ta->kind == TK::Set && tb->kind == TK::Set && op != CmpOp::Lt && op != CmpOp::Gt)
        return dobrar(std::make_unique<SetCmpNode>(op, std::move(a), std::move(b), booleano, pos));
    erro(pos, QStringLiteral("Tipos incompatíveis: %1").arg(Tipos(ta, tb)));
}

}   // namespace script
