#pragma once
// The source of a project table (a table name or a SELECT text) as the run uses it, and
// the log of its earlier versions. Both work on the knowledge-base connection they are
// given: a conversion thread passes its own. A failing statement raises
// ErroBaseConhecimento.
#include <QString>

class DbConnection;

// The table's trimmed source; "SELECT * FROM " is put in front when the text does not
// hold the word SELECT anywhere (any case), so a bare name becomes a query and a stored
// query is used as it is. A table without a source (or an unknown id) gives
// "SELECT * FROM ".
QString GetSQLOrigemTabela(int ATabelaId, DbConnection& conexao);

// Copies the table's source, as the knowledge base holds it now, into a new row of
// VESK_CONVERSAO_TABELA_LOG_SQL stamped by the server's clock and labelled with the
// workstation; nothing happens when the table has no source. Runs in the connection's
// open transaction, or in one of its own when none is open: the data module calls it
// while it saves a table row, before the new source is written, so the log keeps the
// version being replaced.
void GravarLogSQLOrigem(int ATabelaId, DbConnection& conexao);

// The same, with the label given (tests, and callers that label otherwise).
void GravarLogSQLOrigem(int ATabelaId, DbConnection& conexao, const QString& estacao);
