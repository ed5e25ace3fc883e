/*
 * Builds the built-in type singletons and answers what the compiler and runtime ask about a type:
 * its name for messages, whether two types match, how many values it holds, a variable's starting
 * value and how an integer wraps. Basicos builds TiposBasicos once, on first use, and every
 * program shares it. The other functions only read the TypeInfo they are given and follow its
 * elemento, base and campos links.
 */
#include "engine/script/script_types.h"

#include "engine/script/script_limits.h"

#include <algorithm>
#include <limits>

namespace script {

namespace {

// Bounds come from the width and the sign. Every 64-bit type takes the full qint64 range, because
// 1 << 64 cannot be computed. Example: 8 bits signed gives -128..127, and 8 bits unsigned gives
// 0..255.
void Inteiro(TypeInfo& t, const char* nome, int bits, bool comSinal)
{
    t.kind = TK::Integer;
    t.nome = QString::fromLatin1(nome);
    t.bits = bits;
    t.comSinal = comSinal;
    if (bits == 64) {
        t.baixo = std::numeric_limits<qint64>::min();
        t.alto = std::numeric_limits<qint64>::max();
    } else if (comSinal) {
        t.baixo = -(qint64(1) << (bits - 1));
        t.alto = (qint64(1) << (bits - 1)) - 1;
    } else {
        t.baixo = 0;
        t.alto = (qint64(1) << bits) - 1;
    }
}

void Real(TypeInfo& t, const char* nome)
{
    t.kind = TK::Float;
    t.nome = QString::fromLatin1(nome);
}

}   // namespace

TiposBasicos::TiposBasicos()
{
    TiposBasicos& b = *this;
    Inteiro(b.integer, "Integer", 32, true);
    Inteiro(b.int64, "Int64", 64, true);
    Inteiro(b.byte, "Byte", 8, false);
    Inteiro(b.word, "Word", 16, false);
    Inteiro(b.shortint, "ShortInt", 8, true);
    Inteiro(b.smallint, "SmallInt", 16, true);
    Inteiro(b.cardinal, "Cardinal", 32, false);
    Real(b.dbl, "Double");
    Real(b.extended, "Extended");
    Real(b.single, "Single");
    // Single, Currency and TDateTime are Float types that differ only by a flag, and MesmoTipo
    // compares those flags.
    b.single.simples = true;
    Real(b.currency, "Currency");
    b.currency.moeda = true;
    Real(b.datetime, "TDateTime");
    b.datetime.dataHora = true;
    b.boolean.kind = TK::Boolean;
    b.boolean.nome = QStringLiteral("Boolean");
    // Boolean and Char keep a lower bound of 0. Their upper bounds are 1 and 0xFFFF, the range of
    // a UTF-16 code unit.
    b.boolean.alto = 1;
    b.chr.kind = TK::Char;
    b.chr.nome = QStringLiteral("Char");
    b.chr.alto = 0xFFFF;
    b.string.kind = TK::String;
    b.string.nome = QStringLiteral("String");
    b.variant.kind = TK::Variant;
    b.variant.nome = QStringLiteral("Variant");
    b.nil.kind = TK::Nil;
    b.nil.nome = QStringLiteral("nil");
    b.voidT.kind = TK::Void;
    b.voidT.nome = QStringLiteral("procedure");
    b.setVazio.kind = TK::Set;
    b.setVazio.nome = QStringLiteral("set");
    b.arrayDeVariant.kind = TK::DynArray;
    b.arrayDeVariant.nome = QStringLiteral("array of const");
    // The element points at this object's own variant member; a copy would still point at this
    // object, and copying is deleted.
    b.arrayDeVariant.elemento = &b.variant;
}

const TiposBasicos& Basicos()
{
    static const TiposBasicos b;
    return b;
}

// A linear search on the stored upper-case names, so the caller must pass the name already in
// upper case.
int TypeInfo::campo(const QString& upper) const
{
    for (size_t k = 0; k < campos.size(); ++k)
        if (campos[k].upper == upper)
            return int(k);
    return -1;
}

QString NomeTipo(const TypeInfo* t)
{
    if (!t)
        return QStringLiteral("?");
    // A declared name wins. Anonymous types are described by their structure; for example, a
    // static array 1..3 of Integer gives 'array[1..3] of Integer'.
    if (!t->nome.isEmpty())
        return t->nome;
    switch (t->kind) {
    case TK::DynArray: return QStringLiteral("array of ") + NomeTipo(t->elemento);
    case TK::StaticArray:
        return QStringLiteral("array[%1..%2] of %3").arg(t->baixo).arg(t->alto).arg(NomeTipo(t->elemento));
    case TK::Set: return QStringLiteral("set of ") + NomeTipo(t->elemento);
    case TK::Record: return QStringLiteral("record");
    case TK::Enum: return QStringLiteral("(") + t->nomesEnum.join(QStringLiteral(", ")) + QStringLiteral(")");
    case TK::Integer:
    case TK::Char:
        // Of the nameless ordinals, only a subrange (one with a base) prints its bounds; the
        // others give '?'.
        if (t->base)
            return QStringLiteral("%1..%2").arg(t->baixo).arg(t->alto);
        break;
    default: break;
    }
    return QStringLiteral("?");
}

bool MesmoTipo(const TypeInfo* a, const TypeInfo* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->kind != b->kind)
        return false;
    switch (a->kind) {
    case TK::Integer:
        // A subrange matches an integer type here only when both are the same pointer.
        return a->bits == b->bits && a->comSinal == b->comSinal && !a->base && !b->base;
    case TK::Float:
        return a->moeda == b->moeda && a->dataHora == b->dataHora && a->simples == b->simples;
    case TK::Boolean:
    case TK::Char:
    case TK::String:
    case TK::Variant:
    case TK::Nil:
    case TK::Void: return true;
    case TK::Enum: return a->raiz() == b->raiz();
    case TK::Set:
        // A set with no element type, such as setVazio for the [] literal, matches any set. Two
        // sets with integer elements match whatever their widths.
        return !a->elemento || !b->elemento || MesmoTipo(a->elemento->raiz(), b->elemento->raiz())
               || (a->elemento->inteiro() && b->elemento->inteiro());
    case TK::DynArray: return MesmoTipo(a->elemento, b->elemento);
    default: return false;   // static arrays and records: only the same declaration
    }
}

qint64 ValoresDoTipo(const TypeInfo* t)
{
    // Counts stop at kLimiteArray + 1, which is enough to tell that a type is over the limit and
    // keeps the products and sums from overflowing. Every branch gives at least 1, so cada is
    // never zero. Example: array[1..3] of a record with two Integer fields gives 3 × 3 = 9, with
    // the record counting 1 for itself.
    constexpr qint64 kAcima = kLimiteArray + 1;
    if (t->kind == TK::StaticArray) {
        const qint64 n = t->alto - t->baixo + 1;
        const qint64 cada = ValoresDoTipo(t->elemento);
        return n > kAcima / cada ? kAcima : n * cada;
    }
    if (t->kind == TK::Record) {
        qint64 soma = 1;
        for (const RecordField& f : t->campos)
            soma = std::min(kAcima, soma + ValoresDoTipo(f.tipo));
        return soma;
    }
    return 1;
}

Value ValorInicial(const TypeInfo* t)
{
    switch (t->kind) {
    case TK::Integer:
    // An integer subrange with a positive lower bound starts there: 5..9 starts at 5. Enumerations
    // start at their first member, 0.
    case TK::Enum: return Value::integer(t->kind == TK::Enum ? 0 : (t->baixo > 0 ? t->baixo : 0));
    case TK::Float: return Value::floating(0);
    case TK::Boolean: return Value::boolean(false);
    case TK::Char: return Value::character(0);
    case TK::String: return Value::string(QString());
    case TK::Set: return MakeAggregate(VK::Set, std::make_shared<Aggregate>());
    case TK::DynArray: {
        auto a = std::make_shared<Aggregate>();
        a->dynamic = true;
        return MakeAggregate(VK::Array, std::move(a));
    }
    case TK::StaticArray: {
        auto a = std::make_shared<Aggregate>();
        a->low = t->baixo;
        const qint64 n = t->alto - t->baixo + 1;
        a->items.reserve(size_t(n));
        // Each element gets its own starting value, so nested static arrays and records share
        // nothing.
        for (qint64 k = 0; k < n; ++k)
            a->items.push_back(ValorInicial(t->elemento));
        return MakeAggregate(VK::Array, std::move(a));
    }
    case TK::Record: {
        auto a = std::make_shared<Aggregate>();
        a->items.reserve(t->campos.size());
        for (const RecordField& f : t->campos)
            a->items.push_back(ValorInicial(f.tipo));
        return MakeAggregate(VK::Record, std::move(a));
    }
    default: return Value();
    }
}

// Keeps the low bits of the width and, for a signed type, copies the sign bit into the upper bits.
// Example: 200 stored in a ShortInt masks to 0xC8 with the sign bit set, giving -56; 300 stored in
// a Byte gives 44.
qint64 AjustarInteiro(qint64 v, const TypeInfo* t)
{
    if (t->kind != TK::Integer || t->bits >= 64)
        return v;
    const quint64 mascara = (quint64(1) << t->bits) - 1;
    quint64 u = quint64(v) & mascara;
    if (t->comSinal && (u >> (t->bits - 1)) & 1)
        u |= ~mascara;
    return qint64(u);
}

}   // namespace script
