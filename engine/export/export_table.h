#pragma once
// ExportarTabelaArquivo: one table of an export run. Runs the table's source text and
// writes every row of its result, all columns, as one delimited line into a file named
// after the target table in the target folder (no extension added), replacing a file of
// that name; then describes the file in the folder's Schema.ini. A source without rows
// creates nothing and leaves an existing file as it was. The file is written under a
// temporary name beside it and takes the place of the previous one only when the whole
// table was written: a source error, a stop or the error limit leave the previous file
// intact. It is readable by its owner alone, as the preview file is. A table whose name
// would name a file outside the folder ("/", "\", "..") is refused with a log line.
//
// The file is UTF-8 (its Schema.ini section says "65001") with lines ended by CR LF, an
// optional header of the column names, numbers with "." and dates in the CSV formats of
// the settings. Nothing is lost on the way: a value holding the delimiter, a double quote,
// CR or LF is quoted with its double quotes doubled, and an empty text is written "" so
// that it reads back apart from NULL (an empty field); every other value is written as
// it is. Binary large objects are left empty. Runs in the conversion thread on the run's
// own connections; lines go to the run log and, for a scheduled run, to the schedule log.
// The rows written, the rows refused and how the table ended early go to the table's
// figures (table_counts.h) when the run keeps them.
#include "engine/run/table_counts.h"

#include <QString>

class ControleExecucao;
class DbConnection;
class LogsConversao;
class UiHooks;

struct TabelaExportacao : FigurasDaTabela {
    QString nome;             // the target table's name in the project (trimmed)
    QString sqlOrigem;        // the table's source text (variables not yet replaced)
    bool cabecalho = false;   // ExportFieldsDest
    int conversaoId = 0;
    bool abortar = false;     // AbortScriptErros
    int maxErros = 0;         // NumMaxErros
    QString delimitador;      // as the target's settings hold it (trimmed here)
    QString pasta;            // the CSV target folder
    ControleExecucao* thread = nullptr;
    int threadId = 0;
    DbConnection* vesk = nullptr;
    DbConnection* origem = nullptr;
    QString tipoOrigem;
    LogsConversao* logs = nullptr;
    UiHooks* ui = nullptr;
};

// The exported file of a table: the folder with its separator and the trimmed name.
QString ArquivoExportacao(const QString& pasta, const QString& tabela);

void ExportarTabelaArquivo(const TabelaExportacao& tabela);
