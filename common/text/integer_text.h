#pragma once
// An integer's decimal text written into a caller's buffer, for formatters that assemble
// a whole text before one append (dates of every record of a conversion). The same text
// as AnexarInteiro; no allocation, no state.
#include <QtGlobal>

// Room a buffer keeps for one EscreverInteiro.
constexpr int kMaiorInteiroEscrito = 48;

// The integer's digits at destino, with zeros in front up to the width ("-" counts);
// returns the end of what was written. Inline: formatters call it for every number.
inline char16_t* EscreverInteiro(char16_t* destino, qlonglong valor, int largura = 0)
{
    char16_t digitos[20];
    int n = 0;
    const bool negativo = valor < 0;
    qulonglong resto = negativo ? 0ull - qulonglong(valor) : qulonglong(valor);
    do {
        digitos[n++] = char16_t(u'0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    char16_t* const inicio = destino;
    if (negativo)
        *destino++ = u'-';
    for (int i = n + (negativo ? 1 : 0); i < largura && destino - inicio < 24; ++i)
        *destino++ = u'0';
    while (n > 0)
        *destino++ = digitos[--n];
    return destino;
}
