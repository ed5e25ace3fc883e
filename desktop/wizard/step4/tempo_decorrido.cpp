/*
 * Joins the run's start stamp, its end stamp and the elapsed time into three labelled lines, each
 * separated by a carriage return.
 */
#include "desktop/wizard/step4/tempo_decorrido.h"

QString TextoTempoDecorrido(const TempoConversaoTabela& tempo, const QDateTime& agora)
{
    return QStringLiteral("Data/Hora Inicio......: ") + DataHoraRelatorio(tempo.inicio) + QLatin1Char('\r')
           + QStringLiteral("Data/Hora Término.: ") + DataHoraRelatorio(tempo.termino) + QLatin1Char('\r')
           + QStringLiteral("Tempo Decorrido....: ") + TempoDecorrido(tempo.inicio, tempo.termino, agora);
}
