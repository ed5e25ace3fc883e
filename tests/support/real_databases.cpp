/*
 * Opens a fresh database of each kind the database-access tests run on, through DbConnection as
 * the program does. BaseDeTeste's constructor fills ConnectionSettings for each BaseReal. That can
 * be a Firebird or SQLite file in its own temporary folder, a scratch database on a PostgreSQL,
 * MariaDB or Firebird server, or an ODBC data source written by fonteOdbc. When the needed server
 * is missing it returns without a connection, and disponivel reports that. TodasBasesReais,
 * NomeBaseReal, CombinarBases and NomeParBases supply parameters and names for parameterized
 * tests.
 */
#include "tests/support/real_databases.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <stdexcept>

namespace {

// A user data source file for unixODBC (it reads ODBCINI, not $HOME) with one source of
// the driver and attributes given: one such source per test process.
QString fonteOdbc(const QString& pasta, const QString& driver, const QStringList& atributos)
{
    // An atomic counter gives every call a distinct source name, OstraveltTesteOdbc0 then
    // OstraveltTesteOdbc1 and so on, even across threads.
    static std::atomic<int> numero{0};
    const QString nome = QStringLiteral("OstraveltTesteOdbc%1").arg(numero++);
    const QString ini = pasta + QStringLiteral("/odbc.ini");
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write odbc.ini");
    // Writes one section with the Driver line and each attribute on its own line, replacing any
    // earlier file in that folder.
    f.write(QStringLiteral("[%1]\nDriver = %2\n%3\n").arg(nome, driver, atributos.join(QLatin1Char('\n'))).toUtf8());
    f.close();
    // ODBCINI is set for the whole process, so the most recent call decides which file unixODBC is
    // pointed at.
    qputenv("ODBCINI", QFile::encodeName(ini));
    return nome;
}

}  // namespace

std::vector<BaseReal> TodasBasesReais()
{
    // This order is the order tests are instantiated in; OdbcMariaDB and FirebirdServer are left
    // out.
    return {BaseReal::Firebird, BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::SQLite, BaseReal::ODBC};
}

std::string NomeBaseReal(BaseReal base)
{
    switch (base) {
    case BaseReal::Firebird:
        return "Firebird";
    case BaseReal::PostgreSQL:
        return "PostgreSQL";
    case BaseReal::MariaDB:
        return "MariaDB";
    case BaseReal::SQLite:
        return "SQLite";
    case BaseReal::ODBC:
        return "ODBC";
    case BaseReal::OdbcMariaDB:
        return "OdbcMariaDB";
    case BaseReal::FirebirdServer:
        return "FirebirdServer";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

// pasta_ is declared after base_ and built before the body runs, so the file-backed kinds can
// create files in it.
BaseDeTeste::BaseDeTeste(BaseReal base, int tag, const QString& charsetFirebird) : base_(base)
{
    ConnectionSettings s;
    s.tag = tag;
    switch (base) {
    case BaseReal::Firebird: {
        s.kind = QStringLiteral("Firebird");
        s.database = createFirebirdFile(pasta_.path(), QStringLiteral("test.fdb"), charsetFirebird);
        s.user = QStringLiteral("SYSDBA");
        s.password = QStringLiteral("masterkey");
        break;
    }
    case BaseReal::FirebirdServer: {
        const auto coords = firebirdServer();
        // With no server configured, the constructor returns before conexao_ is set, and
        // disponivel() stays false.
        if (!coords)
            return;
        s.kind = QStringLiteral("Firebird");
        s.server = firebirdServerName(*coords);
        s.database = createFirebirdOnServer(*coords, charsetFirebird);
        s.user = coords->user;
        s.password = coords->password;
        break;
    }
    case BaseReal::PostgreSQL:
    case BaseReal::MariaDB: {
        const bool pg = base == BaseReal::PostgreSQL;
        const auto coords = pg ? postgresServer() : mariadbServer();
        if (!coords)
            return;
        // Held by this object, so the scratch database lives until the destructor resets it after
        // the connection.
        servidor_ = std::make_unique<ScratchDatabase>(
            pg ? ScratchDatabase::Server::PostgreSQL : ScratchDatabase::Server::MariaDB, *coords);
        s.kind = pg ? QStringLiteral("PostgreSQL") : QStringLiteral("MySQL");
        s.server = coords->host;
        // For server kinds the port travels in the dialect field.
        s.dialect = QString::number(coords->port);
        s.database = servidor_->name();
        s.user = coords->user;
        s.password = coords->password;
        break;
    }
    case BaseReal::SQLite:
        s.kind = QStringLiteral("SQLite");
        s.database = createSqliteFile(pasta_.path());
        break;
    case BaseReal::ODBC:
        s.kind = QStringLiteral("ODBC");
        s.database = fonteOdbc(pasta_.path(), QStringLiteral("SQLite3"),
                               {QStringLiteral("Database = ") + createSqliteFile(pasta_.path())});
        // charSet carries the ODBC transaction flag as text: tag 1 gives False, any other tag
        // gives True.
        s.charSet = tag == 1 ? QStringLiteral("False") : QStringLiteral("True");
        break;
    case BaseReal::OdbcMariaDB: {
        const auto coords = mariadbServer();
        if (!coords)
            return;
        servidor_ = std::make_unique<ScratchDatabase>(ScratchDatabase::Server::MariaDB, *coords);
        s.kind = QStringLiteral("ODBC");
        s.database = fonteOdbc(pasta_.path(), QStringLiteral("MariaDB Unicode"),
                               {QStringLiteral("Server = ") + coords->host,
                                QStringLiteral("Port = ") + QString::number(coords->port),
                                QStringLiteral("Database = ") + servidor_->name()});
        s.user = coords->user;
        s.password = coords->password;
        s.charSet = tag == 1 ? QStringLiteral("False") : QStringLiteral("True");
        break;
    }
    }
    // The layer is derived from the kind's name, which every case above sets before reaching here.
    conexao_ = std::make_unique<DbConnection>(LayerOf(*KindFromName(s.kind)), QStringLiteral("ConexaoDeTeste"));
    conexao_->open(s);
}

BaseDeTeste::~BaseDeTeste()
{
    conexao_.reset();   // before the server database is dropped
    servidor_.reset();
}

void BaseDeTeste::executar(const QStringList& comandos)
{
    for (const QString& sql : comandos) {
        // A new query per statement; the loop stops at the first failure, and the message holds
        // the statement and the driver's error.
        QSqlQuery q(conexao_->database());
        if (!q.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(" -> ") + q.lastError().text()).toStdString());
    }
}

QVariant BaseDeTeste::valor(const QString& sql)
{
    QSqlQuery q(conexao_->database());
    // A statement that returns no row also throws, so callers always get a value from the first
    // row.
    if (!q.exec(sql) || !q.next())
        throw std::runtime_error((sql + QStringLiteral(" -> ") + q.lastError().text()).toStdString());
    return q.value(0);
}

std::string NomeParBases(const ::testing::TestParamInfo<ParBases>& info)
{
    return NomeBaseReal(info.param.origem) + "To" + NomeBaseReal(info.param.destino);
}

std::vector<ParBases> CombinarBases(std::initializer_list<BaseReal> origens, std::initializer_list<BaseReal> destinos)
{
    // Sources form the outer loop: {A, B} with {X, Y} gives A-X, A-Y, B-X, B-Y.
    std::vector<ParBases> pares;
    for (BaseReal origem : origens)
        for (BaseReal destino : destinos)
            pares.push_back({origem, destino});
    return pares;
}
