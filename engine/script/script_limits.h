#pragma once
// The largest text and array a script may make, and the memory that all the texts and
// arrays alive in one running script may hold together. A script that asks for more ends
// with a ScriptLimite naming the limit, before the memory is taken: field code runs once
// per record inside the desktop program and the service, and must not take the process down.
#include "engine/script/script_error.h"
#include "engine/script/script_value.h"

#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace script {

inline constexpr qint64 kLimiteTexto = 64 * 1024 * 1024;   // characters of one text
inline constexpr qint64 kLimiteArray = 4 * 1024 * 1024;    // values of one array (its nested arrays and records counted whole)
inline constexpr qint64 kLimiteMemoria = 512LL * 1024 * 1024;   // bytes of the texts and arrays alive in one run

[[noreturn]] void ErroTextoGrandeDemais(qint64 caracteres);
[[noreturn]] void ErroArrayGrandeDemais(qint64 elementos);
[[noreturn]] void ErroMemoriaEsgotada(qint64 limiteBytes);

inline void VerificarTamanhoTexto(qint64 caracteres)
{
    if (caracteres > kLimiteTexto)
        ErroTextoGrandeDemais(caracteres);
}

inline void VerificarTamanhoArray(qint64 elementos)
{
    if (elementos > kLimiteArray)
        ErroArrayGrandeDemais(elementos);
}

// The memory a text of that many characters, or an array of that many values, takes
// (with the allocator's own share).
inline qint64 BytesTexto(qint64 caracteres)
{
    return 32 + 2 * std::max<qint64>(0, caracteres);
}
inline qint64 BytesArray(qint64 valores)
{
    return 96 + qint64(sizeof(Value)) * std::max<qint64>(0, valores);
}

// How many characters `vezes` copies of a text of `tamanho` characters make, the largest
// number where that would overflow.
inline qint64 TamanhoRepetido(qint64 tamanho, qint64 vezes)
{
    if (tamanho <= 0 || vezes <= 0)
        return 0;
    return vezes > std::numeric_limits<qint64>::max() / tamanho ? std::numeric_limits<qint64>::max() : tamanho * vezes;
}

}   // namespace script
