#pragma once
// The three-line message step 4 shows of the current link's last run (the stamps are read
// by the elapsed-time report's routines of the core, engine/report/elapsed_time_report.h).
#include "engine/report/elapsed_time_report.h"

#include <QDateTime>
#include <QString>

// "Data/Hora Inicio......: dd/mm/yyyy hh:mm:ss", "Data/Hora Término.: ..." and
// "Tempo Decorrido....: hh:mm:ss" (the end minus the start; whole hours beyond a day
// are kept, not wrapped), one a line. A run still going shows an empty end and the
// time elapsed until `agora`.
QString TextoTempoDecorrido(const TempoConversaoTabela& tempo, const QDateTime& agora);
