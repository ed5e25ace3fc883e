#pragma once
// Which database server stands behind an open ODBC connection, as its driver reports it
// (SQL_DBMS_NAME): the kind whose SQL text rules, string literals first, that server
// follows. Owner thread of the connection only; reads, never changes the session.
#include "common/connection/database_kind.h"

#include <QSqlDatabase>
#include <optional>

// The ODBC handle in what QODBC's driver or result handle() gives; null for anything else.
void* HandleOdbc(const QVariant& handle);
// The ODBC connection handle (SQLHDBC) of an open QODBC connection; null for any other.
void* HandleConexaoOdbc(const QSqlDatabase& banco);

// The server's name as the driver gives it; empty when the connection is no open QODBC one.
QString NomeServidorOdbc(const QSqlDatabase& banco);

// The kind of a server name ("MySQL", "MariaDB", "PostgreSQL", "Microsoft SQL Server", ...);
// none for a server this system has no rules of its own for.
std::optional<DatabaseKind> TipoDoServidorOdbc(const QString& nomeServidor);
