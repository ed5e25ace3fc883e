#pragma once
// Hook scripts of a target table: SQL scripts that a conversion runs on the source or the
// target database before or after converting the table. ExecutarGatilhos runs the active
// hooks of one table and one type in their order, command by command, each hook in a
// transaction of its own; in a preview into a file it writes them into the file instead.
// A one-shot hook is set inactive after it has run (or was written). A target hook run
// before the table that changes the dictionary ("UPDATE RDB$FIELDS") is followed by the
// re-synchronisation of the table's field mapping with the target table.
//
// Runs in the caller's thread on the caller's connections. The first failing command
// rolls its hook back, ends the call and raises CancelamentoSilencioso (the lines are in
// the run log); hooks that ran before stay committed.
#include "common/ui/memo_log.h"

#include <QString>
#include <functional>

class DbConnection;
class UiHooks;

// Hook types: 1 source before the table, 2 source after, 3 target before, 4 target after.
enum TipoGatilho { kGatilhoOrigemAntes = 1, kGatilhoOrigemDepois = 2, kGatilhoDestinoAntes = 3, kGatilhoDestinoDepois = 4 };

struct ParametrosGatilhos {
    int tabelaId = 0;
    int tipo = kGatilhoOrigemAntes;
    DbConnection* conexao = nullptr;      // the side's connection (any layer); none: read and log only
    MemoLog* log = nullptr;               // the run log; none: nothing is logged
    DbConnection* baseConhecimento = nullptr;   // the run's knowledge-base connection
    int threadId = 0;
    QString tipoDestino;                  // the run's target kind
    QString tipoOrigem;                   // the run's source kind
    int conversaoId = 0;
    DbConnection* conexaoOrigem = nullptr;   // the source connection handed to the run (dictionary refresh)
    UiHooks* ui = nullptr;                // what the knowledge-base writes would show (the run's hooks)
    // Preview into a file: each line goes to the preview file; empty: the hooks run.
    std::function<void(const QString&)> escreverArquivo;
};

void ExecutarGatilhos(const ParametrosGatilhos& p);
