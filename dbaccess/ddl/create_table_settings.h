#pragma once
// The knowledge-base readers of CREATE TABLE generation: a table's creation flags
// (VESK_TMP_CONFIG_TABELAS), its configured columns (VESK_TMP_CONFIG_CAMPOS) and the
// columns of a table defined by SQL (VESK_CREATE_TABLE_CAMPOS). Each runs one read query
// of its own, with the project and the table name bound as parameters, on the
// knowledge-base connection it is given, and frees it on every path. A failing query
// raises ErroExecucaoSQL to the caller. Owner thread of the connection.
#include <QString>

class DbConnection;

// qual 1: VESK_TMP_CONFIG_TABELA_RECRIAR, 2: VESK_TMP_CONFIG_TABELA_CRIA_PK of the table's
// first row; "S" when the table has no row or the value is blank.
QString GetConfigTabela(int conversaoId, int qual, const QString& tabela, DbConnection& baseConhecimento);

// The columns marked "S", each "name type" (both trimmed), joined by "," and a carriage
// return, in the order the knowledge base returns them.
QString GetCamposConfigTabela(int conversaoId, const QString& tabela, DbConnection& baseConhecimento);

// The same for a table defined by SQL, in the order of VESK_CREATE_TABLE_ORDEM.
QString GetCamposCreateTableSQL(int conversaoId, const QString& tabela, DbConnection& baseConhecimento);
