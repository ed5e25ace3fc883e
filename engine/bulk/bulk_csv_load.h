#pragma once
// The load steps of SQL Server and PostgreSQL targets: the server reads the table's work
// file itself (BULK INSERT, COPY ... FROM) through the physical work folder. The file is
// UTF-8 standard CSV (quoted values, "" an empty text, an empty field NULL) and the
// statements say so. A missing local file is reported and nothing is loaded; a failing
// load is logged with its possible causes and rolled back, and the run goes on with the
// next table. The work file is deleted afterwards when the delete option is "S".
#include <QString>

class TransacaoConexao;
struct TabelaBulk;

// The statement texts, for the target and for tests. Values reach them as literals.
QString ComandoBulkInsertSQLServer(const QString& tabela, const QString& caminhoServidor, const QString& delimitador);
QString ComandoCopyPostgreSQL(const QString& tabela, const QString& colunas, const QString& caminhoServidor,
                              const QString& delimitador);

// transacao: the table's transaction on the target; one is begun when it is not open,
// and committed (or rolled back) here.
void ExecutarBulkInsertSQLServer(const TabelaBulk& tabela, TransacaoConexao& transacao);
void ExecutarCopyPostgreSQL(const TabelaBulk& tabela, const QString& colunas, TransacaoConexao& transacao);
