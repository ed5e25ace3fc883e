#include "common/repository/project_repository_reminder.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_query.h"

#include <QSqlError>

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
    QSqlDatabase db = conexao.database();
    if (!db.transaction())
        throw ErroBaseConhecimento(db.lastError().text());
    try {
        ExecutarNaBase(conexao,
                       QStringLiteral("UPDATE VESK_CONVERSAO FC SET FC.VESK_CONVERSAO_LEMBRETE = ?\n"
                                      "WHERE FC.VESK_CONVERSAO_ID = ?"),
                       {rtf, conversaoId});
        if (!db.commit())
            throw ErroBaseConhecimento(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
}
