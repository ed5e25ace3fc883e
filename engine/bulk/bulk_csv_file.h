#pragma once
// ExportarCSVBulkInsert: the file step of a SQL Server or PostgreSQL target. Writes the
// table's rows, built from its field mapping (bulk_csv_row.h), into "<name>.csv" in the
// run's mapped work folder (UTF-8, lines ended by CR LF, no header), a file of this
// run's own, readable by its owner alone unless a server reads it itself; a source
// without rows leaves no file. Every line goes to the run log as the
// bulk path words it. A row whose value cannot be made is logged and left out; when the
// errors reach the maximum with the abort option on, or the row loop fails, or the run
// is asked to stop, the partial file is deleted, so that the load never reads half a
// table. Runs in the run's thread, on the run's connections.
//
// Given a PostgreSQL target's copy, the file step begins it with the file and sends it
// each block as soon as the block is written (postgres_copy_stream.h), so that writing
// the file and loading it overlap; the load step then only ends the copy. Whatever
// discards the file gives the copy up, leaving the target as it was. A refusal of the
// server is known only when the copy ends: the load reports it. A copy interrupted while
// the file is written (its connection failed) ends the file where it is: the log says
// so, the partial file is removed whatever the delete option, and the load gives the
// copy up and reports why. A table whose field code runs, or whose copy cannot begin, is
// loaded from its complete file as before.
#include <QString>

class CopiaPostgreSQL;
struct TabelaBulk;

// The target columns the COPY statement names (empty when the mapping could not be read).
QString ExportarCSVBulkInsert(const TabelaBulk& tabela, CopiaPostgreSQL* copia = nullptr);

// The work file of a table: the folder (with its separator), the base name of the run's
// work files of the table (bulk_work_files.h) and ".csv".
QString ArquivoCSVBulk(const QString& pasta, const QString& arquivo);
