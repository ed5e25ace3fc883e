#pragma once
// The run frame's Timer1 (every second while a table runs): the table's elapsed time and
// the records per second, from the run's HoraInicioTabela and RegistrosProcessados.
// Plain functions over times of day, so that the figures are tested without waiting.
#include <QString>
#include <QTime>

struct FigurasExecucao {
    QString tempo;        // Label4: "Tempo: hh:nn:ss"
    QString velocidade;   // Label1: "Registros por Segundo: N"
};

// The elapsed time is taken between two times of day; a table that runs past midnight
// counts on from 00:00:00 instead of showing a negative time.
FigurasExecucao CalcularFigurasExecucao(const QTime& horaInicioTabela, const QTime& agora, int registrosProcessados);
