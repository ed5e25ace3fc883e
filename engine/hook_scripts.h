#pragma once
// Hook scripts of a target table: SQL scripts that a conversion runs on the source or the
// target database before or after converting the table. ExecutarGatilhos runs the active
// hooks of one table and one type in their order, command by command, each hook in a
// transaction of its own; in a preview into a file it writes them into the file instead.
// A one-shot hook is set inactive after it has run (or was written).
//
// Runs in the caller's thread on the caller's connections. The first failing command
// rolls its hook back, ends the call and raises CancelamentoSilencioso (the lines are in
// the run log); hooks that ran before stay committed.
#include "common/memo_log.h"

#include <QString>
#include <functional>

class DbConnection;
class UiHooks;

// Hook types: 1 source before the table, 2 source after, 3 target before, 4 target after.
enum TipoGatilho { kGatilhoOrigemAntes = 1, kGatilhoOrigemDepois = 2, kGatilhoDestinoAntes = 3, kGatilhoDestinoDepois = 4 };

// Re-synchronises a table's field mapping with its target table after a hook changed the
// target's dictionary (AtualizarCamposConversao bound to the run's connections):
// table id, target table name, source table name, the hook's connection.
using AtualizarDicionarioTabela =
    std::function<void(int tabelaId, const QString& tabelaDestino, const QString& tabelaOrigem, DbConnection* conexao)>;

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
    UiHooks* ui = nullptr;                // for the knowledge-base update of one-shot hooks
    // Preview into a file: each line goes to the preview file; empty: the hooks run.
    std::function<void(const QString&)> escreverArquivo;
    // Called when a target hook changed the dictionary ("UPDATE RDB$FIELDS"); may be empty.
    AtualizarDicionarioTabela atualizarDicionario;
};

void ExecutarGatilhos(const ParametrosGatilhos& p);
