/*
 * Gives tests their databases and surroundings: a temporary OSTRAVELT_HOME that is restored
 * afterwards, server coordinates read from OSTRAVELT_TEST_ variables, scratch server databases
 * created and dropped around a test, Firebird files copied from shared models, and small file and
 * port helpers. Each statement helper opens a Qt SQL connection under a fresh name and runs the
 * statements in order. It stops at the first failure with std::runtime_error and removes the
 * connection in every case where nothing threw.
 */
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/kb/firebird_create.h"
#include "common/kb/firebird_environment.h"
#include "tests/support/shared_models.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QUuid>
#include <atomic>
#include <mutex>
#include <stdexcept>

namespace {

// Atomic, so connections set up from several threads still get distinct names.
std::atomic<int> contador{0};

// Gives names like test-setup-0 and test-setup-1, which never repeat within a process.
QString uniqueConnectionName() { return QStringLiteral("test-setup-%1").arg(contador++); }

void runAll(QSqlDatabase& db, const QStringList& statements)
{
    // Opens only after setup has filled in the coordinates; a failure throws with the driver's
    // message.
    if (!db.open())
        throw std::runtime_error(("cannot open test connection: " + db.lastError().text()).toStdString());
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        // The message carries the failing statement and the driver's error. Statements run before
        // it stay executed, since no transaction wraps them.
        if (!q.exec(sql))
            throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
    }
}

template <typename Setup>
void withConnection(const QString& driver, Setup setup, const QStringList& statements)
{
    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        setup(db);
        runAll(db, statements);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Reads the HOST, PORT, USER, PASSWORD and SOCKET variables under the prefix. An empty HOST means
// no server is configured, and a missing or non-numeric PORT becomes 0.
std::optional<ServerCoordinates> fromEnv(const char* prefix)
{
    const QString p = QLatin1String(prefix);
    const QString host = qEnvironmentVariable((p + "HOST").toLatin1().constData());
    if (host.isEmpty())
        return std::nullopt;
    ServerCoordinates c;
    c.host = host;
    c.port = qEnvironmentVariable((p + "PORT").toLatin1().constData()).toInt();
    c.user = qEnvironmentVariable((p + "USER").toLatin1().constData());
    c.password = qEnvironmentVariable((p + "PASSWORD").toLatin1().constData());
    c.socket = qEnvironmentVariable((p + "SOCKET").toLatin1().constData());
    return c;
}

}  // namespace

TempHome::TempHome()
{
    // Records whether the variable was set at all, so an unset variable is unset again rather than
    // restored as empty.
    hadPrevious_ = qEnvironmentVariableIsSet("OSTRAVELT_HOME");
    previous_ = qgetenv("OSTRAVELT_HOME");
    qputenv("OSTRAVELT_HOME", QFile::encodeName(dir_.path()));
}

TempHome::~TempHome()
{
    if (hadPrevious_)
        qputenv("OSTRAVELT_HOME", previous_);
    else
        qunsetenv("OSTRAVELT_HOME");
}

std::optional<ServerCoordinates> postgresServer() { return fromEnv("OSTRAVELT_TEST_PG_"); }
std::optional<ServerCoordinates> mariadbServer() { return fromEnv("OSTRAVELT_TEST_MY_"); }
// Only the exact value 1 counts.
bool serversRequired() { return qEnvironmentVariable("OSTRAVELT_TEST_REQUIRE_SERVERS") == QLatin1String("1"); }

std::optional<ServerCoordinates> firebirdServer() { return fromEnv("OSTRAVELT_TEST_FB_"); }

// Joins host and port with a slash; for example, host db and port 3050 give db/3050.
QString firebirdServerName(const ServerCoordinates& c) { return c.host + QLatin1Char('/') + QString::number(c.port); }

QString firebirdServerDataFolder() { return qEnvironmentVariable("OSTRAVELT_TEST_FB_DATA"); }
QString firebirdServerWorkFolder() { return qEnvironmentVariable("OSTRAVELT_TEST_FB_WORK"); }
QString firebirdServerGroup() { return qEnvironmentVariable("OSTRAVELT_TEST_FB_GROUP"); }

QString createFirebirdOnServer(const ServerCoordinates& c, const QString& charSet)
{
    // The file goes into the server's data folder under a random 128-bit id and is created through
    // the server with page size 8192.
    const QString path = firebirdServerDataFolder() + QStringLiteral("/t_%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    // A non-empty error text from the creation throws.
    const QString erro = CriarBancoFirebird({firebirdServerName(c) + QLatin1Char(':') + path, c.user, c.password, 8192, charSet});
    if (!erro.isEmpty())
        throw std::runtime_error(("cannot create a database on the Firebird server: " + erro).toStdString());
    return path;
}

QString firebirdServerWorkFolderForTest()
{
    // Makes a random subfolder, hands it to the configured group without changing the owner, and
    // sets 02750. That gives the owner full access, the group read and enter, others nothing, and
    // the setgid bit. Any failing step, including an unknown group, throws.
    const QString path = firebirdServerWorkFolder() + QStringLiteral("/w_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const group* grupo = ::getgrnam(firebirdServerGroup().toLocal8Bit().constData());
    if (!QDir().mkpath(path) || !grupo || ::chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), grupo->gr_gid) != 0
        || ::chmod(QFile::encodeName(path).constData(), 02750) != 0)
        throw std::runtime_error(("cannot set up the work folder " + path).toStdString());
    return path;
}

void execOnPostgres(const ServerCoordinates& c, const QString& database, const QStringList& statements)
{
    withConnection(
        QStringLiteral("QPSQL"),
        [&](QSqlDatabase& db) {
            db.setHostName(c.host);
            db.setPort(c.port);
            db.setUserName(c.user);
            db.setPassword(c.password);
            db.setDatabaseName(database);
        },
        statements);
}

void execOnMariadb(const ServerCoordinates& c, const QString& database, const QStringList& statements)
{
    withConnection(
        QStringLiteral("QMYSQL"),
        [&](QSqlDatabase& db) {
            db.setHostName(c.host);
            db.setPort(c.port);
            db.setUserName(c.user);
            db.setPassword(c.password);
            db.setDatabaseName(database);
        },
        statements);
}

void execOnSqlite(const QString& file, const QStringList& statements)
{
    withConnection(
        QStringLiteral("QSQLITE"), [&](QSqlDatabase& db) { db.setDatabaseName(file); }, statements);
}

void execOnFirebird(const QString& file, const QStringList& statements)
{
    withConnection(
        QStringLiteral("QIBASE"),
        [&](QSqlDatabase& db) {
            db.setDatabaseName(file);
            db.setUserName(QStringLiteral("SYSDBA"));
            db.setPassword(QStringLiteral("masterkey"));
        },
        statements);
}

void execOnFirebirdServer(const ServerCoordinates& c, const QString& file, const QStringList& statements)
{
    // Prepares the Firebird client environment before the QIBASE driver connects.
    PrepararAmbienteFirebird();
    withConnection(
        QStringLiteral("QIBASE"),
        [&](QSqlDatabase& db) {
            // The server is addressed as host/port and the file as a path on that server.
            db.setHostName(firebirdServerName(c));
            db.setDatabaseName(file);
            db.setUserName(c.user);
            db.setPassword(c.password);
        },
        statements);
}

ScratchDatabase::ScratchDatabase(Server server, const ServerCoordinates& coordinates)
    : server_(server), coords_(coordinates)
{
    // The name is t_ plus the first 16 hex digits of a random id, so it holds only letters, digits
    // and underscore and can go unquoted into the statements.
    name_ = QStringLiteral("t_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    // PostgreSQL creates from template0 so that the UTF8 encoding can differ from the template's.
    // MariaDB connects with no default database.
    if (server_ == Server::PostgreSQL)
        execOnPostgres(coords_, QStringLiteral("postgres"),
                       {QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name_)});
    else
        execOnMariadb(coords_, QString(),
                      {QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name_)});
}

ScratchDatabase::~ScratchDatabase()
{
    try {
        // On PostgreSQL, FORCE ends other sessions still using the database. Any error is
        // swallowed so the destructor never throws.
        if (server_ == Server::PostgreSQL)
            execOnPostgres(coords_, QStringLiteral("postgres"),
                           {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_)});
        else
            execOnMariadb(coords_, QString(), {QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_)});
    } catch (...) {
        // the server goes away with the test run anyway
    }
}

QString createFirebirdFile(const QString& folder, const QString& name, const QString& charSet)
{
    QString nomeCharset = charSet;
    // Only the file name is sanitised; for example, WIN-1252 becomes WIN_1252, while the map key
    // stays the raw charSet.
    nomeCharset.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    // The mutex serialises threads of this process; sharedModel's lock file serialises processes.
    static std::mutex guarda;
    static QHash<QString, QString> modelos;   // per character set, in this process
    const std::lock_guard<std::mutex> trava(guarda);
    // A reference into the map, so the path sharedModel returns is kept for later calls with the
    // same character set. If sharedModel throws, the entry stays empty and the next call tries
    // again.
    QString& modelo = modelos[charSet];
    if (modelo.isEmpty())
        modelo = sharedModel(QStringLiteral("firebird-8192-%1.fdb").arg(nomeCharset), [&](const QString& caminho) {
            const QString erro =
                CriarBancoFirebird({caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 8192, charSet});
            if (!erro.isEmpty())
                throw std::runtime_error(("cannot create Firebird file: " + erro).toStdString());
        });
    // Each call returns a fresh copy at folder/name, so tests never write to the model itself.
    return copyOfSharedModel(modelo, folder + QLatin1Char('/') + name);
}

QString createSqliteFile(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    // Setting user_version makes SQLite write the file, so the path exists with a valid header.
    execOnSqlite(path, {QStringLiteral("PRAGMA user_version = 1")});
    return path;
}

int closedLocalPort()
{
    // Port 0 lets the system pick a free port, which is closed again, so nothing is listening on
    // it when it is returned. If listen fails, the result is 0.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing, unreadable or empty file all give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncates first; a failed open or a short write throws.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

bool RecordingUiHooks::configurarImpressora(QPrinter& impressora)
{
    // Counts every request, including those answered with false because no output file is
    // configured.
    ++impressoras;
    if (arquivoImpressao.isEmpty())
        return false;
    // Sends the print job to a PDF at arquivoImpressao instead of a printer.
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivoImpressao);
    return true;
}
