#pragma once
// The status of a conversion run as the thread manager steers it (suspend, resume, stop):
// 0 running, 1 suspended, 3 terminated (a stop request). The run tests it between
// records; while suspended it waits there until resumed or stopped. A long statement on
// the server is neither paused nor stopped until it returns. What the run writes to a
// window is in engine/run/run_frame_controls.h.
#include "common/runtime/thread_registry.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

enum class TThreadStatusExec { tsRunningExec = 0, tsSuspendedExec = 1, tsWaitingExec = 2, tsTerminatedExec = 3 };

class ControleExecucao : public ControleTrabalhador {
public:
    TThreadStatusExec ThreadStatusExec() const { return status_.load(); }
    void setThreadStatusExec(TThreadStatusExec status);

    void suspender() override { setThreadStatusExec(TThreadStatusExec::tsSuspendedExec); }
    void retomar() override { setThreadStatusExec(TThreadStatusExec::tsRunningExec); }
    void finalizar() override { setThreadStatusExec(TThreadStatusExec::tsTerminatedExec); }

    // Called by the run between records: waits while suspended; true when a stop was asked.
    bool pedidoParada();
    // The flag the script layer polls inside long field code.
    const std::atomic<bool>* sinalParada() const { return &parar_; }

private:
    std::atomic<TThreadStatusExec> status_{TThreadStatusExec::tsRunningExec};
    std::atomic<bool> parar_{false};
    std::mutex mutex_;
    std::condition_variable mudou_;
};
