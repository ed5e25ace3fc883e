#pragma once
// ExecutarBulkInsert: the second kind of run of the conversion thread. Instead of one
// statement per record, each table goes through a work file that the target server loads
// itself: Firebird through an external table (firebird_external_file.h,
// firebird_external_load.h), SQL Server through BULK INSERT and PostgreSQL through COPY
// (bulk_csv_file.h, bulk_csv_load.h). Around them, per table: the registry and the
// stamps, the hook scripts, the clear of a table in mode 1, and the log lines. A target
// of another kind moves no data: its tables still run hooks, clear, stamps and lines.
// The work files are the run's own (bulk_work_files.h): abandoned ones of ended runs are
// cleared at the start, and a table whose name would name a file outside the work folder
// is refused before anything of it runs.
//
// Runs in the conversion thread on connections it opens itself from the copies it is
// given; the thread manager's stop request is honoured inside the file steps (per row)
// and between a table's file and its load. Every path ends with the run's connections
// closed and memory given back.
#include "engine/run/file_run.h"

void ExecutarBulkInsert(const ParametrosExecucaoArquivos& p, const AmbienteConversao& ambiente);
