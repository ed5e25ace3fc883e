/*
 * Sets the run's status under a lock, and lets the run wait out a suspension before reporting a
 * stop request.
 */
#include "engine/run/run_status.h"

void ControleExecucao::setThreadStatusExec(TThreadStatusExec status)
{
    {
        std::lock_guard lock(mutex_);
        status_.store(status);
        parar_.store(status == TThreadStatusExec::tsTerminatedExec);
    }
    mudou_.notify_all();
}

bool ControleExecucao::pedidoParada()
{
    // Only a suspended run takes the lock. It sleeps until any other status is set, then reports
    // whether that status was a stop.
    if (status_.load() == TThreadStatusExec::tsSuspendedExec) {
        std::unique_lock lock(mutex_);
        mudou_.wait(lock, [this] { return status_.load() != TThreadStatusExec::tsSuspendedExec; });
    }
    return status_.load() == TThreadStatusExec::tsTerminatedExec;
}
