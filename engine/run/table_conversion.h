#pragma once
// ConverterTabelas: converts the listed target tables of one project from the source
// database to the target, table after table in the project's run order, one statement
// per source record; or writes those statements to a preview file; or shows the first
// records' statements. Runs in the conversion thread (or, for the preview of the first
// records, in the caller's thread) on connections it opens itself from the settings it
// is given: nothing here is shared with another thread but the thread registry, the
// frame's controls (engine/run/run_frame_controls.h) and the stop flag.
#include "dbaccess/connection/connection_clone.h"
#include "engine/run/conversion_options.h"

#include <QString>
#include <optional>

class ControleExecucao;
class DbConnection;
class RegistroThreads;
class UiHooks;

// The run's options (OpcoesConversao, as the conversion thread got them) and what the
// table run needs besides.
struct ParametrosConverterTabelas : OpcoesConversao {
    QString tabelas;                     // lines "TABLE(id)"
    int threadId = 0;                    // the number shown after "Thread" (0: preview of the first records)
    ControleExecucao* thread = nullptr;  // polled for stop requests; none for the step-4 preview
    int agendamentoId = 0;               // 0: interactive run
    // The run's connections: copies of settings taken in the thread that owned them.
    std::optional<CopiaConexao> conexaoOrigem;
    std::optional<CopiaConexao> conexaoDestino;
    std::optional<CopiaConexao> conexaoVesk;
    DbConnection* veskAberta = nullptr;  // a knowledge-base connection already open in this thread
    int limitePrevia = 0;                // preview of the first records: stop after N (0: no limit)
};

struct AmbienteConversao {
    RegistroThreads& registro;
    UiHooks& ui;                         // only for what the script runner would show
};

void ConverterTabelas(const ParametrosConverterTabelas& p, const AmbienteConversao& ambiente);

// LiberarMemoria: gives freed memory back to the system (malloc_trim).
void LiberarMemoria();
