/*
 * Marks the end of a scheduled run with one UPDATE through the SQL script runner, with the same
 * knowledge-base connection set as the script environment's knowledge base.
 */
#include "engine/schedule/schedule_end.h"

#include "common/connection/db_connection.h"
#include "dbaccess/script/script_runner.h"

void GravarFimAgendamento(DbConnection& baseConhecimento, UiHooks& ui, int agendamentoId, const QString& log)
{
    AmbienteScriptSQL a(ui);
    a.SQLConectionBaseOstravelt = &baseConhecimento;
    // The log binds as ftMemo and the id as ftInteger, in the order of the two placeholders.
    ExecutarScriptSQL(a,
                      QStringLiteral("UPDATE VESK_AGENDAMENTO AG SET AG.VESK_AGENDAMENTO_EXEC = 'S', "
                                     "AG.VESK_LOG_EXECUCAO = ?, AG.VESK_DTHR_TEXECUCAO = 'NOW' "
                                     "WHERE AG.VESK_AGENDAMENTO_ID = ?"),
                      &baseConhecimento, {QStringLiteral("ftMemo"), QStringLiteral("ftInteger")}, {log, agendamentoId},
                      false, false, nullptr, QString(), nullptr, false, true);
}
