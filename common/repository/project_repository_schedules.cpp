/*
 * Two read-only queries on the schedule table, filtered by the server's CURRENT_DATE and
 * CURRENT_TIME and the 'N' flag: the first only counts, the second turns each row into a text line
 * for a timer.
 */
#include "common/repository/project_repository_schedules.h"

#include "common/repository/project_repository_query.h"

#include <QTime>

bool ExisteAgendamentoHoje(DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao, QStringLiteral("SELECT COUNT(1)\n"
                                                         "FROM VESK_AGENDAMENTO FA\n"
                                                         "WHERE FA.VESK_DATA_AGENDAMENTO = CURRENT_DATE\n"
                                                         "  AND FA.VESK_AGENDAMENTO_EXEC = 'N'"));
    // Any nonzero count is true; the hour is not part of this test.
    return ProximoRegistro(q) && q.value(0).toLongLong() > 0;
}

QStringList GetAgendamentosPendentes(DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao, QStringLiteral("SELECT FA.VESK_CONVERSAO_ID, FA.VESK_HORA_AGENDAMENTO, "
                                                         "FA.VESK_AGENDAMENTO_ID\n"
                                                         "FROM VESK_AGENDAMENTO FA\n"
                                                         "WHERE FA.VESK_DATA_AGENDAMENTO = CURRENT_DATE\n"
                                                         "  AND FA.VESK_HORA_AGENDAMENTO >= CURRENT_TIME\n"
                                                         "  AND FA.VESK_AGENDAMENTO_EXEC = 'N'"));
    QStringList linhas;
    // Each row becomes one line, e.g. project 7, hour 14:30 and schedule 55 give "7;14:30:00;55";
    // an hour that cannot convert to a time leaves the middle field empty.
    while (ProximoRegistro(q))
        linhas << QString::number(q.value(0).toLongLong()) + QLatin1Char(';') +
                      q.value(1).toTime().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(';') +
                      QString::number(q.value(2).toLongLong());
    return linhas;
}
