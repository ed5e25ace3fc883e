#pragma once
// The largest text and array a script may make. A script that asks for more ends with a
// ScriptLimite naming the limit, before the memory is taken: field code runs once per
// record inside the desktop program and the service, and must not take the process down.
#include "engine/script/script_error.h"

#include <QtGlobal>
#include <limits>

namespace script {

inline constexpr qint64 kLimiteTexto = 64 * 1024 * 1024;   // characters of one text
inline constexpr qint64 kLimiteArray = 4 * 1024 * 1024;    // values of one array (its nested arrays and records counted whole)

[[noreturn]] void ErroTextoGrandeDemais(qint64 caracteres);
[[noreturn]] void ErroArrayGrandeDemais(qint64 elementos);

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

// How many characters `vezes` copies of a text of `tamanho` characters make, the largest
// number where that would overflow.
inline qint64 TamanhoRepetido(qint64 tamanho, qint64 vezes)
{
    if (tamanho <= 0 || vezes <= 0)
        return 0;
    return vezes > std::numeric_limits<qint64>::max() / tamanho ? std::numeric_limits<qint64>::max() : tamanho * vezes;
}

}   // namespace script
