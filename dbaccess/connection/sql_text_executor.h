#pragma once
// Runs one SQL text on a connection of the caller's thread, the way each driver takes it:
// SQLite through its native handle (several statements at once), MySQL with the
// connection's multi-statement option (every result is read, so an error in a later
// statement is seen), PostgreSQL through its simple protocol, Firebird and ODBC one
// statement per call. With values the text is one statement whose parameters are bound
// in order of appearance. A failure raises ErroExecucaoSQL with the database's message.
#include "dbaccess/connection/sql_error.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <stdexcept>

class DbConnection;

// ATipos names the type of each value by position: "ftString" and "ftMemo" bind text,
// "ftInteger" an integer; any other name binds the value as it is. As many values as the
// statement has parameters, or ErroExecucaoSQL; a text holding NUL is refused
// (ErroExecucaoSQL) before anything runs.
void ExecutarTextoSQL(DbConnection& conexao, const QString& sql, const QStringList& ATipos = {},
                      const QVariantList& AValores = {});

// The statements of one loop on one connection (a table's records), run as
// ExecutarTextoSQL runs them, with its messages: what ExecutarTextoSQL looks up for every
// text (the connection by its name, the driver's kind) is looked up once here. A
// connection reopened meanwhile is looked up again. Owner thread of the connection only;
// the connection must outlive it.
class ExecutorTextoSQL {
public:
    explicit ExecutorTextoSQL(DbConnection& conexao);
    void executar(const QString& sql, const QStringList& ATipos = {}, const QVariantList& AValores = {});

private:
    DbConnection& conexao_;
    QSqlDatabase db_;
    bool sqlite_ = false;
};

// Whether the connection is inside a transaction, where the driver can tell (SQLite and
// PostgreSQL); nullopt for the others.
std::optional<bool> ConexaoEmTransacao(DbConnection& conexao);
