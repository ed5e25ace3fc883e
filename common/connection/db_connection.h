#pragma once
// One connection of one access layer, owned by the thread that opened it.
// Under it sits a QtSql connection (QIBASE, QPSQL, QMYSQL, QSQLITE, QODBC, QOCI) or,
// for the file kinds (CSV, Excel, Paradox, Access), a private SQLite database in a
// temporary folder into which the database-access layer stages the tables it reads.
// Never hand an open DbConnection to another thread: copy its settings() instead and
// open a new one there.
#include "common/errors/ostravelt_error.h"
#include "common/connection/connection_settings.h"
#include "common/connection/database_kind.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

class QTemporaryDir;

class DbConnectionError : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// Extra state that the database-access layer keeps per staged connection.
class StagedData {
public:
    virtual ~StagedData() = default;
};

class DbConnection {
public:
    // nome: the component name (e.g. "SQLConectionBaseOrigem"), used in connection names.
    DbConnection(Layer layer, QString nome);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    Layer layer() const { return layer_; }

    // A connection that reaches the knowledge base opens it with the knowledge-base driver
    // (see common/kb/kb_sql_driver.h); its settings() say so, so clones do the same.
    void setBaseConhecimento(bool sim) { baseConhecimento_ = sim; }
    bool baseConhecimento() const { return baseConhecimento_ || settings_.knowledgeBase; }
    const QString& nome() const { return nome_; }

    // Opens with the given settings; raises DbConnectionError with the driver's text.
    // The password is never part of that text.
    void open(const ConnectionSettings& settings);
    void close();
    bool connected() const;

    const ConnectionSettings& settings() const { return settings_; }
    std::optional<DatabaseKind> kind() const { return KindFromName(settings_.kind); }
    int tag() const { return settings_.tag; }
    void setTag(int tag) { settings_.tag = tag; }
    bool semTransacao() const { return settings_.tag == 1; }

    DriverConfiguration& driverConfiguration() { return driver_; }
    const DriverConfiguration& driverConfiguration() const { return driver_; }

    // The QtSql connection (for staged kinds: the private SQLite). Owner thread only.
    QSqlDatabase database() const;
    QString connectionName() const { return connectionName_; }

    // The kind whose rules for SQL text (string literals first) the server follows: the
    // connection's kind, or, for ODBC, the server behind the driver as the driver reports
    // it at open ("ODBC" when it names no server of a kind of ours).
    QString tipoLiterais() const;

    // Staging state of the file kinds, created on first use by the database-access layer.
    std::unique_ptr<StagedData>& stagedData() { return staged_; }
    QString stagingFile() const;   // the private SQLite file of a staged connection

private:
    void openQtSql(const ConnectionSettings& s);
    void openStaged(const ConnectionSettings& s, DatabaseKind kind);
    void release();

    Layer layer_;
    QString nome_;
    QString connectionName_;
    ConnectionSettings settings_;
    DriverConfiguration driver_;
    std::unique_ptr<StagedData> staged_;
    std::unique_ptr<QTemporaryDir> stagingDir_;
    bool open_ = false;
    bool baseConhecimento_ = false;
    std::optional<DatabaseKind> servidorOdbc_;
};

// Hides a password inside an error text (drivers sometimes echo connection strings).
QString OcultarSenha(QString texto, const QString& senha);
