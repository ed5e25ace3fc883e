/*
 * Runs an SQL text on an open connection and reports whether that connection is inside a
 * transaction, turning each driver failure into ErroExecucaoSQL. ExecutarTextoSQL takes one of
 * three paths. With values, the statement is prepared and its parameters, found by
 * ParametrosDoComando for the connection's dialect, are bound in order. On SQLite without values,
 * the whole text goes to sqlite3_exec on the native handle, which runs every statement of a
 * script. Otherwise QSqlQuery runs it, and on MySQL/MariaDB each later result is drained.
 * ConexaoEmTransacao asks the native SQLite or PostgreSQL handle.
 */
#include "dbaccess/sql_text_executor.h"

#include "common/db_connection.h"
#include "dbaccess/statement_splitter.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The driver's handle() is a QVariant wrapping the native pointer. Its type name is compared with
// nomeTipo before the cast, so a handle of another driver gives nullptr instead of being misread.
// A missing driver or an invalid handle also gives nullptr.
template <typename T>
T handleNativo(const QSqlDatabase& db, const char* nomeTipo)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), nomeTipo) != 0)
        return nullptr;
    return *static_cast<const T*>(h.constData());
}

// Prefers the database's own message and falls back to the driver's text when that message is
// blank after trimming.
QString textoErro(const QSqlError& e)
{
    const QString banco = e.databaseText().trimmed();
    return banco.isEmpty() ? e.text().trimmed() : banco;
}

[[noreturn]] void falhar(const QSqlError& e) { throw ErroExecucaoSQL(textoErro(e)); }

void executarSQLite(const QSqlDatabase& db, const QString& sql)
{
    sqlite3* handle = handleNativo<sqlite3*>(db, "sqlite3*");
    if (!handle)
        throw ErroExecucaoSQL(QStringLiteral("A conexão SQLite não está aberta."));
    // sqlite3_exec allocates the error message; it is copied to a QString before sqlite3_free
    // releases it. When no message was produced, sqlite3_errmsg supplies one.
    char* erro = nullptr;
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const QString texto = erro ? QString::fromUtf8(erro) : QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_free(erro);
        throw ErroExecucaoSQL(texto);
    }
}

// A null value passes unchanged for every type. ftInteger becomes a 64-bit integer, so "42" gives
// 42 and "4x" raises. Any other type name passes the value as it is, including the empty name used
// when there are fewer types than values.
QVariant valorDoTipo(const QString& tipo, const QVariant& valor)
{
    if (valor.isNull())
        return valor;
    if (tipo == QLatin1String("ftString") || tipo == QLatin1String("ftMemo"))
        return valor.toString();
    if (tipo == QLatin1String("ftInteger")) {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        if (!ok)
            throw ErroExecucaoSQL(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor.toString()));
        return n;
    }
    return valor;
}

void executarComValores(DbConnection& conexao, const QString& sql, const QStringList& tipos, const QVariantList& valores)
{
    // Each distinct name is listed once, so the value count must match the distinct names. For
    // example, "WHERE a = :x AND b = :y" gives ["x", "y"] and needs two values. A name repeated in
    // the text takes a single value.
    const QStringList parametros = ParametrosDoComando(sql, DialetoScriptDoTipo(conexao.settings().kind));
    if (parametros.size() != valores.size())
        throw ErroExecucaoSQL(QStringLiteral("O comando tem %1 parâmetro(s), mas foram informados %2 valor(es).")
                                  .arg(parametros.size())
                                  .arg(valores.size()));
    QSqlQuery q(conexao.database());
    if (!q.prepare(sql))
        falhar(q.lastError());
    // When any "?" appears, every value is bound by index; otherwise value i goes to the i-th
    // listed name.
    const bool posicional = parametros.contains(QStringLiteral("?"));
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant v = valorDoTipo(i < tipos.size() ? tipos.at(i) : QString(), valores.at(i));
        if (posicional)
            q.bindValue(i, v);
        else
            q.bindValue(QLatin1Char(':') + parametros.at(i), v);
    }
    if (!q.exec())
        falhar(q.lastError());
}

}  // namespace

void ExecutarTextoSQL(DbConnection& conexao, const QString& sql, const QStringList& ATipos, const QVariantList& AValores)
{
    const QSqlDatabase db = conexao.database();
    if (!db.isOpen())
        throw ErroExecucaoSQL(QStringLiteral("A conexão não está aberta."));
    // Any value makes the text a single prepared statement. Without values it may be a whole
    // script on SQLite.
    if (!AValores.isEmpty()) {
        executarComValores(conexao, sql, ATipos, AValores);
        return;
    }
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE")) {
        executarSQLite(db, sql);
        return;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        falhar(q.lastError());
    if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB")) {
        // The results of every statement must be read; a later statement's error shows here.
        while (q.nextResult()) {
        }
        if (q.lastError().type() != QSqlError::NoError)
            falhar(q.lastError());
    }
}

// nullopt means unknown: the connection is closed, its driver is neither SQLite nor PostgreSQL, or
// the native handle is unavailable.
std::optional<bool> ConexaoEmTransacao(DbConnection& conexao)
{
    const QSqlDatabase db = conexao.database();
    if (!db.isOpen())
        return std::nullopt;
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE")) {
        if (sqlite3* h = handleNativo<sqlite3*>(db, "sqlite3*"))
            return sqlite3_get_autocommit(h) == 0;
    } else if (driver == QLatin1String("QPSQL")) {
        if (PGconn* h = handleNativo<PGconn*>(db, "PGconn*")) {
            const PGTransactionStatusType s = PQtransactionStatus(h);
            // A failed transaction (INERROR) still counts, since it stays open until it is ended.
            // Idle and active states give false.
            return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
        }
    }
    return std::nullopt;
}
