/*
 * Rules for value-mapping keys: the blank test, the form shown with "-", and the bookkeeping that
 * ties each old key of a file to the one current key that runs together into it. A second,
 * different current key marks the old key ambiguous, and an ambiguous key stays so.
 */
#include "engine/record/value_mapping_keys.h"

#include "common/text/general_routines.h"

// The separator is a control character, so trimming the whole key trims each of its values.
bool ChaveDeparaEmBranco(const QString& chave) { return Aparar(chave).isEmpty(); }

QString ChaveDeparaExibida(const QString& chave)
{
    return QString(chave).replace(kSeparadorChaveDepara, QLatin1Char('-'));
}

bool ChavesAntigasDepara::antiga(const QString& chave) { return !chave.contains(kSeparadorChaveDepara); }

QString ChavesAntigasDepara::juntar(const QString& chaveAtual)
{
    return QString(chaveAtual).remove(kSeparadorChaveDepara);
}

void ChavesAntigasDepara::incluirAntiga(const QString& chaveAntiga)
{
    if (antiga(chaveAntiga) && !antigas_.contains(chaveAntiga))
        antigas_.insert(chaveAntiga, Destino{});
}

void ChavesAntigasDepara::considerar(const QString& chaveAtual)
{
    if (antiga(chaveAtual))
        return;
    const auto it = antigas_.find(juntar(chaveAtual));
    if (it == antigas_.end() || it->ambigua)
        return;
    // Example: old key "123"; (1, 23) is recorded first, and (12, 3) then makes it ambiguous,
    // while (1, 23) given again changes nothing.
    if (it->chaveAtual.isNull())
        it->chaveAtual = chaveAtual;
    else if (it->chaveAtual != chaveAtual)
        it->ambigua = true;
}

ChavesAntigasDepara::Situacao ChavesAntigasDepara::situacao(const QString& chaveAntiga, QString* chaveAtual) const
{
    const auto it = antigas_.constFind(chaveAntiga);
    // A listed old key that no current key has reached yet reads as Nenhuma, not as a missing key.
    if (it == antigas_.constEnd() || it->chaveAtual.isNull())
        return Situacao::Nenhuma;
    if (it->ambigua)
        return Situacao::Ambigua;
    if (chaveAtual)
        *chaveAtual = it->chaveAtual;
    return Situacao::Unica;
}
