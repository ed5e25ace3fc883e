#include "dbaccess/connection/connection_loss.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/connection/native_handle.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>

namespace {

// A statement that only a lost connection makes fail, per server kind; empty where none is known.
QString sondaDoTipo(const QString& driver, const QString& tipo)
{
    if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB"))
        return QStringLiteral("SELECT 1");
    if (IsFirebirdFamily(tipo))
        return QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    if (IsKind(tipo, DatabaseKind::Oracle))
        return QStringLiteral("SELECT 1 FROM DUAL");
    if (IsKind(tipo, DatabaseKind::MySQL) || IsKind(tipo, DatabaseKind::PostgreSQL) || IsKind(tipo, DatabaseKind::SQLServer))
        return QStringLiteral("SELECT 1");
    return {};
}

QString textoPostgres(const QSqlDatabase& db)
{
    PGconn* conexao = DriverNativeHandle<PGconn*>(db, "pg_conn*", "PGconn*");
    return conexao ? QString::fromUtf8(PQerrorMessage(conexao)).simplified() : QString();
}

}  // namespace

std::optional<QString> ConexaoPerdida(DbConnection& conexao, const QString& erroDoComando)
{
    const QSqlDatabase db = conexao.database();
    const QString driver = db.driverName();
    const auto texto = [&](const QString& doDriver) {
        const QString comando = erroDoComando.simplified();
        if (!comando.isEmpty())
            return comando;
        return doDriver.isEmpty() ? QStringLiteral("A conexão não está aberta.") : doDriver;
    };
    if (!db.isOpen())
        return texto(driver == QLatin1String("QPSQL") ? textoPostgres(db) : QString());
    // PostgreSQL's driver closes on a lost server; a failed transaction would fail the
    // probe as well, so it is never asked.
    if (driver == QLatin1String("QPSQL") || driver == QLatin1String("QSQLITE"))
        return std::nullopt;
    const QString sonda = sondaDoTipo(driver, conexao.tipoLiterais());
    if (sonda.isEmpty())
        return std::nullopt;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(sonda))
        return std::nullopt;
    const QSqlError e = q.lastError();
    // MySQL's "Commands out of sync": the client still had results to read; the server
    // answered, so it is not gone.
    if (e.nativeErrorCode() == QLatin1String("2014"))
        return std::nullopt;
    return texto(e.databaseText().trimmed().isEmpty() ? e.text().simplified() : e.databaseText().simplified());
}
