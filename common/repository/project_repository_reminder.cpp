/*
 * Reads and writes the project's reminder column on the caller's connection; the write runs inside
 * a TransacaoBase, so an exception from the update leaves the open transaction to be rolled back.
 */
#include "common/repository/project_repository_reminder.h"

#include "common/repository/project_repository_query.h"


QString LerLembreteConversao(int conversaoId, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FC.VESK_CONVERSAO_LEMBRETE\n"
                                                "FROM VESK_CONVERSAO FC\n"
                                                "WHERE FC.VESK_CONVERSAO_ID = ?"),
                                 {conversaoId});
    return ProximoRegistro(q) ? q.value(0).toString() : QString();
}

void GravarLembreteConversao(int conversaoId, const QString& rtf, DbConnection& conexao)
{
    TransacaoBase transacao(conexao);
    ExecutarNaBase(conexao,
                   QStringLiteral("UPDATE VESK_CONVERSAO FC SET FC.VESK_CONVERSAO_LEMBRETE = ?\n"
                                  "WHERE FC.VESK_CONVERSAO_ID = ?"),
                   {rtf, conversaoId});
    // Without this commit the destructor would roll the update back; an id that matches no row
    // still commits, changing nothing.
    transacao.commit();
}
