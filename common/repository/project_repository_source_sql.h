#pragma once
// The source of a project table (a table name or a SELECT text) as stored and the rule
// that makes it a query (the run reads it through GetSQLOrigemTabela of
// dbaccess/repository/project_repository_source_select.h, which writes the name by the
// source kind's rule), and the log of its earlier versions. Both work on the knowledge-base connection they are
// given: a conversion thread passes its own. A failing statement raises
// ErroBaseConhecimento.
#include <QString>
#include <functional>

class DbConnection;

// How a statement on the source writes a bare table name (the source kind's rule).
using EscritaNomeTabela = std::function<QString(const QString& nome)>;

// The table's source as the knowledge base holds it, trimmed; empty for a table without
// a source (or an unknown id).
QString GetOrigemTabela(int ATabelaId, DbConnection& conexao);

// A source text as the query that reads it: a text holding the word SELECT anywhere (any
// case) as it is; any other text is a table name and gets "SELECT * FROM " in front,
// written by `nomeTabela` (none: as it stands). An empty text gives "SELECT * FROM ".
QString SQLDaOrigem(const QString& origem, const EscritaNomeTabela& nomeTabela = {});

// Copies the table's source, as the knowledge base holds it now, into a new row of
// VESK_CONVERSAO_TABELA_LOG_SQL stamped by the server's clock and labelled with the
// workstation; nothing happens when the table has no source. Runs in the connection's
// open transaction, or in one of its own when none is open: the data module calls it
// while it saves a table row, before the new source is written, so the log keeps the
// version being replaced.
void GravarLogSQLOrigem(int ATabelaId, DbConnection& conexao);

// The same, with the label given (tests, and callers that label otherwise).
void GravarLogSQLOrigem(int ATabelaId, DbConnection& conexao, const QString& estacao);
