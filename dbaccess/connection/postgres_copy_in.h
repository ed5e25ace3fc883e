#pragma once
// COPY ... FROM STDIN on a PostgreSQL connection of the caller's thread: the statement
// runs through the connection's own libpq handle (inside its transaction, if one is
// open) and the client sends a local file's bytes as the copy's data. The server reads no
// file of its own, so the role needs only the INSERT right on the table, and a server on
// another machine needs no folder shared with this one.
#include <QString>

class DbConnection;

// Runs the statement (which must copy FROM STDIN) and sends the file, block by block.
// Returns the number of rows the server copied. Raises ErroExecucaoSQL with the server's
// text (or the file's) when the statement, the file or the copy fails: its message, then
// its detail and the line of the file it refused, one a line; the connection is
// then free again, its transaction (if any) in error until rolled back. The server's
// notices meanwhile are dropped.
qint64 EnviarArquivoCopyPostgreSQL(DbConnection& conexao, const QString& comando, const QString& arquivo);

// Whether the PostgreSQL connection is inside a transaction block (in error or not), as
// its libpq handle tells; false for any other connection.
bool PostgreSQLEmTransacao(DbConnection& conexao);
