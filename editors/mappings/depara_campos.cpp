/*
 * Splits, joins and marks the "||"-joined field lists of value mappings and pulls the computed
 * column names out of a computed-column text. Every function is a pure text step; the only shared
 * state is the reserved-name list, which is built once.
 */
#include "editors/mappings/depara_campos.h"

#include "common/text/general_routines.h"

const QStringList& ColunasReservadasDepara()
{
    static const QStringList nomes{kOvtSourceDisplay, kOvtSource,       kOvtQtde,          kOvtTargetDescricao,
                                   kOvtAutomatico,    kOvtTargetTable,  kOvtTargetTableId, kOvtDataChanged};
    return nomes;
}

QStringList SepararCamposDepara(const QString& lista)
{
    QStringList campos;
    // A blank list returns no names. Splitting an empty text would instead give one empty name.
    if (Aparar(lista).isEmpty())
        return campos;
    for (const QString& parte : lista.split(kSeparadorCamposDepara))
        campos << Aparar(parte);
    return campos;
}

QString JuntarCamposDepara(const QStringList& campos)
{
    QStringList aparados;
    for (const QString& c : campos)
        aparados << Aparar(c);
    return aparados.join(kSeparadorCamposDepara);
}

QString MarcadorDepara(const QString& camposComparados)
{
    return QStringLiteral("{<") + camposComparados + QStringLiteral(">}");
}

QStringList NomesCalculadosDepara(const QString& textoCalculado)
{
    QStringList nomes;
    // The bracketed texts are split at CR, and blank or whitespace-only names are dropped.
    for (const QString& nome : GetTextosEntreColchetes(textoCalculado).split(QLatin1Char('\r')))
        if (!Aparar(nome).isEmpty())
            nomes << Aparar(nome);
    return nomes;
}
