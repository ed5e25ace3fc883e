#pragma once
// The source of a project table as a run reads it on its source: the stored table name or
// query (GetOrigemTabela) made a query by the source kind's rule (SQLOrigemDaTabela). Reads
// the knowledge base on the connection it is given (a conversion thread passes its own);
// a failing statement raises ErroBaseConhecimento.
#include <QString>

class DbConnection;

QString GetSQLOrigemTabela(int ATabelaId, DbConnection& conexao, const QString& ATipoOrigem);
