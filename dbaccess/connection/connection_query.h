#pragma once
// A query object on one connection of one access layer: what every routine creates for
// one task, gives its SQL text (and positional parameters), opens or executes, reads and
// frees. Errors raise ErroExecucaoSQL with the driver's text.
//
// On a connection of a file kind (CSV, Excel, Paradox, Access) the statement is first
// checked and rewritten for the private SQLite database (TOP n, #date#, &), the tables
// it names are staged from their files, and the result's fields come back with the
// types the files gave them (a DATE column yields QDate values). Writing to those kinds
// fails with a clear message.
//
// A forward-only SELECT on an SQLite connection is read past its first row straight
// from SQLite (SqliteRowReader): read its rows through next() and value() only.
//
// Use it only in the thread that opened its connection; destroy (or close()) it before
// that connection closes.
#include "dbaccess/connection/sql_error.h"
#include "common/connection/database_kind.h"
#include "dbaccess/staged/staged_types.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <vector>

class DbConnection;
class SqliteRowReader;

class ConnectionQuery {
public:
    // conexao may be null: an unbound query, which fails when it is run.
    ConnectionQuery(Layer layer, DbConnection* conexao);
    ~ConnectionQuery();
    ConnectionQuery(const ConnectionQuery&) = delete;
    ConnectionQuery& operator=(const ConnectionQuery&) = delete;

    Layer layer() const { return layer_; }
    DbConnection* connection() const { return conexao_; }
    std::optional<DatabaseKind> kind() const;
    bool staged() const;

    void setSQL(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }
    // Positional parameters, bound in the order given (only when some are given).
    void addBindValue(const QVariant& valor) { parametros_ << valor; }
    void clearBindValues() { parametros_.clear(); }
    void setForwardOnly(bool somenteAvancar) { somenteAvancar_ = somenteAvancar; }
    void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy politica) { precisao_ = politica; }

    // Runs a statement that returns rows (Open); raises when it fails or returns none.
    void open();
    // Runs any statement (ExecSQL); raises when it fails.
    void exec();
    // Frees the result (Close); the SQL text and parameters stay.
    void close();

    bool isActive() const { return query_.isActive(); }
    // Raises ErroExecucaoSQL when SQLite fails on a later row of a forward-only SELECT.
    bool next();
    QVariant value(int coluna) const;
    // The value of a field by name, found without regard to letter case (FieldByName).
    QVariant value(const QString& campo) const;
    QSqlRecord record() const;
    int fieldCount() const { return query_.record().count(); }
    // The declared type of a result column (SQLite and staged kinds); empty otherwise.
    QString declaredType(int coluna) const;
    // The staged field type of a result column of a file kind; none for expressions.
    std::optional<TipoCampoLido> stagedType(int coluna) const;
    int numRowsAffected() const { return query_.numRowsAffected(); }

    QSqlQuery& query() { return query_; }
    const QSqlQuery& query() const { return query_; }

private:
    void executar(bool exigeRegistros);
    QString textoParaExecutar();
    void lerTiposDeclarados();

    Layer layer_;
    DbConnection* conexao_;
    QString sql_;
    QVariantList parametros_;
    bool somenteAvancar_ = false;
    std::optional<QSql::NumericalPrecisionPolicy> precisao_;
    QSqlQuery query_;
    std::vector<QString> declarados_;
    std::vector<std::optional<TipoCampoLido>> tiposStaged_;
    // Rows after the first of a forward-only SQLite SELECT: QSQLITE gave the first row
    // (primeiraLida_), the reader the current one (leituraPropria_).
    std::unique_ptr<SqliteRowReader> linhasSQLite_;
    bool primeiraLida_ = false;
    bool leituraPropria_ = false;
};
