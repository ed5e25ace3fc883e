/*
 * Joins the project's active ignored-error messages into one text, in id order, with a single
 * bound query.
 */
#include "common/repository/project_repository_ignored_errors.h"

#include "common/repository/project_repository_query.h"

QString GetExcecoesIgnoradas(int AConversaoId, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FE.VESK_EXCEPTION_IGNORE_MESSAGE\n"
                                                "FROM VESK_EXCEPTION_IGNORE FE\n"
                                                "WHERE FE.VESK_CONVERSAO_ID = ?\n"
                                                "  AND FE.VESK_EXCEPTION_IGNORE_ACTIVE = 'S'\n"
                                                "ORDER BY FE.VESK_EXCEPTION_IGNORE_ID"),
                                 {AConversaoId});
    QString texto;
    // Each message is trimmed and followed by CR LF, so two entries A and B give "A\r\nB\r\n" and
    // no entries give an empty string.
    while (ProximoRegistro(q))
        texto += q.value(0).toString().trimmed() + QStringLiteral("\r\n");
    return texto;
}
