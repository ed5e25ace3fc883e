#pragma once
// ExecutarExportacao: the third kind of run of the conversion thread, taken for every
// CSV target and for scheduled runs of one. Walks the run's tables in the project's run
// order and exports each into a file of the target folder (export_table.h). There is no
// field mapping, value mapping, field code or hook script on this path.
//
// A scheduled run gathers its lines in the schedule log and writes the schedule's row
// ("S", the log, the end time) after every table: the row holds the lines of every table
// done so far, not only the last one's. A refused run, or one that ends before any table,
// still finishes its row. Runs in the conversion thread, on connections it opens itself;
// a stop request ends the run after the table being exported.
#include "engine/run/file_run.h"

void ExecutarExportacao(const ParametrosExecucaoArquivos& p, const AmbienteConversao& ambiente);
