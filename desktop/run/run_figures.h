#pragma once
// The run frame's Timer1 (every second while a table runs): the table's elapsed time and
// the records per second, from the run's HoraInicioTabela and RegistrosProcessados.
// Plain functions over times of day, so that the figures are tested without waiting.
#include "engine/run/run_frame_controls.h"

#include <QString>
#include <QDateTime>
#include <QTime>
#include <optional>

struct FigurasExecucao {
    QString tempo;        // Label4: "Tempo: hh:nn:ss"
    QString velocidade;   // Label1: "Registros por Segundo: N"
};

// An ended run's figures, kept on the frame after its end: how it ended (finished,
// stopped by the user, stopped by its errors, the target lost, a failure), its whole
// time, the records it left in the target, its errors, and the rate of the records it
// processed over all its tables.
struct FigurasFinais {
    QString tempo;        // Label4: "Tempo: hh:nn:ss"
    QString registros;    // Label1: how it ended, then its records, errors and rate
    QString linhaLog;     // the run log's closing line
    QString status;       // the main window's status line
};
// fim: when the run ended; milissegundos: how long it ran; registros: the records it
// processed (a bulk insert or an export: those it left); comRegistros: the run counts
// records (a conversion, a bulk insert, an export); a preview shows how it ended and its
// time only. desfecho: what the run told of its end; none: it finished, and every record
// processed was written.
FigurasFinais CalcularFigurasFinais(const QDateTime& fim, qint64 milissegundos, qint64 registros, bool comRegistros,
                                    int threadId, const std::optional<DesfechoExecucao>& desfecho = std::nullopt);

// The elapsed time is taken between two times of day; a table that runs past midnight
// counts on from 00:00:00 instead of showing a negative time.
FigurasExecucao CalcularFigurasExecucao(const QTime& horaInicioTabela, const QTime& agora, int registrosProcessados);
