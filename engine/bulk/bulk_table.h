#pragma once
// What the file and load steps of one table of a bulk-insert run share: the table, its
// source text, the run's settings, connections, logs and stop flag, and the table's
// figures the steps tell the run (table_counts.h). Built by the run for each table; every
// pointer belongs to the run and outlives the steps.
#include "engine/bulk/bulk_settings.h"
#include "engine/run/table_counts.h"

#include <QString>

class ControleExecucao;
class DbConnection;
class LogsConversao;
class UiHooks;

struct TabelaBulk : FigurasDaTabela {
    QString nome;                 // the target table's name in the project (trimmed)
    QString arquivo;              // the base name of this run's work files (bulk_work_files.h)
    // Who reads the work files besides this program: a database server reading them
    // itself needs them open to the owner's group (the work folder's group).
    bool servidorLeArquivos = false;
    int tabelaId = 0;
    QString sqlOrigem;            // the table's source text (variables not yet replaced)
    const ConfiguracaoBulk* configuracao = nullptr;
    QString tipoOrigem;
    QString tipoDestino;
    int conversaoId = 0;
    int threadId = 0;
    ControleExecucao* thread = nullptr;
    bool abortar = false;         // AbortScriptErros
    int maxErros = 0;             // NumMaxErros
    DbConnection* origem = nullptr;
    DbConnection* destino = nullptr;
    DbConnection* vesk = nullptr;
    LogsConversao* logs = nullptr;
    UiHooks* ui = nullptr;

    QString th() const { return QString::number(threadId); }
};
