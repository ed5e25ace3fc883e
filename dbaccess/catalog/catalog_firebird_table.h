#pragma once
// Whether a Firebird database holds a user table (not a view, not a system relation) of a
// given name. The name is compared exactly as passed, trimmed (Firebird keeps unquoted
// names in upper case) and reaches the catalogue as a bound parameter. A failing statement
// raises ErroExecucaoSQL. Owner thread of the connection.
#include <QString>

class DbConnection;

// False for a connection of another layer than dbExpress.
bool ExisteTabelaFirebird(DbConnection& AConexao, const QString& ATabela);
