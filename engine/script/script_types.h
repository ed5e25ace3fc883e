#pragma once
// The static types of the script language. The built-in types are shared, immutable
// singletons; types a script declares belong to its compiled program. Integer types are
// kept in 64 bits and wrapped to their width when stored; TDateTime, Currency, Single,
// Real and Extended are floats with a flavour; enumerations, Char and Boolean are
// ordinals with bounds; subranges are their base ordinal type with narrower bounds.
#include "engine/script/script_value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace script {

enum class TK : unsigned char { Integer, Float, Boolean, Char, String, Variant, Enum, Set, StaticArray, DynArray, Record, Nil, Void };

struct TypeInfo;

struct RecordField {
    QString nome;
    QString upper;
    const TypeInfo* tipo = nullptr;
};

struct TypeInfo {
    TK kind = TK::Void;
    QString nome;                      // as declared ("Integer", "TCliente"); empty for anonymous types
    // Integer: width and sign. Float: flavour.
    int bits = 32;
    bool comSinal = true;
    bool moeda = false;                // Currency: four decimals
    bool dataHora = false;             // TDateTime: goes into a Variant as a date
    bool simples = false;              // Single
    // Ordinals (Integer, Char, Boolean, Enum): bounds; base type of a subrange.
    qint64 baixo = 0, alto = 0;
    const TypeInfo* base = nullptr;    // the type a subrange or an alias narrows
    QStringList nomesEnum;
    // Set: element type. Arrays: element type; static arrays: index type and bounds.
    const TypeInfo* elemento = nullptr;
    const TypeInfo* indice = nullptr;
    // Record
    std::vector<RecordField> campos;

    bool ordinal() const { return kind == TK::Integer || kind == TK::Char || kind == TK::Boolean || kind == TK::Enum; }
    bool inteiro() const { return kind == TK::Integer; }
    bool numerico() const { return kind == TK::Integer || kind == TK::Float; }
    bool texto() const { return kind == TK::String || kind == TK::Char; }
    // The unnarrowed type of an ordinal (the enumeration of a subrange of it).
    const TypeInfo* raiz() const { return base ? base->raiz() : this; }
    int campo(const QString& upper) const;   // index of a record field, -1 when absent
};

// The built-in types, shared by every program.
struct TiposBasicos {
    TiposBasicos();
    TiposBasicos(const TiposBasicos&) = delete;
    TypeInfo integer, int64, byte, word, shortint, smallint, cardinal;
    TypeInfo dbl, extended, single, currency, datetime;
    TypeInfo boolean, chr, string, variant, nil, voidT;
    TypeInfo setVazio;                  // the type of [] before it meets a set type
    TypeInfo arrayDeVariant;            // the open "array of const" of Format
};
const TiposBasicos& Basicos();

// The name of a type for messages ("Integer", "array of String", "TCliente").
QString NomeTipo(const TypeInfo* t);
// Two types that the language treats as the same (aliases, subranges of one root...).
bool MesmoTipo(const TypeInfo* a, const TypeInfo* b);
// The value a variable of the type starts with ('' , 0, False, Empty, empty set...).
Value ValorInicial(const TypeInfo* t);
// How many values one value of the type holds: 1, or the whole of a static array or
// record with everything nested in it (at most kLimiteArray + 1).
qint64 ValoresDoTipo(const TypeInfo* t);
// An integer value wrapped to the width of the integer type.
qint64 AjustarInteiro(qint64 v, const TypeInfo* t);

}   // namespace script
