#pragma once
// Tells a failed statement apart from a lost server: after a statement failed, whether
// the connection still reaches its server. PostgreSQL's driver knows it (the connection
// is no longer open); MySQL/MariaDB, Firebird and ODBC data sources of a known server are
// asked a statement that cannot fail otherwise; SQLite files and unknown ODBC servers are
// never taken for lost. Owner thread of the connection only.
#include <QString>
#include <optional>

class DbConnection;

// The driver's text of the loss (the failed statement's own, when it has one), or nothing
// while the server still answers.
std::optional<QString> ConexaoPerdida(DbConnection& conexao, const QString& erroDoComando);
