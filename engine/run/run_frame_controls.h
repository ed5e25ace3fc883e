#pragma once
// Everything a conversion run writes to outside itself: the header a window author reads
// before binding a window to a run (the run frame of step 6, the schedules' log).
//
//   control       what the run does with it                                   when
//   MemLogs       appends lines (MemoLog::adicionar)                          from start to end
//   Label1        setVisible(ProgressBar), setVisible(false)                  run start, run end
//   Label4        setVisible(ProgressBar), setVisible(false)                  run start, run end
//   GaugeExecCv   setVisible(ProgressBar) / setVisible(false)                 run start, run end
//                 setMaxValue(total), setProgress(1)                          each table's start
//                 setTexto("Processando Registro : ..."), AddProgress(1)      each record
//   Timer1        setEnabled(ProgressBar)                                     each table's start
//                 setEnabled(false)                                           each table's end, run end
//   progresso     RegistrosProcessados: 0, then +1                            each table's start, each record
//                 HoraInicioTabela: the time of day                           each table's start
//                 setDesfecho(how it ended, committed records, errors)       run end
//
// Threads: every call above comes from the run's own worker thread (the caller's thread
// for the preview of the first records), never from the GUI thread. An implementation
// that paints a widget posts the change to the GUI thread (queued) and never waits for
// it. `progresso` is the one thing read back: the frame's timer reads its two values on
// the GUI thread while the run writes them, and the frame reads the run's end once the
// run has ended.
//
// Lifetime: the run holds each control by shared ownership until it has ended, so a
// window may close while a run still writes. The window's adapters must then stay
// harmless: they reach their widget through a guard (QPointer) on the GUI thread and
// drop what arrives after it is gone. A scheduled run of the service has no controls.
//
// Not here: the run's questions and messages go through UiHooks (common/ui/uihooks.h),
// which the desktop answers on the GUI thread while the run waits; so the GUI thread
// never waits for a run (TExecutarScript::terminou on the window's timer tells when it
// has ended). Stop, suspend and resume: ControleExecucao (engine/run/run_status.h).
#include "common/ui/desktop_services.h"
#include "common/ui/memo_log.h"

#include <QTime>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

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

// How a run ended, and what it left in the target: the records whose statements
// succeeded and were committed, and the errors it logged. Told once, at its end.
enum class FimExecucao { Finalizada, ParadaPeloUsuario, ParadaPorErros, ConexaoPerdida, Falha };
struct DesfechoExecucao {
    FimExecucao fim = FimExecucao::Finalizada;
    qint64 gravados = 0;
    qint64 erros = 0;
};

// RegistrosProcessados and HoraInicioTabela: written by whichever run is converting and
// read by the run frame's timer; with several runs at once the display follows the last
// writer. The run's end (desfecho) is written once, before the run ends.
class ProgressoConversao {
public:
    void setDesfecho(const DesfechoExecucao& desfecho)
    {
        std::lock_guard lock(mutex_);
        desfecho_ = desfecho;
    }
    std::optional<DesfechoExecucao> desfecho() const
    {
        std::lock_guard lock(mutex_);
        return desfecho_;
    }

    void setRegistrosProcessados(int valor) { registros_.store(valor); }
    void incrementarRegistrosProcessados()
    {
        registros_.fetch_add(1);
        registrosExecucao_.fetch_add(1);
    }
    int RegistrosProcessados() const { return registros_.load(); }
    // Every record processed since the run started, over all its tables (never reset).
    qint64 RegistrosExecucao() const { return registrosExecucao_.load(); }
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
    std::atomic<qint64> registrosExecucao_{0};
    mutable std::mutex mutex_;
    QTime hora_;
    std::optional<DesfechoExecucao> desfecho_;
};

// Every member may be empty: that control is not given.
struct ControlesExecucao {
    std::shared_ptr<MemoLog> MemLogs;
    std::shared_ptr<ControleVisivel> Label1;   // "Registros por Segundo:"
    std::shared_ptr<ControleVisivel> Label4;   // "Tempo: "
    std::shared_ptr<TGauge> GaugeExecCv;
    std::shared_ptr<ControleTimer> Timer1;
    std::shared_ptr<ProgressoConversao> progresso;
};
