/*
 * Compiles a parsed program into a CompiledProgram that owns its types, globals and routine trees.
 * Compilar runs the stages in order: size check, tokenizer, parser, then Compilador. Each stage
 * that fails fills ErroCompilacao with an offset and a message and returns null. Compilador walks
 * the declarations in text order, so a name must be declared before it is used. Symbols go into
 * the global scope, whose parent is the system scope, or into a per-body child scope. ctx_ holds
 * the routine being compiled and is null at global level, which decides whether a variable gets a
 * local slot or a global one. erro is used as if it never returns, and Compilar turns the
 * FalhaCompilacao it catches into ErroCompilacao.
 */
#include "engine/script/compiler_impl.h"

#include "engine/script/parser.h"

namespace script {

namespace {

// Every mode other than const, var and out is compiled as a by-value parameter.
ModoParametro Modo(ParamMode m)
{
    switch (m) {
    case ParamMode::Const: return ModoParametro::Const;
    case ParamMode::Var: return ModoParametro::Var;
    case ParamMode::Out: return ModoParametro::Out;
    default: return ModoParametro::Valor;
    }
}

// Static arrays and records are the aggregates: assignment wraps their values in
// CopyAggregateNode, and corpo flags their local initial values for copying.
bool Agregado(const TypeInfo* t)
{
    return t->kind == TK::StaticArray || t->kind == TK::Record;
}

}   // namespace

// The global scope is a child of the system scope, so a lookup that misses the program's own names
// falls back to the built-in ones.
Compilador::Compilador(const OpcoesCompilacao& opcoes, CompiledProgram& programa)
    : opcoes_(opcoes), prog_(programa), global_(&Sistema().escopo)
{
}

// The program owns each TypeInfo through a unique_ptr, so the returned pointer stays valid while
// the vector grows.
TypeInfo* Compilador::novoTipo()
{
    prog_.tipos.push_back(std::make_unique<TypeInfo>());
    return prog_.tipos.back().get();
}

// Names are case-insensitive: the key is the upper-case name and the original spelling is kept in
// s.nome. Only the given scope is checked, so a local name may shadow a global one.
void Compilador::declarar(Escopo& escopo, const QString& nome, int pos, Simbolo s)
{
    const QString upper = nome.toUpper();
    if (escopo.buscarAqui(upper))
        erro(pos, QStringLiteral("Identificador redeclarado: '%1'").arg(nome));
    s.nome = nome;
    s.pos = pos;
    escopo.declarar(upper, std::move(s));
}

void Compilador::compilar(const Program& p)
{
    // The SYSTEM unit's one variable lives among the program's globals, first.
    {
        // Skip is declared before everything else so that its slot 0 matches entry 0 of
        // globaisIniciais and nomesGlobais. Its position is -1 because it has no source text.
        Simbolo skip;
        skip.k = Simbolo::K::Variavel;
        skip.tipo = &Basicos().boolean;
        skip.global = true;
        skip.slot = 0;
        declarar(global_, QStringLiteral("Skip"), -1, std::move(skip));
        prog_.globaisIniciais.push_back(Value::boolean(false));
        prog_.nomesGlobais.push_back(QStringLiteral("SKIP"));
    }
    for (const Decl& d : p.declaracoes) {
        switch (d.kind) {
        case Decl::Kind::Uses: declUses(*d.uses); break;
        case Decl::Kind::Const: declConst(*d.constante); break;
        case Decl::Kind::Type: declTipo(*d.tipo); break;
        case Decl::Kind::Var: declVar(*d.variavel); break;
        case Decl::Kind::Routine: declRotina(*d.rotina); break;
        }
    }
    if (p.principal) {
        // The main block is compiled like a routine without parameters and never run.
        prog_.rotinas.push_back(std::make_unique<Routine>());
        Routine& principal = *prog_.rotinas.back();
        principal.nome = QStringLiteral("!MAIN");
        principal.upper = principal.nome;
        principal.posNome = p.principal->pos;
        corpo(principal, {}, *p.principal);
    }
    // A forward heading still without a body is an error, unless it is replaceable and was never
    // referenced.
    for (const auto& r : prog_.rotinas) {
        if (r->definida || r->upper == QLatin1String("!MAIN"))
            continue;
        if (r->forwardSubstituivel && !r->referenciada)
            continue;
        erro(r->posNome, QStringLiteral("Declaração forward sem implementação: '%1'").arg(r->nome));
    }
}

// ---- declarations -------------------------------------------------------------------------

void Compilador::declUses(const UsesDecl& d)
{
    for (qsizetype k = 0; k < d.unidades.size(); ++k) {
        const QString u = d.unidades[k].toUpper();
        // Without an aoUsarUnidade callback, SYSTEM is the only unit accepted.
        const bool aceita = opcoes_.aoUsarUnidade ? opcoes_.aoUsarUnidade(u) : u == QLatin1String("SYSTEM");
        if (!aceita)
            erro(d.posicoes[size_t(k)], QStringLiteral("Unidade não encontrada: '%1'").arg(d.unidades[k]));
    }
}

// With a target type, the expression is converted and folded, so `const X: Int64 = 2 * 3` reduces
// to one ConstNode. With t null, the type comes from the expression and is handed back through t.
// The cast relies on a constant node being a ConstNode.
Value Compilador::constante(const Expr& e, const TypeInfo*& t)
{
    ExprP no = expr(e, t);
    if (t)
        no = dobrar(converter(std::move(no), t, e.pos));
    if (!no->constante)
        erro(e.pos, QStringLiteral("Esperada uma expressão constante"));
    t = no->tipo;
    return static_cast<ConstNode&>(*no).v;
}

void Compilador::declConst(const ConstDecl& d)
{
    const TypeInfo* t = d.tipo ? tipo(*d.tipo) : nullptr;
    Simbolo s;
    s.k = Simbolo::K::Constante;
    s.valor = constante(*d.valor, t);
    s.tipo = t;
    declarar(*escopoAtual(), d.nome, d.pos, std::move(s));
}

void Compilador::declTipo(const TypeDecl& d)
{
    const TypeInfo* t = tipo(*d.tipo);
    // An alias such as `type T = Integer` returns the named type itself, which already has a name,
    // so that type is left unchanged.
    if (t->nome.isEmpty() && t->kind != TK::Integer && t->kind != TK::Char)
        // A type made by this declaration (owned by the program being compiled) takes its name.
        const_cast<TypeInfo*>(t)->nome = d.nome;
    Simbolo s;
    s.k = Simbolo::K::Tipo;
    s.tipo = t;
    declarar(*escopoAtual(), d.nome, d.pos, std::move(s));
}

void Compilador::declVar(const VarDecl& d)
{
    const TypeInfo* t = tipo(*d.tipo);
    // The initial value is computed once and stored for every name in the group. Only globals use
    // it; a routine's locals get their initial values in corpo.
    Value inicial = ValorInicial(t);
    if (d.inicial) {
        if (ctx_)
            erro(d.inicial->pos, QStringLiteral("Variáveis locais não podem ser inicializadas"));
        const TypeInfo* tc = t;
        inicial = constante(*d.inicial, tc);
    }
    for (qsizetype k = 0; k < d.nomes.size(); ++k) {
        Simbolo s;
        s.k = Simbolo::K::Variavel;
        s.tipo = t;
        if (ctx_) {
            s.slot = novoSlotLocal(t);
        } else {
            s.global = true;
            // A global's slot is its index in globaisIniciais, which stays parallel to
            // nomesGlobais.
            s.slot = int(prog_.globaisIniciais.size());
            prog_.globaisIniciais.push_back(inicial);
            prog_.nomesGlobais.push_back(d.nomes[k].toUpper());
        }
        declarar(*escopoAtual(), d.nomes[k], d.posicoes[size_t(k)], std::move(s));
    }
}

// Local slots count up from the number of parameters, with at most ValueStack::kBloco slots per
// routine. tiposLocais records each new slot's type in slot order, and corpo builds the initial
// values from it.
int Compilador::novoSlotLocal(const TypeInfo* t)
{
    if (ctx_->proximoSlot >= int(ValueStack::kBloco))
        erro(ctx_->rotina->posNome, QStringLiteral("Variáveis locais demais na rotina %1").arg(ctx_->rotina->nome));
    ctx_->tiposLocais.push_back(t);
    return ctx_->proximoSlot++;
}

void Compilador::cabecalho(const Heading& h, Routine& r)
{
    r.nome = h.nome;
    r.upper = h.nome.toUpper();
    r.posNome = h.posNome;
    // A "function" written without a result type is taken as a procedure, so that a user
    // function recorded from a procedure heading still declares the same routine.
    r.funcao = h.funcao && h.resultado;
    // Each name in a parameter group becomes its own Parametro that shares the group's type and
    // written type text.
    for (const ParamGroup& g : h.parametros) {
        if (!g.tipo)
            erro(g.posicoes.front(), QStringLiteral("Parâmetros sem tipo não são suportados"));
        const TypeInfo* t = tipo(*g.tipo);
        for (qsizetype k = 0; k < g.nomes.size(); ++k) {
            Parametro p;
            p.nome = g.nomes[k];
            p.upper = g.nomes[k].toUpper();
            p.modo = Modo(g.modo);
            p.tipo = t;
            p.tipoEscrito = g.tipo->escrito;
            r.parametros.push_back(std::move(p));
        }
    }
    if (r.funcao) {
        r.resultado = tipo(*h.resultado);
        r.resultadoEscrito = h.resultado->escrito;
    }
    if (r.parametros.size() > 16)
        erro(h.posNome, QStringLiteral("Parâmetros demais na rotina %1").arg(r.nome));
}

// Headings match when they agree on function or procedure, parameter count, result type, and each
// parameter's by-reference flag and type. Parameter names are not compared, and neither is const
// against by-value.
bool Compilador::mesmoCabecalho(const Routine& a, const Routine& b) const
{
    if (a.funcao != b.funcao || a.parametros.size() != b.parametros.size())
        return false;
    if (a.funcao && !MesmoTipo(a.resultado, b.resultado))
        return false;
    for (size_t k = 0; k < a.parametros.size(); ++k) {
        const Parametro& p = a.parametros[k];
        const Parametro& q = b.parametros[k];
        if (p.porReferencia() != q.porReferencia() || !MesmoTipo(p.tipo, q.tipo))
            return false;
    }
    return true;
}

void Compilador::declRotina(const RoutineDecl& d)
{
    auto nova = std::make_unique<Routine>();
    cabecalho(d.cabecalho, *nova);
    Routine* r = nullptr;
    // Routine names live only in the global scope. A second declaration is accepted only when the
    // first is a single routine not yet defined and the new one is not itself forward.
    if (Simbolo* existente = global_.buscarAqui(nova->upper)) {
        Routine* anterior = existente->k == Simbolo::K::Rotinas && existente->rotinas.size() == 1
                                ? existente->rotinas.front()
                                : nullptr;
        if (!anterior || anterior->definida || d.forward)
            erro(d.cabecalho.posNome, QStringLiteral("Identificador redeclarado: '%1'").arg(d.cabecalho.nome));
        // A body written as just the name, e.g. `function F;` after `function F(a: Integer):
        // Integer; forward;`, keeps the forward heading and only moves posNome.
        const bool soNome = !d.cabecalho.temListaParametros && !d.cabecalho.resultado;
        // A differing heading is tolerated only when the earlier one is replaceable and
        // unreferenced; the new heading then replaces it.
        if (!soNome && !mesmoCabecalho(*anterior, *nova)) {
            if (!anterior->forwardSubstituivel || anterior->referenciada)
                erro(d.cabecalho.posNome,
                     QStringLiteral("A declaração de '%1' difere da declaração anterior").arg(d.cabecalho.nome));
        }
        if (!soNome) {
            // The body's heading wins: parameter names (and a replaceable heading) come from it.
            anterior->nome = nova->nome;
            anterior->funcao = nova->funcao;
            anterior->resultado = nova->resultado;
            anterior->resultadoEscrito = nova->resultadoEscrito;
            anterior->parametros = std::move(nova->parametros);
        }
        anterior->posNome = nova->posNome;
        r = anterior;
    } else {
        prog_.rotinas.push_back(std::move(nova));
        r = prog_.rotinas.back().get();
        Simbolo s;
        s.k = Simbolo::K::Rotinas;
        s.rotinas.push_back(r);
        declarar(global_, d.cabecalho.nome, d.cabecalho.posNome, std::move(s));
        prog_.porNome.insert(r->upper, r);
        if (d.forward) {
            // A forward heading is replaceable only when its position lies in the half-open range
            // [forwardSubstituivelInicio, forwardSubstituivelFim). A negative start turns this
            // off.
            r->forwardSubstituivel = opcoes_.forwardSubstituivelInicio >= 0
                                     && d.cabecalho.pos >= opcoes_.forwardSubstituivelInicio
                                     && d.cabecalho.pos < opcoes_.forwardSubstituivelFim;
            return;
        }
    }
    // aoDefinirRotina can reject a routine by returning a non-empty message, which is checked
    // before the body is compiled.
    if (opcoes_.aoDefinirRotina) {
        const QString recusa = opcoes_.aoDefinirRotina(*r);
        if (!recusa.isEmpty())
            erro(r->posNome, recusa);
    }
    corpo(*r, d.locais, *d.corpo);
}

// Each body gets a fresh child of the global scope, and the previous ctx_ is restored at the end.
// Slot layout: for F(a, b): Integer with `var x`, a=0, b=1, Result=2, x=3, so numSlots is 4.
// iniciais holds 2 entries (Result and x), because parameters have no initial values.
void Compilador::corpo(Routine& r, const std::vector<Decl>& locais, const Stmt& instrucoes)
{
    escopos_.push_back(std::make_unique<Escopo>(&global_));
    Contexto ctx;
    ctx.rotina = &r;
    ctx.escopo = escopos_.back().get();
    ctx.proximoSlot = int(r.parametros.size());
    Contexto* anterior = ctx_;
    ctx_ = &ctx;
    for (size_t k = 0; k < r.parametros.size(); ++k) {
        const Parametro& p = r.parametros[k];
        Simbolo s;
        s.k = Simbolo::K::Variavel;
        s.tipo = p.tipo;
        s.slot = int(k);
        s.porReferencia = p.porReferencia();
        s.somenteLeitura = p.modo == ModoParametro::Const;
        declarar(*ctx.escopo, p.nome, r.posNome, std::move(s));
    }
    if (r.funcao) {
        r.slotResultado = novoSlotLocal(r.resultado);
        Simbolo s;
        s.k = Simbolo::K::Variavel;
        s.tipo = r.resultado;
        s.slot = r.slotResultado;
        declarar(*ctx.escopo, QStringLiteral("Result"), r.posNome, std::move(s));
    }
    // Among a body's local declarations, only const, type and var are compiled; any other kind is
    // passed over.
    for (const Decl& d : locais) {
        switch (d.kind) {
        case Decl::Kind::Const: declConst(*d.constante); break;
        case Decl::Kind::Type: declTipo(*d.tipo); break;
        case Decl::Kind::Var: declVar(*d.variavel); break;
        default: break;
        }
    }
    r.definida = true;   // from here on the body may call the routine itself
    StmtP c = instr(instrucoes);
    // numSlots is read after the body is compiled, because exception handler variables add slots
    // while it is compiled.
    r.numSlots = ctx.proximoSlot;
    r.iniciais.clear();
    r.copiarInicial.clear();
    for (const TypeInfo* t : ctx.tiposLocais) {
        r.iniciais.push_back(ValorInicial(t));
        r.copiarInicial.push_back(Agregado(t));
    }
    r.corpo = std::move(c);
    ctx_ = anterior;
}

// ---- types ------------------------------------------------------------------------------------

const TypeInfo* Compilador::tipoOrdinal(const TypeRef& t)
{
    const TypeInfo* o = tipo(t);
    if (!o->ordinal())
        erro(t.pos, QStringLiteral("Esperado um tipo ordinal"));
    return o;
}

const TypeInfo* Compilador::tipo(const TypeRef& t)
{
    switch (t.kind) {
    case TypeKind::Named: {
        // Named types are looked up through every enclosing scope, which ends with the system
        // scope.
        const Simbolo* s = buscar(t.nome.toUpper());
        if (!s)
            erro(t.pos, QStringLiteral("Tipo desconhecido: '%1'").arg(t.nome));
        if (s->k != Simbolo::K::Tipo)
            erro(t.pos, QStringLiteral("'%1' não é um tipo").arg(t.nome));
        return s->tipo;
    }
    case TypeKind::Subrange: {
        // Bounds are constants whose types are inferred. A one-character string counts as Char, so
        // 'a'..'z' gives lo 97 and hi 122. Bounds of different integer types may be mixed.
        const TypeInfo* tb = nullptr;
        const Value baixo = constante(*t.baixo, tb);
        const TypeInfo* ta = nullptr;
        const Value alto = constante(*t.alto, ta);
        auto ordinal = [&](const TypeInfo* x, const Value& v) -> const TypeInfo* {
            if (x->ordinal())
                return x;
            if (x->kind == TK::String && v.s.size() == 1)
                return &Basicos().chr;
            erro(t.pos, QStringLiteral("Esperado um tipo ordinal"));
        };
        const TypeInfo* b1 = ordinal(tb, baixo);
        const TypeInfo* b2 = ordinal(ta, alto);
        const qint64 lo = b1->kind == TK::Char && baixo.k == VK::Str ? baixo.s[0].unicode() : baixo.i;
        const qint64 hi = b2->kind == TK::Char && alto.k == VK::Str ? alto.s[0].unicode() : alto.i;
        if (b1->raiz() != b2->raiz() && !(b1->inteiro() && b2->inteiro()))
            erro(t.pos, QStringLiteral("Limites de tipos diferentes"));
        if (lo > hi)
            erro(t.pos, QStringLiteral("O limite inferior é maior que o superior"));
        TypeInfo* n = novoTipo();
        *n = TypeInfo();
        // An integer subrange is based on Integer, or on Int64 when a bound falls outside Integer,
        // e.g. 0..5000000000.
        const TypeInfo* raiz = b1->inteiro() ? &Basicos().integer : b1->raiz();
        if (b1->inteiro() && (lo < Basicos().integer.baixo || hi > Basicos().integer.alto))
            raiz = &Basicos().int64;
        n->kind = raiz->kind;
        n->bits = raiz->bits;
        n->comSinal = raiz->comSinal;
        n->nomesEnum = raiz->nomesEnum;
        n->base = raiz;
        n->baixo = lo;
        n->alto = hi;
        return n;
    }
    case TypeKind::Enum: {
        // Enum values run from 0 to count-1, and each name is declared as a constant of the new
        // type in the current scope: (Red, Green, Blue) gives Red=0, Blue=2 and alto=2.
        TypeInfo* n = novoTipo();
        n->kind = TK::Enum;
        n->nomesEnum = t.nomesEnum;
        n->baixo = 0;
        n->alto = t.nomesEnum.size() - 1;
        for (qsizetype k = 0; k < t.nomesEnum.size(); ++k) {
            Simbolo s;
            s.k = Simbolo::K::Constante;
            s.tipo = n;
            s.valor = Value::integer(k);
            declarar(*escopoAtual(), t.nomesEnum[k], t.posicoesEnum[size_t(k)], std::move(s));
        }
        return n;
    }
    case TypeKind::Set: {
        const TypeInfo* e = tipoOrdinal(*t.elemento);
        // The element's bounds must lie within 0..255.
        if (e->baixo < 0 || e->alto > 255)
            erro(t.pos, QStringLiteral("Conjuntos aceitam apenas elementos de 0 a 255"));
        TypeInfo* n = novoTipo();
        n->kind = TK::Set;
        n->elemento = e;
        return n;
    }
    case TypeKind::DynArray: {
        TypeInfo* n = novoTipo();
        n->kind = TK::DynArray;
        n->elemento = tipo(*t.elemento);
        return n;
    }
    case TypeKind::Array: {
        const TypeInfo* elemento = tipo(*t.elemento);
        // array[a, b] of T is array[a] of array[b] of T
        for (auto it = t.dimensoes.rbegin(); it != t.dimensoes.rend(); ++it) {
            const TypeInfo* ind = tipoOrdinal(**it);
            const qint64 n = ind->alto - ind->baixo + 1;
            if (n <= 0)
                erro((*it)->pos, QStringLiteral("Array estático grande demais"));
            TypeInfo* a = novoTipo();
            a->kind = TK::StaticArray;
            a->elemento = elemento;
            a->indice = ind;
            a->baixo = ind->baixo;
            a->alto = ind->alto;
            if (ValoresDoTipo(a) > kLimiteArray)
                erro((*it)->pos, QStringLiteral("Array estático grande demais: o limite é de %1 elementos").arg(kLimiteArray));
            elemento = a;
        }
        return elemento;
    }
    case TypeKind::Record: {
        TypeInfo* n = novoTipo();
        n->kind = TK::Record;
        // Field names are checked case-insensitively against every field added so far, including
        // those from earlier groups.
        for (const FieldDecl& f : t.campos) {
            const TypeInfo* ft = tipo(*f.tipo);
            for (qsizetype k = 0; k < f.nomes.size(); ++k) {
                const QString upper = f.nomes[k].toUpper();
                if (n->campo(upper) >= 0)
                    erro(f.posicoes[size_t(k)], QStringLiteral("Campo redeclarado: '%1'").arg(f.nomes[k]));
                n->campos.push_back({f.nomes[k], upper, ft});
            }
        }
        if (ValoresDoTipo(n) > kLimiteArray)
            erro(t.pos, QStringLiteral("Record grande demais: o limite é de %1 elementos").arg(kLimiteArray));
        return n;
    }
    }
    erro(t.pos, QStringLiteral("Tipo não suportado"));
}

// One set type is cached per root type in conjuntos_, and all integer kinds share the Integer
// root, so equal set constructors get the same type.
const TypeInfo* Compilador::tipoConjuntoDe(const TypeInfo* elemento)
{
    const TypeInfo* raiz = elemento->inteiro() ? &Basicos().integer : elemento->raiz();
    if (const TypeInfo* t = conjuntos_.value(raiz))
        return t;
    TypeInfo* n = novoTipo();
    n->kind = TK::Set;
    n->elemento = raiz;
    conjuntos_.insert(raiz, n);
    return n;
}

// ---- statements -------------------------------------------------------------------------------

StmtP Compilador::bloco(const std::vector<ast::StmtP>& lista, int pos)
{
    auto b = std::make_unique<BlockNode>();
    b->pos = pos;
    // Empty statements are dropped, so a block can end up with no items.
    for (const ast::StmtP& s : lista)
        if (s->kind != StmtKind::Empty)
            b->itens.push_back(instr(*s));
    return b;
}

StmtP Compilador::instr(const Stmt& s)
{
    switch (s.kind) {
    case StmtKind::Empty: {
        auto b = std::make_unique<BlockNode>();
        b->pos = s.pos;
        return b;
    }
    case StmtKind::Compound: return bloco(s.lista, s.pos);
    case StmtKind::Assign: return atribuicao(s);
    case StmtKind::Call: return chamadaInstr(s);
    case StmtKind::If: {
        auto n = std::make_unique<IfNode>();
        n->pos = s.pos;
        n->condicao = converter(expr(*s.a, &Basicos().boolean), &Basicos().boolean, s.a->pos);
        if (s.s1 && s.s1->kind != StmtKind::Empty)
            n->entao = instr(*s.s1);
        if (s.s2 && s.s2->kind != StmtKind::Empty)
            n->senao = instr(*s.s2);
        return n;
    }
    case StmtKind::While: {
        auto n = std::make_unique<WhileNode>();
        n->pos = s.pos;
        n->condicao = converter(expr(*s.a, &Basicos().boolean), &Basicos().boolean, s.a->pos);
        // While a loop body is compiled, ctx_->lacos counts the loops that enclose it. A repeat's
        // condition is compiled after the decrement because it lies outside the body.
        ++ctx_->lacos;
        if (s.s1 && s.s1->kind != StmtKind::Empty)
            n->corpo = instr(*s.s1);
        --ctx_->lacos;
        return n;
    }
    case StmtKind::Repeat: {
        auto n = std::make_unique<RepeatNode>();
        n->pos = s.pos;
        ++ctx_->lacos;
        n->corpo = bloco(s.lista, s.pos);
        --ctx_->lacos;
        n->condicao = converter(expr(*s.a, &Basicos().boolean), &Basicos().boolean, s.a->pos);
        return n;
    }
    case StmtKind::For: return instrFor(s);
    case StmtKind::Case: return instrCase(s);
    case StmtKind::TryExcept:
    case StmtKind::TryFinally: return instrTry(s);
    case StmtKind::Raise: return instrRaise(s);
    }
    erro(s.pos, QStringLiteral("Instrução não suportada"));
}

StmtP Compilador::atribuicao(const Stmt& s)
{
    const Expr& destino = *s.a;
    // s[i] := c
    if (destino.kind == ExprKind::Index && destino.lista.size() == 1) {
        ExprP base = alvo(*destino.a, false);
        if (base->tipo->kind == TK::String) {
            auto n = std::make_unique<AssignStrCharNode>();
            n->pos = s.pos;
            n->indice = converter(expr(*destino.lista[0]), &Basicos().integer, destino.lista[0]->pos);
            n->valor = converter(expr(*s.b, &Basicos().chr), &Basicos().chr, s.b->pos);
            n->alvo = std::move(base);
            return n;
        }
    }
    ExprP a = alvo(destino, false);
    ExprP v = expr(*s.b, a->tipo);
    // s := s + x appends in place.
    if (a->tipo->kind == TK::String && s.b->kind == ExprKind::Binary && s.b->op == Op::Add
        && s.b->a->kind == ExprKind::Name && destino.kind == ExprKind::Name && s.b->a->upper == destino.upper) {
        // Only when the right side compiled to a ConcatNode is the appended operand, for example
        // 'x' in `s := s + 'x'`, taken out of it.
        if (auto* concat = dynamic_cast<ConcatNode*>(v.get())) {
            auto n = std::make_unique<AppendStrNode>();
            n->pos = s.pos;
            n->alvo = std::move(a);
            n->valor = std::move(concat->b);
            return n;
        }
    }
    v = converter(std::move(v), a->tipo, s.b->pos);
    // Aggregates are copied so the target does not share the source's value.
    if (Agregado(a->tipo))
        v = std::make_unique<CopyAggregateNode>(std::move(v), a->tipo);
    // Plain local and global targets get slot-based nodes. Any other assignable target, such as a
    // field or an element, goes through AssignNode.
    if (auto* local = dynamic_cast<LocalNode*>(a.get())) {
        auto n = std::make_unique<AssignLocalNode>();
        n->pos = s.pos;
        n->slot = local->slot;
        n->valor = std::move(v);
        return n;
    }
    if (auto* global = dynamic_cast<GlobalNode*>(a.get())) {
        auto n = std::make_unique<AssignGlobalNode>();
        n->pos = s.pos;
        n->slot = global->slot;
        n->valor = std::move(v);
        return n;
    }
    auto n = std::make_unique<AssignNode>();
    n->pos = s.pos;
    n->alvo = std::move(a);
    n->valor = std::move(v);
    return n;
}

ExprP Compilador::alvo(const Expr& e, bool paraVar)
{
    if (e.kind == ExprKind::Name) {
        const Simbolo* s = buscar(e.upper);
        // Inside a function, assigning to the function's own single-routine name writes to its
        // result slot.
        if (s && s->k == Simbolo::K::Rotinas && ctx_ && ctx_->rotina->funcao && s->rotinas.size() == 1
            && s->rotinas.front() == ctx_->rotina) {
            // Assigning to the function's own name sets its result.
            return std::make_unique<LocalNode>(ctx_->rotina->slotResultado, ctx_->rotina->resultado, e.pos);
        }
        // Const parameters and constants are rejected by name before the expression is compiled,
        // so the error names them specifically.
        if (s && s->k == Simbolo::K::Variavel && s->somenteLeitura)
            erro(e.pos, QStringLiteral("Um parâmetro const não pode ser alterado: '%1'").arg(e.texto));
        if (s && s->k == Simbolo::K::Constante)
            erro(e.pos, QStringLiteral("Uma constante não pode ser alterada: '%1'").arg(e.texto));
    }
    ExprP a = expr(e);
    if (!a->atribuivel()) {
        // paraVar only chooses the message; either way a target that cannot be assigned is an
        // error.
        if (paraVar)
            erro(e.pos, QStringLiteral("Um argumento var precisa ser uma variável"));
        erro(e.pos, QStringLiteral("Não é possível atribuir a esta expressão"));
    }
    return a;
}

StmtP Compilador::chamadaInstr(const Stmt& s)
{
    const Expr& e = *s.a;
    const Expr* nomeChamado = e.kind == ExprKind::Call ? e.a.get() : &e;
    // The static empty vector lets a bare name be treated as a call with no arguments.
    static const std::vector<ast::ExprP> semArgumentos;
    const std::vector<ast::ExprP>& args = e.kind == ExprKind::Call ? e.lista : semArgumentos;
    ExprP c;
    if (nomeChamado->kind == ExprKind::Name) {
        const Simbolo* sim = buscar(nomeChamado->upper);
        // Intrinsic statements are compiled whole by CompilarInstrucaoIntrinseca; user routine
        // names go through overload resolution in chamarRotinas.
        if (sim && sim->k == Simbolo::K::Intrinseca)
            return CompilarInstrucaoIntrinseca(*this, sim->intrinseca, args, e.pos);
        if (sim && sim->k == Simbolo::K::Rotinas)
            c = chamarRotinas(*sim, args, e.pos, true);
    }
    if (!c)
        c = e.kind == ExprKind::Call ? chamada(e, true) : expr(e);
    // Only a call may stand as a statement, so `x + 1;` is rejected.
    if (!dynamic_cast<CallUserNode*>(c.get()) && !dynamic_cast<CallNativeNode*>(c.get())
        && !dynamic_cast<IntrinsicNode*>(c.get()))
        erro(s.pos, QStringLiteral("Esperada uma instrução"));
    auto n = std::make_unique<ExprStmtNode>();
    n->pos = s.pos;
    n->e = std::move(c);
    return n;
}

StmtP Compilador::instrFor(const Stmt& s)
{
    const Simbolo* v = buscar(s.a->upper);
    if (!v)
        erro(s.a->pos, QStringLiteral("Identificador desconhecido: '%1'").arg(s.a->texto));
    // The control variable must be a plain variable of ordinal type that is not by-reference,
    // since ForNode writes to it directly by slot.
    if (v->k != Simbolo::K::Variavel || v->porReferencia || !v->tipo->ordinal())
        erro(s.a->pos, QStringLiteral("A variável de controle do for deve ser uma variável ordinal simples"));
    auto n = std::make_unique<ForNode>();
    n->pos = s.pos;
    n->global = v->global;
    n->slot = v->slot;
    n->downto = s.downto;
    // Both bounds are converted to the variable's type and then folded when they are constant.
    n->inicio = dobrar(converter(expr(*s.b, v->tipo), v->tipo, s.b->pos));
    n->fim = dobrar(converter(expr(*s.c, v->tipo), v->tipo, s.c->pos));
    ++ctx_->lacos;
    if (s.s1 && s.s1->kind != StmtKind::Empty)
        n->corpo = instr(*s.s1);
    --ctx_->lacos;
    return n;
}

StmtP Compilador::instrCase(const Stmt& s)
{
    ExprP seletor = expr(*s.a);
    const TypeInfo* t = seletor->tipo;
    if (t->kind == TK::Variant) {
        // A Variant selector takes the type of the labels: text or integer.
        const TypeInfo* rotulos = &Basicos().string;
        if (!s.ramos.empty() && !s.ramos.front().rotulos.empty()) {
            const ast::Expr& primeiro = *s.ramos.front().rotulos.front();
            const TypeInfo* tr = nullptr;
            constante(primeiro.kind == ExprKind::Range ? *primeiro.a : primeiro, tr);
            if (tr->ordinal())
                rotulos = tr->inteiro() ? &Basicos().int64 : tr;
        }
        seletor = converter(std::move(seletor), rotulos, s.a->pos);
        t = seletor->tipo;
    }
    const bool texto = t->kind == TK::String;
    if (!texto && !t->ordinal())
        erro(s.a->pos, QStringLiteral("O seletor do case deve ser ordinal ou texto"));
    // Each label is compiled as a constant converted to the selector's type.
    auto rotulo = [&](const Expr& e) -> Value {
        const TypeInfo* tr = t;
        return constante(e, tr);
    };
    if (texto) {
        auto n = std::make_unique<CaseStrNode>();
        n->pos = s.pos;
        n->seletor = std::move(seletor);
        // rotulos maps each label text to its branch index, and ramos is indexed in parallel. A
        // branch with an empty body is stored as null.
        for (const CaseBranch& r : s.ramos) {
            const int indice = int(n->ramos.size());
            for (const ast::ExprP& l : r.rotulos) {
                if (l->kind == ExprKind::Range)
                    erro(l->pos, QStringLiteral("Faixas não são aceitas em um case de texto"));
                const Value v = rotulo(*l);
                for (const auto& [existente, ramo] : n->rotulos)
                    if (existente == v.s)
                        erro(l->pos, QStringLiteral("Rótulo de case duplicado"));
                n->rotulos.push_back({v.s, indice});
            }
            n->ramos.push_back(r.corpo && r.corpo->kind != StmtKind::Empty ? instr(*r.corpo) : nullptr);
        }
        if (s.temElse)
            n->senao = bloco(s.lista2, s.pos);
        return n;
    }
    auto n = std::make_unique<CaseOrdNode>();
    n->pos = s.pos;
    n->seletor = std::move(seletor);
    for (const CaseBranch& r : s.ramos) {
        const int indice = int(n->ramos.size());
        for (const ast::ExprP& l : r.rotulos) {
            qint64 baixo, alto;
            if (l->kind == ExprKind::Range) {
                baixo = rotulo(*l->a).i;
                alto = rotulo(*l->b).i;
            } else {
                baixo = alto = rotulo(*l).i;
            }
            // A new range clashes with an earlier one when they overlap: after 1..5, the label 3
            // fails because 3 <= 5 and 3 >= 1.
            for (const CaseOrdNode::Faixa& f : n->faixas)
                if (baixo <= f.alto && alto >= f.baixo)
                    erro(l->pos, QStringLiteral("Rótulo de case duplicado"));
            n->faixas.push_back({baixo, alto, indice});
        }
        n->ramos.push_back(r.corpo && r.corpo->kind != StmtKind::Empty ? instr(*r.corpo) : nullptr);
    }
    if (s.temElse)
        n->senao = bloco(s.lista2, s.pos);
    return n;
}

StmtP Compilador::instrTry(const Stmt& s)
{
    if (s.kind == StmtKind::TryFinally) {
        auto n = std::make_unique<TryFinallyNode>();
        n->pos = s.pos;
        n->corpo = bloco(s.lista, s.pos);
        n->final = bloco(s.lista2, s.pos);
        return n;
    }
    auto n = std::make_unique<TryExceptNode>();
    n->pos = s.pos;
    n->corpo = bloco(s.lista, s.pos);
    for (const ExceptHandler& h : s.tratadores) {
        const Simbolo* tipoExcecao = buscar(h.tipo.toUpper());
        // A handler must name the system exception type; no other exception type is accepted.
        if (!tipoExcecao || tipoExcecao->k != Simbolo::K::Tipo || tipoExcecao->tipo != Sistema().excecao)
            erro(h.posTipo, QStringLiteral("Tipo de exceção desconhecido: '%1'").arg(h.tipo));
        TryExceptNode::Tratador t;
        if (!h.variavel.isEmpty()) {
            // A handler variable gets a child scope and a new local slot that are visible only in
            // that handler's body, and the previous scope is restored afterwards.
            escopos_.push_back(std::make_unique<Escopo>(ctx_->escopo));
            Escopo* anterior = ctx_->escopo;
            ctx_->escopo = escopos_.back().get();
            Simbolo v;
            v.k = Simbolo::K::Variavel;
            v.tipo = Sistema().excecao;
            v.slot = novoSlotLocal(Sistema().excecao);
            t.slot = v.slot;
            declarar(*ctx_->escopo, h.variavel, h.posVariavel, std::move(v));
            t.corpo = h.corpo && h.corpo->kind != StmtKind::Empty ? instr(*h.corpo) : nullptr;
            ctx_->escopo = anterior;
        } else {
            t.corpo = h.corpo && h.corpo->kind != StmtKind::Empty ? instr(*h.corpo) : nullptr;
        }
        n->tratadores.push_back(std::move(t));
    }
    // senao is compiled from lista2 when there are no handlers or when an else was written.
    if (s.tratadores.empty() || s.temElse)
        n->senao = bloco(s.lista2, s.pos);
    return n;
}

StmtP Compilador::instrRaise(const Stmt& s)
{
    auto n = std::make_unique<RaiseNode>();
    n->pos = s.pos;
    // A bare raise produces a node with no message.
    if (!s.a)
        return n;
    const Expr& e = *s.a;
    // raise Exception.Create(msg) / Exception.CreateFmt(fmt, args)
    if (e.kind == ExprKind::Call && e.a->kind == ExprKind::Field && e.a->a->kind == ExprKind::Name) {
        const Simbolo* t = buscar(e.a->a->upper);
        if (t && t->k == Simbolo::K::Tipo && t->tipo == Sistema().excecao) {
            // Exception.Create takes its single argument as a String message. CreateFmt compiles a
            // call to the system FORMAT routine with both arguments.
            if (e.a->upper == QLatin1String("CREATE") && e.lista.size() == 1) {
                n->mensagem = converter(expr(*e.lista[0], &Basicos().string), &Basicos().string, e.lista[0]->pos);
                return n;
            }
            if (e.a->upper == QLatin1String("CREATEFMT") && e.lista.size() == 2) {
                const Simbolo* format = Sistema().escopo.buscar(QStringLiteral("FORMAT"));
                n->mensagem = chamarRotinas(*format, e.lista, e.pos, false);
                return n;
            }
        }
    }
    ExprP x = expr(e);
    // Any other expression of the exception type uses its field 0, typed as String, as the
    // message.
    if (x->tipo == Sistema().excecao) {
        auto f = std::make_unique<FieldNode>();
        f->tipo = &Basicos().string;
        f->pos = e.pos;
        f->campo = 0;
        f->base = std::move(x);
        n->mensagem = std::move(f);
        return n;
    }
    erro(e.pos, QStringLiteral("Esperado Exception.Create(mensagem)"));
}

// ---- entry points ------------------------------------------------------------------------------

void LinhaColuna(const QString& texto, int offset, int& linha, int& coluna)
{
    linha = 1;
    int inicio = 0;
    const int fim = std::min<int>(offset, int(texto.size()));
    for (int k = 0; k < fim; ++k) {
        const QChar c = texto[k];
        if (c == QLatin1Char('\r')) {
            if (k + 1 < fim && texto[k + 1] == QLatin1Char('\n'))
                ++k;
            ++linha;
            inicio = k + 1;
        } else if (c == QLatin1Char('\n')) {
            ++linha;
            inicio = k + 1;
        }
    }
    coluna = offset - inicio + 1;
}

std::shared_ptr<const CompiledProgram> Compilar(const QString& texto, const OpcoesCompilacao& opcoes,
                                                ErroCompilacao& erro)
{
    // Far beyond any field code with its user functions; the tokens and the trees of a
    // text are several times its size.
    constexpr qsizetype kTamanhoMaximo = 4 * 1024 * 1024;
    // Oversized text is rejected at offset 0, before any tokens are built.
    if (texto.size() > kTamanhoMaximo) {
        erro.offset = 0;
        erro.mensagem = QStringLiteral("Código grande demais: o limite é de %1 caracteres").arg(kTamanhoMaximo);
        return nullptr;
    }
    std::vector<Token> tokens;
    LexError le;
    if (!Tokenizar(texto, tokens, le)) {
        erro.offset = le.offset;
        erro.mensagem = le.mensagem;
        return nullptr;
    }
    ast::Program arvore;
    ParseError pe;
    if (!Analisar(texto, tokens, arvore, pe)) {
        erro.offset = pe.offset;
        erro.mensagem = pe.mensagem;
        return nullptr;
    }
    auto programa = std::make_shared<CompiledProgram>();
    programa->fonte = texto;
    // The Compilador lives only inside the try block, and its errors become an offset and a
    // message in erro. The program keeps its source text in fonte.
    try {
        Compilador c(opcoes, *programa);
        c.compilar(arvore);
    } catch (const FalhaCompilacao& f) {
        erro.offset = f.offset;
        erro.mensagem = f.mensagem;
        return nullptr;
    }
    return programa;
}

}   // namespace script
