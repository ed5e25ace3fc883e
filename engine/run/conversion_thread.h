#pragma once
// TExecutarScript: one run of a project in a worker thread of its own. The creator fills
// the fields (every input by value: options, table list, kinds, CSV target, copies of
// the connections' settings) and starts it; the thread registers itself, runs the kind
// of run TipoExecucao asks for, and on the way out, whatever happened, marks itself and
// its tables "Terminated" and closes every connection it opened. The object lives until
// its thread has ended and nobody holds it any more.
//
// The run never touches the data module's connections nor a widget: the frame's
// controls are reached through ControlesExecucao (engine/run/run_frame_controls.h), which
// the desktop binds to its widgets and the run holds until it ends.
//
// The GUI thread never waits for a run: a run may be waiting there for the answer to a
// question (UiHooks). A window polls terminou() on its timer; aguardarTermino is for the
// service and the tests, and on the thread that answers the questions it does not wait.
#include "dbaccess/connection/connection_clone.h"
#include "engine/run/conversion_options.h"
#include "engine/run/run_status.h"

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class RegistroThreads;
class UiHooks;

// The thread's public fields, set by the creator before it starts: the run's options
// (OpcoesConversao, handed on whole to the table run) and the thread's own.
struct CamposExecutarScript : OpcoesConversao {
    bool ExportFieldsDest = false;
    int TipoExecucao = 0;          // 1 conversion (and preview), 2 bulk insert, 3 export to files
    QString Agendamento_id;        // empty for an interactive run
    QString CaminhoArqDest;
    QString DelimitadorDest;
    std::optional<CopiaConexao> CustomConectOrg;    // dbExpress or ADO source
    std::optional<CopiaConexao> CustomConectDest;   // dbExpress or ADO target
    std::optional<CopiaConexao> CustomConectVesk;   // knowledge base
    std::optional<CopiaConexao> ZConnectOrig;       // ZeosLib source
    std::optional<CopiaConexao> ZConnectDest;       // ZeosLib target
    // Taken from the program-wide values when the run is created, so that a creator
    // starting several runs in a row can change those right after.
    QString TabelasSelecionadas;
    QString TipoBaseDestino;
    int prioridade = 3;            // tpIdle (0) .. tpTimeCritical (6)
};

class TExecutarScript : public ControleExecucao, public std::enable_shared_from_this<TExecutarScript> {
public:
    static std::shared_ptr<TExecutarScript> criar(CamposExecutarScript campos, RegistroThreads& registro,
                                                  UiHooks& ui);
    ~TExecutarScript() override;

    // Starts the thread; the object keeps itself alive until the thread ends.
    void iniciar();
    // The number shown after "Thread" in its log lines and registered in the registry.
    int numero() const { return numero_; }
    const CamposExecutarScript& campos() const { return campos_; }
    // Waits until the thread has ended; false when the time ran out. On the thread that
    // answers the run's questions (UiHooks::respondeNestaThread) it returns at once with
    // terminou(), as waiting there could wait for ever.
    bool aguardarTermino(int milissegundos);
    bool terminou() const;

private:
    TExecutarScript(CamposExecutarScript campos, RegistroThreads& registro, UiHooks& ui);
    void Execute();
    void marcarFim();

    CamposExecutarScript campos_;
    RegistroThreads& registro_;
    UiHooks& ui_;
    int numero_;
    mutable std::mutex mutex_;
    std::condition_variable terminou_;
    bool fim_ = false;
};

// ThreadExecutarScript: the conversion thread started last. Creators store their new
// thread here before starting it; an interactive run clears it at its end when it still
// designates that run.
std::shared_ptr<TExecutarScript> ThreadExecutarScript();
void setThreadExecutarScript(const std::shared_ptr<TExecutarScript>& thread);
