/*
 * Two single-row look-ups on the caller's connection, both run through ExecutarNaBase and read
 * with ProximoRegistro, so a failed statement or fetch raises instead of giving a default.
 */
#include "common/repository/project_repository_project.h"

#include "common/repository/project_repository_query.h"

QString GetDadosConversao(int AConversaoId, int AItem, DbConnection& conexao)
{
    // Only item 1 has a source; any other item returns before a query is built.
    if (AItem != 1)
        return {};
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FC.VESK_CONVERSAO\n"
                                                "FROM VESK_CONVERSAO FC\n"
                                                "WHERE FC.VESK_CONVERSAO_ID = ?"),
                                 {AConversaoId});
    return ProximoRegistro(q) ? q.value(0).toString().trimmed() : QString();
}

bool ExisteVariavelForm(int AConversaoId, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT COUNT(1) AS EXISTVAR\n"
                                                "FROM VESK_VARIAVEIS_FORM VF\n"
                                                "JOIN VESK_VARIAVEIS V ON V.VESK_VARIAVEIS_ID = VF.VESK_VARIAVEIS_ID\n"
                                                "WHERE ((V.VESK_CONVERSAO_ID = ?) OR (V.VESK_CONVERSAO_ID IS NULL))"),
                                 {AConversaoId});
    // COUNT always yields one row; an entry whose variable has a null project id counts for every
    // project.
    return ProximoRegistro(q) && q.value(0).toLongLong() > 0;
}
