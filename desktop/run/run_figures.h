#pragma once
// The run frame's Timer1 (every second while a table runs): the table's elapsed time and
// the records per second, from the run's HoraInicioTabela and RegistrosProcessados.
// Plain functions over times of day, so that the figures are tested without waiting.
#include <QString>
#include <QDateTime>
#include <QTime>

struct FigurasExecucao {
    QString tempo;        // Label4: "Tempo: hh:nn:ss"
    QString velocidade;   // Label1: "Registros por Segundo: N"
};

// A finished run's figures, kept on the frame after its end: its whole time, the records
// it processed over all its tables and their rate.
struct FigurasFinais {
    QString tempo;        // Label4: "Tempo: hh:nn:ss"
    QString registros;    // Label1: "Registros: N - Registros por Segundo: N"
    QString linhaLog;     // the run log's closing line
    QString status;       // the main window's status line
};
// fim: when the run ended; milissegundos: how long it ran; comRegistros: the run counts
// records (a conversion); an export or a bulk insert shows its time only.
FigurasFinais CalcularFigurasFinais(const QDateTime& fim, qint64 milissegundos, qint64 registros, bool comRegistros,
                                    int threadId);

// The elapsed time is taken between two times of day; a table that runs past midnight
// counts on from 00:00:00 instead of showing a negative time.
FigurasExecucao CalcularFigurasExecucao(const QTime& horaInicioTabela, const QTime& agora, int registrosProcessados);
