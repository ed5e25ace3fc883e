/*
 * Opens, tracks and releases one QtSql connection per DbConnection. open() first releases any
 * previous state, then stores the settings and gives the connection a process-unique name. It
 * sends the file kinds to openStaged, which checks the source path and opens an empty SQLite file
 * in a new temporary folder. Every other kind goes to openQtSql, which picks a QtSql driver and
 * its options per kind. A failure raises DbConnectionError after release() has undone the partial
 * state, and release() also runs on close and on destruction.
 */
#include "common/connection/db_connection.h"

#include "common/kb/firebird_environment.h"
#include "common/kb/kb_sql_driver.h"
#include "common/connection/odbc_server.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>

namespace {

// Shared by every DbConnection in every thread; it is atomic so two threads opening at once never
// draw the same number, since QtSql connection names must be unique in the process.
std::atomic<quint64> proximoNumeroConexao{1};

// Every failure in this file goes through here; toStdString gives UTF-8, which the std::string
// constructor of ErroOstravelt reads back into texto().
[[noreturn]] void falhar(const QString& texto) { throw DbConnectionError(texto.toStdString()); }

// An ODBC attribute value in braces, so that ";" or "}" in it cannot change the string.
QString odbcQuote(const QString& valor)
{
    // Only the closing brace is doubled, as ODBC reads braced values: "pa}ss" becomes "{pa}}ss}".
    QString v = valor;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString odbcQuoteSeNecessario(const QString& valor)
{
    // Plain values pass unchanged, so "user" stays "user" while "a;b" becomes "{a;b}".
    static const QRegularExpression especiais(QStringLiteral("[;{}]"));
    return valor.contains(especiais) ? odbcQuote(valor) : valor;
}

int portaObrigatoria(const QString& texto)
{
    bool ok = false;
    // Surrounding spaces are ignored, but empty or non-numeric text fails, so a kind that calls
    // this without first testing for empty text requires a port.
    const int porta = texto.trimmed().toInt(&ok);
    if (!ok)
        falhar(QStringLiteral("'%1' não é um número de porta válido").arg(texto.trimmed()));
    return porta;
}

// Builds the ODBC connection string of the kinds that Linux reaches through a driver manager.
QString stringOdbcComDriver(const QString& driver, const QList<QPair<QString, QString>>& atributos)
{
    // Every value is braced and no key is: driver FreeTDS with SERVER "db1" gives
    // DRIVER={FreeTDS};SERVER={db1}.
    QString texto = QStringLiteral("DRIVER=") + odbcQuote(driver);
    for (const auto& [chave, valor] : atributos)
        texto += QLatin1Char(';') + chave + QLatin1Char('=') + odbcQuote(valor);
    return texto;
}

}  // namespace

// Every occurrence of the password is replaced, matching case exactly.
QString OcultarSenha(QString texto, const QString& senha)
{
    // Very short passwords would mangle any text; they are not echoed by drivers anyway.
    if (senha.size() >= 4)
        texto.replace(senha, QStringLiteral("****"));
    return texto;
}

DbConnection::DbConnection(Layer layer, QString nome) : layer_(layer), nome_(std::move(nome)) {}

DbConnection::~DbConnection() { release(); }

bool DbConnection::connected() const
{
    // open_ alone is not enough, because the QtSql connection may have been closed underneath; the
    // lookup passes false so it never reopens it.
    return open_ && QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase DbConnection::database() const
{
    // Before open() and after release() the name is empty, and an invalid handle is returned
    // without looking any connection up.
    if (connectionName_.isEmpty())
        return {};
    return QSqlDatabase::database(connectionName_, false);
}

QString DbConnection::stagingFile() const
{
    // Empty for connections that are not staged; the file lives inside the temporary folder and is
    // deleted with it.
    return stagingDir_ ? stagingDir_->filePath(QStringLiteral("staging.sqlite")) : QString();
}

void DbConnection::release()
{
    // The staged state is dropped first, before the connection and the temporary folder go.
    staged_.reset();
    if (!connectionName_.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
        connectionName_.clear();
    }
    // The folder is deleted only after the SQLite connection on its file has been removed.
    stagingDir_.reset();
    // Each step checks or resets its own member, so release() may run any number of times,
    // including from the destructor after close().
    open_ = false;
    servidorOdbc_.reset();
}

void DbConnection::close() { release(); }

QString DbConnection::tipoLiterais() const
{
    // The name is trimmed here as in open(). For ODBC, a recognised server behind the driver wins,
    // so an ODBC source on MariaDB reports "MySQL". Otherwise an unknown kind gives the stored
    // text unchanged.
    const auto tipo = KindFromName(settings_.kind.trimmed());
    if (tipo == DatabaseKind::ODBC && servidorOdbc_)
        return KindName(*servidorOdbc_);
    return tipo ? KindName(*tipo) : settings_.kind;
}

void DbConnection::open(const ConnectionSettings& settings)
{
    // Reopening first drops everything of the previous connection, including its staged data and
    // its ODBC server kind.
    release();
    settings_ = settings;
    // The flag is written into settings_, not into the caller's copy, so the settings() handed to
    // a clone carry the knowledge-base flag even when only setBaseConhecimento was used.
    if (baseConhecimento_)
        settings_.knowledgeBase = true;
    const auto kind = KindFromName(settings.kind.trimmed());
    if (!kind)
        falhar(QStringLiteral("Tipo de base de dados desconhecido: %1").arg(settings.kind));
    // The name joins the component name and the counter, e.g. "SQLConectionBaseOrigem#7", and
    // takes a fresh number on every open.
    connectionName_ = QStringLiteral("%1#%2").arg(nome_).arg(proximoNumeroConexao++);
    try {
        // openStaged takes the caller's settings, while openQtSql takes the stored ones with the
        // knowledge-base flag applied.
        if (IsStagedKind(*kind))
            openStaged(settings, *kind);
        else
            openQtSql(settings_);
    } catch (...) {
        // A partial open leaves nothing behind: the connection name is removed and cleared, the
        // temporary folder is deleted, and open_ stays false.
        release();
        throw;
    }
    open_ = true;
}

void DbConnection::openStaged(const ConnectionSettings& s, DatabaseKind kind)
{
    const QString caminho = s.database.trimmed();
    const QFileInfo info(caminho);
    switch (kind) {
    case DatabaseKind::CSV:
    case DatabaseKind::Paradox:
        // The folder kinds need an existing, readable folder; an empty path is reported as a
        // missing folder.
        if (caminho.isEmpty() || !info.isDir())
            falhar(QStringLiteral("A pasta '%1' não existe.").arg(caminho));
        if (!info.isReadable())
            falhar(QStringLiteral("Sem permissão de leitura na pasta '%1'.").arg(caminho));
        break;
    case DatabaseKind::Excel: {
        // The version must be exactly XLS or XLSX after trimming; after that, the file checks of
        // Access apply as well.
        const QString versao = s.driverVersion.trimmed();
        if (versao != QLatin1String("XLS") && versao != QLatin1String("XLSX"))
            falhar(QStringLiteral("Versão de planilha não suportada: '%1'. Use XLS ou XLSX.").arg(versao));
        [[fallthrough]];
    }
    case DatabaseKind::Access:
        if (caminho.isEmpty() || !info.isFile())
            falhar(QStringLiteral("O arquivo '%1' não existe.").arg(caminho));
        if (!info.isReadable())
            falhar(QStringLiteral("Sem permissão de leitura no arquivo '%1'.").arg(caminho));
        break;
    default:
        break;
    }
    // Each staged connection gets its own folder. QTemporaryDir replaces XXXXXX with random
    // characters and removes the folder and its contents when stagingDir_ is reset.
    stagingDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ostravelt-staging-XXXXXX"));
    if (!stagingDir_->isValid())
        falhar(QStringLiteral("Não foi possível criar a pasta temporária: %1").arg(stagingDir_->errorString()));
    // The source file or folder is only checked here; the connection opens an empty SQLite file
    // inside the temporary folder.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(stagingFile());
    if (!db.open())
        falhar(db.lastError().text());
}

void DbConnection::openQtSql(const ConnectionSettings& s)
{
    // open() rejects unknown kinds before calling this, so the lookup always succeeds here.
    const DatabaseKind kind = *KindFromName(s.kind.trimmed());
    const QString servidor = s.server.trimmed();
    const QString base = s.database.trimmed();
    const QString usuario = s.user.trimmed();
    // The password is trimmed like the other fields, so leading or trailing spaces never reach the
    // server.
    const QString senha = s.password.trimmed();

    QSqlDatabase db;
    switch (kind) {
    case DatabaseKind::Firebird:
    case DatabaseKind::Interbase: {
        const QString dialeto = s.dialect.trimmed();
        // Only dialect 3, or no dialect at all, is accepted.
        if (!dialeto.isEmpty() && dialeto != QLatin1String("3"))
            falhar(QStringLiteral("Dialeto SQL %1 não suportado: use o dialeto 3.").arg(dialeto));
        PrepararAmbienteFirebird();
        QString driver = QStringLiteral("QIBASE");
        // Either flag switches to the knowledge-base driver, but the charset is set on the
        // attachment only for the knowledge base itself.
        if (s.knowledgeBase || s.exactFirebirdReads) {
            RegistrarDriverBaseConhecimento();
            driver = QString::fromLatin1(kDriverBaseConhecimento);
        }
        db = QSqlDatabase::addDatabase(driver, connectionName_);
        if (s.knowledgeBase && !s.charSet.trimmed().isEmpty())
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + s.charSet.trimmed());
        db.setHostName(servidor);   // empty: the embedded engine opens the file in this process
        db.setDatabaseName(base);
        // An empty user name becomes SYSDBA.
        db.setUserName(usuario.isEmpty() ? QStringLiteral("SYSDBA") : usuario);
        db.setPassword(senha);
        break;
    }
    case DatabaseKind::MySQL:
        db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName_);
        // A server text beginning with "/" is a socket path, e.g. "/run/mysqld/mysqld.sock", and
        // then no host name is set; the 60-second connect timeout applies either way.
        if (servidor.startsWith(QLatin1Char('/')))
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=%1;MYSQL_OPT_CONNECT_TIMEOUT=60").arg(servidor));
        else {
            db.setHostName(servidor);
            db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=60"));
        }
        // The port travels in the dialect field; an empty field keeps the driver's default port.
        if (!s.dialect.trimmed().isEmpty())
            db.setPort(portaObrigatoria(s.dialect));
        db.setDatabaseName(base);
        db.setUserName(usuario);
        db.setPassword(senha);
        break;
    case DatabaseKind::PostgreSQL:
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
        // PostgreSQL always reads the port, so an empty dialect field fails the open.
        db.setPort(portaObrigatoria(s.dialect));
        db.setHostName(servidor);
        db.setDatabaseName(base);
        db.setUserName(usuario);
        db.setPassword(senha);
        db.setConnectOptions(QStringLiteral("connect_timeout=60"));
        break;
    case DatabaseKind::SQLite:
        // A missing file is an error, not a new empty database.
        if (base.isEmpty() || !QFileInfo(base).isFile())
            falhar(QStringLiteral("O arquivo '%1' não existe.").arg(base));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(base);
        // Waits up to 30000 ms for a lock held by another connection before a statement fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        break;
    case DatabaseKind::Oracle:
        // Without the QOCI plugin the Oracle ODBC driver is used: server "db1" and base "ORCL"
        // with no port give DBQ={db1:1521/ORCL}.
        if (QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI"))) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QOCI"), connectionName_);
            db.setHostName(servidor);
            if (!s.dialect.trimmed().isEmpty())
                db.setPort(portaObrigatoria(s.dialect));
            db.setDatabaseName(base);
            db.setUserName(usuario);
            db.setPassword(senha);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
            const QString porta = s.dialect.trimmed().isEmpty() ? QStringLiteral("1521") : s.dialect.trimmed();
            db.setDatabaseName(stringOdbcComDriver(QStringLiteral("Oracle"),
                                                   {{QStringLiteral("DBQ"), servidor + QLatin1Char(':') + porta + QLatin1Char('/') + base},
                                                    {QStringLiteral("UID"), usuario},
                                                    {QStringLiteral("PWD"), senha}}));
        }
        break;
    case DatabaseKind::SQLServer: {
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        // FreeTDS is given TDS protocol 7.4 and UTF-8 client text; Windows authentication replaces
        // UID and PWD with Trusted_Connection.
        QList<QPair<QString, QString>> atributos = {{QStringLiteral("SERVER"), servidor},
                                                    {QStringLiteral("DATABASE"), base},
                                                    {QStringLiteral("TDS_Version"), QStringLiteral("7.4")},
                                                    {QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")}};
        if (s.windowsAuthentication)
            atributos << qMakePair(QStringLiteral("Trusted_Connection"), QStringLiteral("Yes"));
        else
            atributos << qMakePair(QStringLiteral("UID"), usuario) << qMakePair(QStringLiteral("PWD"), senha);
        db.setDatabaseName(stringOdbcComDriver(QStringLiteral("FreeTDS"), atributos));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=60"));
        break;
    }
    case DatabaseKind::SyBase90: {
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        // ENG names the engine and DBF the database file; under Windows authentication, Integrated
        // replaces user and password.
        QList<QPair<QString, QString>> atributos = {{QStringLiteral("ENG"), servidor},
                                                    {QStringLiteral("DBF"), base}};
        if (s.windowsAuthentication)
            atributos << qMakePair(QStringLiteral("Integrated"), QStringLiteral("Yes"));
        else
            atributos << qMakePair(QStringLiteral("UID"), usuario) << qMakePair(QStringLiteral("PWD"), senha);
        db.setDatabaseName(stringOdbcComDriver(QStringLiteral("SQL Anywhere 9"), atributos));
        break;
    }
    case DatabaseKind::ODBC:
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        // QODBC appends "DSN=", ";UID=" and ";PWD=" to these values as they are: quote them
        // when they hold a character that would end or open a value. Only then, because some
        // drivers keep the braces (psqlODBC takes "{user}" as the user name, and looks the
        // data source's settings up under "{name}").
        db.setDatabaseName(odbcQuoteSeNecessario(base));
        // An empty user or password is left unset on the connection.
        if (!usuario.isEmpty())
            db.setUserName(odbcQuoteSeNecessario(usuario));
        if (!senha.isEmpty())
            db.setPassword(odbcQuoteSeNecessario(senha));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=60"));
        break;
    // The staged kinds never reach here, because open() routes them to openStaged.
    default:
        falhar(QStringLiteral("Tipo de base de dados sem conexão direta: %1").arg(s.kind));
    }
    // Exact numerics on every connection: NUMERIC and DECIMAL values come as decimal text
    // instead of passing through a double (and MySQL's doubles as their shortest text).
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The driver's error text goes through OcultarSenha with the trimmed password before it is
    // raised.
    if (!db.open())
        falhar(OcultarSenha(db.lastError().text(), senha));
    // Asked only after a successful open, because the server name comes from the live connection
    // handle; a name of no known kind leaves servidorOdbc_ empty.
    if (kind == DatabaseKind::ODBC)
        servidorOdbc_ = TipoDoServidorOdbc(NomeServidorOdbc(db));
    // Applies to MySQL itself and to ODBC sources whose server was recognised as MySQL or MariaDB.
    if (kind == DatabaseKind::MySQL || servidorOdbc_ == DatabaseKind::MySQL) {
        // Every text literal escapes its backslashes; a session that reads them as plain
        // characters would store them doubled. And the session is strict on every table: a
        // value a column cannot hold (too long, out of range, a character outside its
        // character set) is an error instead of being cut or replaced without a word.
        QSqlQuery modo(db);
        // Example: a session mode of "ANSI_QUOTES" becomes "ANSI_QUOTES,STRICT_ALL_TABLES". An
        // empty mode is turned into NULL by NULLIF, CONCAT_WS skips it, and the result is
        // "STRICT_ALL_TABLES".
        modo.exec(QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', "
                                 "NULLIF(REPLACE(@@SESSION.sql_mode, 'NO_BACKSLASH_ESCAPES', ''), ''), "
                                 "'STRICT_ALL_TABLES')"));
    }
}
