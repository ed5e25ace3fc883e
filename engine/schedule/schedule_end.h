#pragma once
// The end of a scheduled run: its schedule's row gets the state "S", the run's whole
// schedule log and the server's time. The log is bound as a parameter: a long log pasted
// into the statement would pass Firebird's statement size.
#include <QString>

class DbConnection;
class UiHooks;

// Through the SQL script runner on the run's own knowledge-base connection; a failure is
// reported by the runner itself.
void GravarFimAgendamento(DbConnection& baseConhecimento, UiHooks& ui, int agendamentoId, const QString& log);
