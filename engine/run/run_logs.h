#pragma once
// The two logs of a conversion run: the run log (the frame's memo, when given) and the
// schedule log, gathered when the run carries out a schedule and stored in the
// schedule's row at the end. Schedule-log lines end with a lone carriage return.
#include "common/ui/memo_log.h"

#include <QString>

class LogsConversao {
public:
    LogsConversao(MemoLog* memLogs, int agendamentoId) : memLogs_(memLogs), agendamentoId_(agendamentoId) {}

    // Both logs.
    void logar(const QString& linha)
    {
        execucao(linha);
        agendamento(linha);
    }
    // Run log only.
    void execucao(const QString& linha)
    {
        if (memLogs_)
            memLogs_->adicionar(linha);
    }
    // Schedule log only (when the run carries out a schedule).
    void agendamento(const QString& linha)
    {
        if (agendamentoId_ != 0)
            textoAgendamento_ += linha + QLatin1Char('\r');
    }
    // A text added as it is (already ended by its own carriage returns).
    void acrescentarAgendamento(const QString& texto)
    {
        if (agendamentoId_ != 0)
            textoAgendamento_ += texto;
    }

    MemoLog* memLogs() const { return memLogs_; }
    int agendamentoId() const { return agendamentoId_; }
    const QString& textoAgendamento() const { return textoAgendamento_; }

private:
    MemoLog* memLogs_;
    int agendamentoId_;
    QString textoAgendamento_;
};
