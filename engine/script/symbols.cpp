/*
 * Builds the SYSTEM unit's scope: the built-in type names, the constants, two enumerations, a set
 * type, the Exception record, the built-ins the compiler resolves itself, and the native routines.
 * The native routines come as header text that is parsed when the unit is built. Construtor is a
 * helper bound to the unit under construction, and each of its declaring methods stores one symbol
 * under its upper-cased name, so lookups ignore case. The TypeInfo and Routine objects it creates
 * are owned by the unit's vectors, while symbols hold raw pointers to them. Types must be declared
 * before the native headers that name them, because header types are resolved by lookup in this
 * same scope.
 */
#include "engine/script/symbols.h"

#include "engine/script/natives.h"
#include "engine/script/parser.h"

#include <stdexcept>

namespace script {

namespace {

// Writes straight into the unit it is bound to and keeps no state of its own; it exists only while
// the constructor runs.
struct Construtor {
    UnidadeSistema& u;

    // Binds a name to an existing descriptor, and several names may share one. Integer and LongInt
    // both point at the same descriptor, so the compiler sees them as one type.
    void tipo(const char* nome, const TypeInfo* t)
    {
        Simbolo s;
        s.k = Simbolo::K::Tipo;
        s.nome = QString::fromLatin1(nome);
        s.tipo = t;
        // The key is upper-cased while nome keeps the spelling as written. declarar assigns into
        // the map, so a second declaration under the same key replaces the first.
        const QString chave = s.nome.toUpper();
        u.escopo.declarar(chave, std::move(s));
    }

    void constante(const char* nome, const TypeInfo* t, Value v)
    {
        Simbolo s;
        s.k = Simbolo::K::Constante;
        s.nome = QString::fromLatin1(nome);
        s.tipo = t;
        s.valor = std::move(v);
        const QString chave = s.nome.toUpper();
        u.escopo.declarar(chave, std::move(s));
    }

    // A built-in carries only its id, with no type or routine; the compiler acts on that id
    // directly.
    void intrinseca(const char* nome, Intrinseca id)
    {
        Simbolo s;
        s.k = Simbolo::K::Intrinseca;
        s.nome = QString::fromLatin1(nome);
        s.intrinseca = id;
        const QString chave = s.nome.toUpper();
        u.escopo.declarar(chave, std::move(s));
    }

    // Each TypeInfo is heap-allocated and owned by u.tipos. The returned pointer stays valid as
    // the vector grows, because only the unique_ptrs move.
    TypeInfo* novo()
    {
        u.tipos.push_back(std::make_unique<TypeInfo>());
        return u.tipos.back().get();
    }

    const TypeInfo* enumeracao(const char* nome, std::initializer_list<const char*> membros)
    {
        TypeInfo* t = novo();
        t->kind = TK::Enum;
        t->nome = QString::fromLatin1(nome);
        for (const char* m : membros)
            t->nomesEnum << QString::fromLatin1(m);
        // alto is the highest ordinal: with two members, as in TRepFlag, alto is 1.
        t->alto = t->nomesEnum.size() - 1;
        // The type is declared before its members. Each member then becomes a constant of that
        // type whose value is its position, so rfReplaceAll is 0 and rfIgnoreCase is 1.
        tipo(nome, t);
        qint64 k = 0;
        for (const char* m : membros)
            constante(m, t, Value::integer(k++));
        return t;
    }

    // Turns a parsed type reference from a native header into a TypeInfo. Only dynamic arrays and
    // named types are accepted. Anything else, or a name not declared as a type here or in a
    // parent scope, throws logic_error while the unit is being built.
    const TypeInfo* resolver(const ast::TypeRef& r)
    {
        if (r.kind == ast::TypeKind::DynArray) {
            // An array of const maps to one shared array-of-Variant descriptor instead of a new
            // one.
            if (r.elemento->escrito == QLatin1String("const"))
                return &Basicos().arrayDeVariant;
            // Any other dynamic array gets a fresh descriptor at each occurrence, with its element
            // resolved recursively; array of array of Integer therefore creates two.
            TypeInfo* t = novo();
            t->kind = TK::DynArray;
            t->elemento = resolver(*r.elemento);
            return t;
        }
        if (r.kind != ast::TypeKind::Named)
            throw std::logic_error("tipo não suportado numa declaração registrada");
        const Simbolo* s = u.escopo.buscar(r.nome.toUpper());
        if (!s || s->k != Simbolo::K::Tipo)
            throw std::logic_error(("tipo desconhecido numa declaração registrada: " + r.nome).toStdString());
        return s->tipo;
    }

    // Registers one native routine from its declaration text and function pointer. A header the
    // parser rejects throws logic_error carrying both the text and the parser's message.
    void nativa(const DeclaracaoNativa& d)
    {
        ast::Heading h;
        ParseError erro;
        const QString texto = QString::fromUtf8(d.declaracao);
        if (!AnalisarCabecalho(texto, h, erro))
            throw std::logic_error(("declaração registrada inválida: " + texto + " - " + erro.mensagem).toStdString());
        auto r = std::make_unique<Routine>();
        r->nome = h.nome;
        r->upper = h.nome.toUpper();
        // A routine counts as a function only when the header says function and also gives a
        // result type.
        r->funcao = h.funcao && h.resultado;
        r->nativa = d.fn;
        r->declaracao = texto;
        r->definida = true;
        // A group such as (a, b: Integer) yields one Parametro per name, all sharing the group's
        // resolved type, mode and written type text.
        for (const ast::ParamGroup& g : h.parametros) {
            const TypeInfo* t = resolver(*g.tipo);
            for (const QString& n : g.nomes) {
                Parametro p;
                p.nome = n;
                p.upper = n.toUpper();
                // Any mode other than var, out or const is passed by value.
                p.modo = g.modo == ast::ParamMode::Var   ? ModoParametro::Var
                         : g.modo == ast::ParamMode::Out ? ModoParametro::Out
                         : g.modo == ast::ParamMode::Const ? ModoParametro::Const
                                                          : ModoParametro::Valor;
                p.tipo = t;
                p.tipoEscrito = g.tipo->escrito;
                r->parametros.push_back(std::move(p));
            }
        }
        if (r->funcao) {
            r->resultado = resolver(*h.resultado);
            r->resultadoEscrito = h.resultado->escrito;
        }
        // Only this scope is searched, so a name already declared here gathers further routines
        // under one symbol, in registration order.
        Simbolo* existente = u.escopo.buscarAqui(r->upper);
        if (existente) {
            existente->rotinas.push_back(r.get());   // an overload
        } else {
            Simbolo s;
            s.k = Simbolo::K::Rotinas;
            s.nome = r->nome;
            s.rotinas.push_back(r.get());
            u.escopo.declarar(r->upper, std::move(s));
        }
        // The unit takes ownership last. The raw pointer stored above stays valid, because the
        // Routine object itself never moves.
        u.rotinas.push_back(std::move(r));
    }
};

}   // namespace

// Registration order matters: types come first so that the native headers registered at the end
// can resolve the type names they use.
UnidadeSistema::UnidadeSistema()
{
    const TiposBasicos& b = Basicos();
    Construtor c{*this};
    c.tipo("Integer", &b.integer);
    c.tipo("LongInt", &b.integer);
    c.tipo("Cardinal", &b.cardinal);
    c.tipo("LongWord", &b.cardinal);
    c.tipo("ShortInt", &b.shortint);
    c.tipo("SmallInt", &b.smallint);
    c.tipo("Byte", &b.byte);
    c.tipo("Word", &b.word);
    c.tipo("Int64", &b.int64);
    c.tipo("UInt64", &b.int64);
    c.tipo("NativeInt", &b.int64);
    c.tipo("Double", &b.dbl);
    c.tipo("Extended", &b.dbl);
    c.tipo("Real", &b.dbl);
    c.tipo("Single", &b.single);
    c.tipo("Currency", &b.currency);
    c.tipo("TDateTime", &b.datetime);
    c.tipo("TDate", &b.datetime);
    c.tipo("TTime", &b.datetime);
    c.tipo("Boolean", &b.boolean);
    c.tipo("Char", &b.chr);
    c.tipo("WideChar", &b.chr);
    c.tipo("AnsiChar", &b.chr);
    c.tipo("String", &b.string);
    c.tipo("AnsiString", &b.string);
    c.tipo("WideString", &b.string);
    c.tipo("UnicodeString", &b.string);
    c.tipo("ShortString", &b.string);
    c.tipo("Variant", &b.variant);
    c.tipo("OleVariant", &b.variant);

    c.constante("True", &b.boolean, Value::boolean(true));
    c.constante("False", &b.boolean, Value::boolean(false));
    c.constante("MaxInt", &b.integer, Value::integer(2147483647));
    c.constante("MaxLongInt", &b.integer, Value::integer(2147483647));
    c.constante("Null", &b.variant, Value::null());
    c.constante("Unassigned", &b.variant, Value::empty());
    c.constante("varEmpty", &b.integer, Value::integer(0));
    c.constante("varNull", &b.integer, Value::integer(1));
    c.constante("varSmallint", &b.integer, Value::integer(2));
    c.constante("varInteger", &b.integer, Value::integer(3));
    c.constante("varSingle", &b.integer, Value::integer(4));
    c.constante("varDouble", &b.integer, Value::integer(5));
    c.constante("varCurrency", &b.integer, Value::integer(6));
    c.constante("varDate", &b.integer, Value::integer(7));
    c.constante("varOleStr", &b.integer, Value::integer(8));
    c.constante("varBoolean", &b.integer, Value::integer(11));
    c.constante("varInt64", &b.integer, Value::integer(20));
    c.constante("varString", &b.integer, Value::integer(256));
    c.constante("varUString", &b.integer, Value::integer(258));

    // The declarations the uses hook makes for the SYSTEM unit.
    const TypeInfo* repFlag = c.enumeracao("TRepFlag", {"rfReplaceAll", "rfIgnoreCase"});
    // TReplaceFlags is a set over TRepFlag, built by hand since Construtor offers no helper for
    // sets.
    TypeInfo* flags = c.novo();
    flags->kind = TK::Set;
    flags->nome = QStringLiteral("TReplaceFlags");
    flags->elemento = repFlag;
    c.tipo("TReplaceFlags", flags);
    c.enumeracao("TTypeConnection", {"tcOrigem", "tcDestino"});
    TypeInfo* excecaoTipo = c.novo();
    excecaoTipo->kind = TK::Record;
    excecaoTipo->nome = QStringLiteral("Exception");
    excecaoTipo->campos.push_back({QStringLiteral("Message"), QStringLiteral("MESSAGE"), &b.string});
    // Besides its ordinary declaration, the record is kept in excecao for direct access; its
    // single field, Message, is a String.
    excecao = excecaoTipo;
    c.tipo("Exception", excecaoTipo);

    c.intrinseca("Inc", Intrinseca::Inc);
    c.intrinseca("Dec", Intrinseca::Dec);
    c.intrinseca("Length", Intrinseca::Length);
    c.intrinseca("SetLength", Intrinseca::SetLength);
    c.intrinseca("High", Intrinseca::High);
    c.intrinseca("Low", Intrinseca::Low);
    c.intrinseca("Ord", Intrinseca::Ord);
    c.intrinseca("Chr", Intrinseca::Chr);
    c.intrinseca("Succ", Intrinseca::Succ);
    c.intrinseca("Pred", Intrinseca::Pred);
    c.intrinseca("Odd", Intrinseca::Odd);
    c.intrinseca("Abs", Intrinseca::Abs);
    c.intrinseca("Sqr", Intrinseca::Sqr);
    c.intrinseca("Min", Intrinseca::Min);
    c.intrinseca("Max", Intrinseca::Max);
    c.intrinseca("Include", Intrinseca::Include);
    c.intrinseca("Exclude", Intrinseca::Exclude);
    c.intrinseca("Copy", Intrinseca::Copy);
    c.intrinseca("Exit", Intrinseca::Exit);
    c.intrinseca("Break", Intrinseca::Break);
    c.intrinseca("Continue", Intrinseca::Continue);
    c.intrinseca("Random", Intrinseca::Random);

    // Each registration function appends to one vector, and the routines are registered in that
    // order, so overloads from different groups join the same symbol in this sequence.
    std::vector<DeclaracaoNativa> nativas;
    RegistrarFuncoesScript(nativas);
    RegistrarRotinasTexto(nativas);
    RegistrarRotinasNumero(nativas);
    RegistrarRotinasData(nativas);
    RegistrarRotinasVariant(nativas);
    for (const DeclaracaoNativa& d : nativas)
        c.nativa(d);
}

// The unit is built on the first call. Initialisation of a function-local static is thread-safe
// since C++11, and callers receive only a const reference.
const UnidadeSistema& Sistema()
{
    static const UnidadeSistema u;
    return u;
}

}   // namespace script
