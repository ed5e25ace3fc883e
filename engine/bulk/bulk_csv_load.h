#pragma once
// The load steps of SQL Server and PostgreSQL targets. SQL Server reads the table's work
// file itself (BULK INSERT) through the physical work folder. PostgreSQL is sent the
// file by this program (COPY ... FROM STDIN through the connection's libpq handle): the
// role needs only the INSERT right, never a superuser's or pg_read_server_files (which
// reads any file the server's account can), and a remote server needs no shared folder.
// The file is UTF-8 standard CSV (quoted values, "" an empty text, an empty field NULL)
// and the statements say so. A missing local file is reported and nothing is loaded; a
// failing load is logged with its possible causes and rolled back, and the run goes on
// with the next table; a target lost during the load is named as such instead, and ends
// the run (CancelamentoSilencioso, its lines logged). Either way the table tells the run
// how it ended and the rows it loaded (TabelaBulk::contagem), and the run writes the
// closing lines. The work file is deleted afterwards when the delete option is "S". A PostgreSQL copy that the file step already fed
// (bulk_csv_file.h) is only ended here, or given up when the file step saw it interrupted.
#include <QString>

class CopiaPostgreSQL;
class TransacaoConexao;
struct TabelaBulk;

// The statement texts, for the target and for tests. Values reach them as literals.
QString ComandoBulkInsertSQLServer(const QString& tabela, const QString& caminhoServidor, const QString& delimitador);
QString ComandoCopyPostgreSQL(const QString& tabela, const QString& colunas, const QString& delimitador);

// transacao: the table's transaction on the target; one is begun when it is not open,
// and committed (or rolled back) here. Both raise CancelamentoSilencioso when the target
// was lost (see above).
void ExecutarBulkInsertSQLServer(const TabelaBulk& tabela, TransacaoConexao& transacao);
// copia: the table's copy the file step began (may be null or not open: the file is sent).
void ExecutarCopyPostgreSQL(const TabelaBulk& tabela, const QString& colunas, TransacaoConexao& transacao,
                            CopiaPostgreSQL* copia = nullptr);
