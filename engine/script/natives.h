#pragma once
// Routines written in C++ that scripts call. Each is declared to the compiler by its
// declaration text, exactly as a script would write the heading, so the declarations the
// users read in the editors' hints are the ones the compiler checks against.
#include "engine/script/runtime.h"

#include <vector>

namespace script {

struct DeclaracaoNativa {
    const char* declaracao;   // "function fStrZeroStr(_AText: String; _AQuant: Integer): String;"
    NativeFn fn;
};

// The functions that field code and user functions may call, by group.
void RegistrarFuncoesScript(std::vector<DeclaracaoNativa>& destino);    // the program's own and the nine standard
void RegistrarRotinasTexto(std::vector<DeclaracaoNativa>& destino);     // strings
void RegistrarRotinasNumero(std::vector<DeclaracaoNativa>& destino);    // numbers and conversions
void RegistrarRotinasData(std::vector<DeclaracaoNativa>& destino);      // dates and times
void RegistrarRotinasVariant(std::vector<DeclaracaoNativa>& destino);   // Variants

// Helpers for the natives.
inline const QString& ArgTexto(const Value* a, int k) { return a[k].s; }
[[noreturn]] void ErroConversaoTexto(const QString& texto, const char* oque);

}   // namespace script
