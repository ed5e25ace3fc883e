#pragma once
// Where the record pipeline writes its lines: the run log (the frame's memo; none in a
// scheduled run) and the schedule log (only when the run carries out a schedule). The
// table run owns both logs; the pipeline only appends, verbatim, through this small sink.
#include "common/ui/memo_log.h"

#include <QString>
#include <functional>

struct LogsRegistro {
    MemoLog* execucao = nullptr;
    // Appends one line to the schedule log (the sink adds the line's carriage return);
    // empty when the run carries out no schedule.
    std::function<void(const QString&)> agendamento;

    void logExecucao(const QString& linha) const
    {
        if (execucao)
            execucao->adicionar(linha);
    }
    void logAgendamento(const QString& linha) const
    {
        if (agendamento)
            agendamento(linha);
    }
    void logar(const QString& linha) const
    {
        logExecucao(linha);
        logAgendamento(linha);
    }
};
