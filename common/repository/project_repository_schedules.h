#pragma once
// Today's schedules, as both schedule timers (the desktop's and the service's) load them.
// "Today" and "now" are the knowledge-base server's CURRENT_DATE and CURRENT_TIME, the one
// clock that every workstation and the service share; the workstation's own clock is
// never used. Reads only: the schedule runner writes the states. A failing query raises
// ErroBaseConhecimento.
#include <QString>
#include <QStringList>

class DbConnection;

// True when a schedule of today is still pending ('N'), whatever its time.
bool ExisteAgendamentoHoje(DbConnection& conexao);

// One schedule line "project;hh:mm:ss;schedule" per schedule of today that is pending
// ('N') and whose time is not before the server's current time, in the order the server
// returns them. Empty when nothing is pending.
QStringList GetAgendamentosPendentes(DbConnection& conexao);
