#pragma once
// The two logs of a conversion run: the run log (the frame's memo, when given) and the
// schedule log, gathered when the run carries out a schedule and stored in the
// schedule's row at the end. Schedule-log lines end with a lone carriage return.
//
// Lines keep the order of the records even when a record's outcome comes after the next
// records were made (statements sent without waiting): marcar() notes, after a record
// whose outcome is awaited, the place of that outcome; until it comes, later lines are
// held. liberarMarca() writes the held lines up to the oldest mark and drops the mark;
// the outcome's own lines are then written at once (SaidaDireta), before those held after
// the mark. Everything the run's pieces log goes through here (memo() for those that take
// a memo), on the run's thread.
#include "common/ui/memo_log.h"

#include <QString>
#include <deque>

class LogsConversao {
public:
    LogsConversao(MemoLog* memLogs, int agendamentoId) : memo_(*this), memLogs_(memLogs), agendamentoId_(agendamentoId) {}
    LogsConversao(const LogsConversao&) = delete;
    LogsConversao& operator=(const LogsConversao&) = delete;

    // Both logs.
    void logar(const QString& linha)
    {
        execucao(linha);
        agendamento(linha);
    }
    // Run log only.
    void execucao(const QString& linha)
    {
        if (retendo())
            retidas_.push_back({Destino::Execucao, linha});
        else if (memLogs_)
            memLogs_->adicionar(linha);
    }
    // Schedule log only (when the run carries out a schedule).
    void agendamento(const QString& linha)
    {
        if (agendamentoId_ == 0)
            return;
        if (retendo())
            retidas_.push_back({Destino::Agendamento, linha});
        else
            textoAgendamento_ += linha + QLatin1Char('\r');
    }
    // A text added as it is (already ended by its own carriage returns).
    void acrescentarAgendamento(const QString& texto)
    {
        if (agendamentoId_ == 0)
            return;
        if (retendo())
            retidas_.push_back({Destino::Acrescimo, texto});
        else
            textoAgendamento_ += texto;
    }

    // The place of an awaited outcome.
    void marcar()
    {
        retidas_.push_back({Destino::Marca, QString()});
        ++marcas_;
    }
    // The oldest awaited outcome has come: the lines held before its mark are written.
    void liberarMarca();
    // The run ends before the outcomes it awaited: what was held after them never happened.
    void descartarRetidas()
    {
        retidas_.clear();
        marcas_ = 0;
    }
    // While it lives, lines are written at once (an outcome's lines, at its mark's place);
    // when the last mark is gone, what was held after it follows.
    class SaidaDireta {
    public:
        explicit SaidaDireta(LogsConversao& logs) : logs_(logs), antes_(logs.direta_) { logs_.direta_ = true; }
        ~SaidaDireta();
        SaidaDireta(const SaidaDireta&) = delete;
        SaidaDireta& operator=(const SaidaDireta&) = delete;

    private:
        LogsConversao& logs_;
        bool antes_;
    };

    // A memo whose lines go to the run log through here.
    MemoLog* memo() { return &memo_; }
    MemoLog* memLogs() const { return memLogs_; }
    int agendamentoId() const { return agendamentoId_; }
    const QString& textoAgendamento() const { return textoAgendamento_; }

private:
    enum class Destino { Execucao, Agendamento, Acrescimo, Marca };
    struct Retida {
        Destino destino;
        QString texto;
    };
    class Memo : public MemoLog {
    public:
        explicit Memo(LogsConversao& logs) : logs_(logs) {}
        void adicionar(const QString& linha) override { logs_.execucao(linha); }

    private:
        LogsConversao& logs_;
    };

    bool retendo() const { return marcas_ > 0 && !direta_; }
    void escrever(const Retida& r);

    Memo memo_;
    MemoLog* memLogs_;
    int agendamentoId_;
    QString textoAgendamento_;
    std::deque<Retida> retidas_;
    int marcas_ = 0;
    bool direta_ = false;
};

inline void LogsConversao::escrever(const Retida& r)
{
    switch (r.destino) {
    case Destino::Execucao:
        if (memLogs_)
            memLogs_->adicionar(r.texto);
        break;
    case Destino::Agendamento:
        textoAgendamento_ += r.texto + QLatin1Char('\r');
        break;
    case Destino::Acrescimo:
        textoAgendamento_ += r.texto;
        break;
    case Destino::Marca:
        break;
    }
}

inline void LogsConversao::liberarMarca()
{
    while (!retidas_.empty()) {
        Retida r = std::move(retidas_.front());
        retidas_.pop_front();
        if (r.destino == Destino::Marca) {
            --marcas_;
            return;
        }
        escrever(r);
    }
}

inline LogsConversao::SaidaDireta::~SaidaDireta()
{
    logs_.direta_ = antes_;
    if (logs_.marcas_ > 0 || logs_.direta_)
        return;
    while (!logs_.retidas_.empty()) {
        logs_.escrever(logs_.retidas_.front());
        logs_.retidas_.pop_front();
    }
}
