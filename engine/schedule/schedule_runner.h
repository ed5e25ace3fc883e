#pragma once
// ExecutarAgendamentos: turns the schedule lines due in the current minute into running
// conversions. For each due schedule it connects the project's source and target, claims
// the schedule's row ("E" with its start time), builds the table list from the finished
// tables, reads the schedule's options and starts one conversion thread on copies of the
// connections. It does not wait for the runs: each run writes the row's final state and
// log itself.
//
// How a side gets connected is the strategy ConexaoLadosAgendamento. Both programs
// connect straight from the project's saved sections of the configuration file
// (engine/schedule/schedule_saved_connections.h); the desktop does so on connections of
// the strategy's own, never through the user's open step-2 connections.
//
// Runs on the caller's thread (the one that owns the data module's connections) and
// never shows anything itself: failures go into the schedule's row and through the data
// module's UiHooks.
#include "common/connection/type_connection.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>

class DbConnection;
class MemoLog;
class RunContext;
class TDMOstravelt;
class TExecutarScript;

// One side of a scheduled project after the strategy tried to connect it.
struct LadoAgendamento {
    bool conectado = false;
    QString erro;                        // why it is not connected (for the schedule's log)
    QString tipo;                        // the kind name (TipoBaseOrigem / TipoBaseDestino)
    DbConnection* conexao = nullptr;     // the open connection the run gets a copy of
    // A CSV target only: folder, column delimiter and header option of the export.
    QString diretorioCSV;
    QString delimitadorCSV;
    bool exportarCampos = false;
};

// How the runner connects a side of a scheduled project. Called on the runner's thread;
// the connection it hands back must stay open until the runner has copied it (the end
// of that schedule's start). An exception counts as "not connected" with its message.
class ConexaoLadosAgendamento {
public:
    virtual ~ConexaoLadosAgendamento() = default;
    virtual LadoAgendamento conectar(int conversaoId, TTypeConnection lado) = 0;
};

struct AmbienteAgendamentos {
    TDMOstravelt& dm;                    // knowledge base, thread registry, run context, UiHooks
    ConexaoLadosAgendamento& conexoes;
    // The current time of day; empty: the machine's clock.
    std::function<QTime()> relogio;
    // Told of every conversion thread started, right after it started.
    std::function<void(const std::shared_ptr<TExecutarScript>&)> aoIniciar;
    // Where a started schedule's table list is recorded (TabelasSelecionadas); null: the
    // data module's run context. The desktop passes a context of its own: the user's
    // step 6 runs the tables chosen in step 5, never those of a schedule that ran meanwhile.
    RunContext* contextoTabelas = nullptr;
};

// One pass over the caller's list of schedule lines ("project;hh:mm:ss;schedule").
// Nothing happens unless the current "hh:mm" occurs in the list's text; otherwise every
// due line ("hh:mm:00" of the current minute) is started and the list is emptied at the
// end, also when an error leaves the pass. A schedule whose side cannot be connected
// goes back to "N" with the error in its log, and one whose project has no finished
// table stays "E" with the refusal; in both cases the pass goes on with the next line.
// A schedule another program claimed first is passed over. Errors of the knowledge base
// (a query that fails, a thread that cannot be created) propagate.
void ExecutarAgendamentos(QStringList& AList, std::shared_ptr<MemoLog> AMemo, const AmbienteAgendamentos& ambiente);
