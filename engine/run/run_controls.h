#pragma once
// The controls of the run frame that a conversion run writes to while it works: the run
// log, the two labels, the progress gauge, the timer and the two counters the timer
// reads. The desktop binds them to its widgets (queued to the GUI thread); a scheduled
// run has none of them. The run never touches a widget itself.
#include "common/ui/desktop_services.h"
#include "common/ui/memo_log.h"

#include <QTime>
#include <atomic>
#include <mutex>

// A label or similar control of which the run only switches the visibility.
class ControleVisivel {
public:
    virtual ~ControleVisivel() = default;
    virtual void setVisible(bool visivel) = 0;
};

// The run frame's timer (elapsed time and records per second).
class ControleTimer {
public:
    virtual ~ControleTimer() = default;
    virtual void setEnabled(bool ativo) = 0;
};

// RegistrosProcessados and HoraInicioTabela: written by whichever run is converting and
// read by the run frame's timer; with several runs at once the display follows the last
// writer.
class ProgressoConversao {
public:
    void setRegistrosProcessados(int valor) { registros_.store(valor); }
    void incrementarRegistrosProcessados() { registros_.fetch_add(1); }
    int RegistrosProcessados() const { return registros_.load(); }
    void setHoraInicioTabela(const QTime& hora)
    {
        std::lock_guard lock(mutex_);
        hora_ = hora;
    }
    QTime HoraInicioTabela() const
    {
        std::lock_guard lock(mutex_);
        return hora_;
    }

private:
    std::atomic<int> registros_{0};
    mutable std::mutex mutex_;
    QTime hora_;
};

// Every pointer may be null: that control is not given.
struct ControlesExecucao {
    MemoLog* MemLogs = nullptr;
    ControleVisivel* Label1 = nullptr;   // "Registros por Segundo:"
    ControleVisivel* Label4 = nullptr;   // "Tempo: "
    TGauge* GaugeExecCv = nullptr;
    ControleTimer* Timer1 = nullptr;
    ProgressoConversao* progresso = nullptr;
};
