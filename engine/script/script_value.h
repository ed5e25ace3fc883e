#pragma once
// One value of the script language. Typed variables hold the kind of their type; a
// Variant variable holds any of Empty, Null, Bool, Int, Float, Date and Str. Bool and
// Char keep their value in i (0/1, the UTF-16 code unit). Static arrays and records are
// values (copied on assignment, see CopiarAgregado); dynamic arrays are shared
// references, as in Delphi. A Ref is how a var parameter reaches its variable: it points
// to the variable's slot and keeps the array or record that holds it alive.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace script {

enum class VK : std::uint8_t { Empty, Null, Bool, Int, Float, Date, Str, Char, Array, Record, Set, Ref };

struct Aggregate;

struct Value {
    VK k = VK::Empty;
    union {
        qint64 i = 0;
        double d;
        Value* ref;
    };
    QString s;
    std::shared_ptr<Aggregate> agg;

    Value() = default;
    VK kind() const { return k; }
    bool isNullOrEmpty() const { return k == VK::Null || k == VK::Empty; }

    static Value empty() { return Value(); }
    static Value null()
    {
        Value v;
        v.k = VK::Null;
        return v;
    }
    static Value boolean(bool b)
    {
        Value v;
        v.k = VK::Bool;
        v.i = b ? 1 : 0;
        return v;
    }
    static Value integer(qint64 i)
    {
        Value v;
        v.k = VK::Int;
        v.i = i;
        return v;
    }
    static Value floating(double d)
    {
        Value v;
        v.k = VK::Float;
        v.d = d;
        return v;
    }
    static Value date(double d)
    {
        Value v;
        v.k = VK::Date;
        v.d = d;
        return v;
    }
    static Value string(QString s)
    {
        Value v;
        v.k = VK::Str;
        v.s = std::move(s);
        return v;
    }
    static Value character(char16_t c)
    {
        Value v;
        v.k = VK::Char;
        v.i = c;
        return v;
    }
};

// Elements of an array, fields of a record (in declaration order), or the members of a set.
struct Aggregate {
    std::vector<Value> items;
    qint64 low = 0;          // index of the first element of a static array
    bool dynamic = false;    // a dynamic array: shared, never copied by assignment
    std::array<quint64, 4> bits{};   // a set of ordinals 0..255
};

inline Value MakeAggregate(VK kind, std::shared_ptr<Aggregate> a)
{
    Value v;
    v.k = kind;
    v.agg = std::move(a);
    return v;
}

// A copy of a record or static array that shares nothing with the original except the
// dynamic arrays inside it.
Value CopiarAgregado(const Value& v);
// The memory such a copy takes, known before it is made.
qint64 BytesDaCopia(const Value& v);

}   // namespace script
