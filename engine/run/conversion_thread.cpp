/*
 * Runs one conversion, bulk insert or export in a detached std::thread, and keeps a process-wide
 * weak pointer to the last run, guarded by its own mutex. criar is the only way to build a run, so
 * a run is always owned by a shared_ptr. iniciar starts the thread holding a strong reference to
 * the run. Execute registers the run, dispatches on TipoExecucao and always marks its tables
 * terminated. marcarFim then sets the end flag under mutex_ and wakes whoever waits in
 * aguardarTermino.
 */
#include "engine/run/conversion_thread.h"

#include "common/errors/ostravelt_error.h"
#include "common/connection/db_connection.h"
#include "common/runtime/thread_priority.h"
#include "common/runtime/thread_registry.h"
#include "common/ui/uihooks.h"
#include "engine/bulk/bulk_insert.h"
#include "engine/export/export_run.h"
#include "engine/run/table_conversion.h"

#include <QDateTime>
#include <thread>

namespace {

// Guards ultimaThread; taken by the two accessors and by Execute when it clears its own entry.
std::mutex mutexUltima;
// Weak, so the global never keeps a finished run alive; lock() yields null once nobody holds the
// run.
std::weak_ptr<TExecutarScript> ultimaThread;

int numeroAgendamento(const QString& texto)
{
    bool ok = false;
    // An id that is blank or not a number gives 0.
    const int id = texto.trimmed().toInt(&ok);
    return ok ? id : 0;
}

}  // namespace

std::shared_ptr<TExecutarScript> ThreadExecutarScript()
{
    std::lock_guard lock(mutexUltima);
    return ultimaThread.lock();
}

void setThreadExecutarScript(const std::shared_ptr<TExecutarScript>& thread)
{
    std::lock_guard lock(mutexUltima);
    ultimaThread = thread;
}

std::shared_ptr<TExecutarScript> TExecutarScript::criar(CamposExecutarScript campos, RegistroThreads& registro,
                                                         UiHooks& ui)
{
    // Uses new rather than make_shared because the constructor is private; owning the run through
    // a shared_ptr is what lets shared_from_this work in iniciar.
    return std::shared_ptr<TExecutarScript>(new TExecutarScript(std::move(campos), registro, ui));
}

TExecutarScript::TExecutarScript(CamposExecutarScript campos, RegistroThreads& registro, UiHooks& ui)
    : campos_(std::move(campos)), registro_(registro), ui_(ui), numero_(registro.novoNumeroExecucao())
{
}

TExecutarScript::~TExecutarScript() = default;

void TExecutarScript::iniciar()
{
    // The lambda's copy of self keeps the object alive until the thread ends, even after every
    // caller has dropped it; detach leaves the thread running on its own.
    std::thread([self = shared_from_this()] {
        try {
            self->Execute();
        } catch (const std::exception& e) {
            // Execute closes its own rows; nothing may leave the thread.
            RegistrarErroDescartado("TExecutarScript", e);
        } catch (...) {
            RegistrarErroDescartado("TExecutarScript");
        }
        // Called after both catches, so the end flag is set however Execute ended and waiters are
        // always released.
        self->marcarFim();
    }).detach();
}

bool TExecutarScript::aguardarTermino(int milissegundos)
{
    // Blocking here could wait for ever on a run that is waiting for this thread's answer, so the
    // current state is returned instead.
    if (ui_.respondeNestaThread()) {
        qWarning("TExecutarScript::aguardarTermino: not waiting on the thread that answers the run's questions");
        return terminou();
    }
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups; at timeout the result is fim_ as it stands at that
    // moment.
    return terminou_.wait_for(lock, std::chrono::milliseconds(milissegundos), [this] { return fim_; });
}

bool TExecutarScript::terminou() const
{
    std::lock_guard lock(mutex_);
    return fim_;
}

void TExecutarScript::Execute()
{
    AplicarPrioridadeThreadAtual(campos_.prioridade);

    // The run's own knowledge-base connection, opened in this thread; the registry's
    // times come from that server's clock.
    std::unique_ptr<DbConnection> vesk;
    if (campos_.CustomConectVesk) {
        try {
            // A clone that fails leaves vesk null, and HoraDoServidorOuLocal below then receives
            // null.
            vesk = ClonarConexao(*campos_.CustomConectVesk, 12);
        } catch (const std::exception&) {
            vesk.reset();   // the run reports it when it needs the knowledge base
        }
    }
    const FonteHora hora = HoraDoServidorOuLocal(vesk.get());

    // Registered as running before any work, under the number taken at construction.
    registro_.SetThreads(numero_, weak_from_this(), kDescricaoThreadConversao, kStatusRunning, kClasseThreadConversao,
                         hora, GetNomePrioridadeThread(campos_.prioridade));
    try {
        ParametrosConverterTabelas p;
        // Copies only the OpcoesConversao part of the fields into the parameters, since both
        // structs share that base.
        static_cast<OpcoesConversao&>(p) = campos_;
        p.tabelas = campos_.TabelasSelecionadas;
        p.threadId = numero_;
        p.thread = this;
        p.agendamentoId = numeroAgendamento(campos_.Agendamento_id);
        // A custom (dbExpress or ADO) copy wins over the ZeosLib copy of the same side.
        p.conexaoOrigem = campos_.CustomConectOrg ? campos_.CustomConectOrg : campos_.ZConnectOrig;
        p.conexaoDestino = campos_.CustomConectDest ? campos_.CustomConectDest : campos_.ZConnectDest;
        p.conexaoVesk = campos_.CustomConectVesk;
        p.veskAberta = vesk.get();
        // Any other TipoExecucao does no work; the outcome check below then reports the run
        // finished or stopped.
        if (campos_.TipoExecucao == 1) {
            ConverterTabelas(p, {registro_, ui_});
        } else if (campos_.TipoExecucao == 2 || campos_.TipoExecucao == 3) {
            ParametrosExecucaoArquivos a;
            static_cast<ParametrosConverterTabelas&>(a) = p;
            a.TipoBaseDestino = campos_.TipoBaseDestino;
            a.CaminhoArqDest = campos_.CaminhoArqDest;
            a.DelimitadorDest = campos_.DelimitadorDest;
            a.ExportFieldsDest = campos_.ExportFieldsDest;
            if (campos_.TipoExecucao == 2)
                ExecutarBulkInsert(a, {registro_, ui_});
            else
                ExecutarExportacao(a, {registro_, ui_});
        }
    } catch (const std::exception& e) {
        // The run logged what it could in its own logs; the clean-up below runs in every case.
        RegistrarErroDescartado("TExecutarScript::Execute", e);
    } catch (...) {
        RegistrarErroDescartado("TExecutarScript::Execute");
    }

    // A run that told nothing of its end (a kind of run that does nothing): stopped when a
    // stop was asked, finished otherwise.
    if (const std::shared_ptr<ProgressoConversao>& progresso = campos_.controles.progresso; progresso && !progresso->desfecho())
        progresso->setDesfecho({ThreadStatusExec() == TThreadStatusExec::tsTerminatedExec ? FimExecucao::ParadaPeloUsuario
                                                                                            : FimExecucao::Finalizada});

    // Reached on every path, because the catches above swallow every exception.
    registro_.SetThreads(numero_, HandleTrabalhador(), QString(), kStatusTerminated, QString(), hora, QString());
    registro_.SetFinTabelasThreads(numero_, kStatusTerminated, hora);
    // Closed only after the last registry updates, which were given the time source built on it.
    vesk.reset();
    // Scheduled runs leave the global alone. An interactive run clears it only when it still names
    // this run, compared under the lock so that a newer run stored meanwhile is kept.
    if (campos_.Agendamento_id.trimmed().isEmpty()) {
        std::lock_guard lock(mutexUltima);
        if (ultimaThread.lock().get() == this)
            ultimaThread.reset();
    }
}

void TExecutarScript::marcarFim()
{
    {
        std::lock_guard lock(mutex_);
        fim_ = true;
    }
    // Notified after the lock is released, so woken waiters do not block at once on mutex_.
    terminou_.notify_all();
}
