/*
 * Sends a SQL text to the connection's database by the route each driver needs. With values it
 * runs one prepared statement with bound parameters; without values, SQLite goes through
 * sqlite3_exec, PostgreSQL through libpq's PQexec, and the rest through one QSqlQuery, with
 * MySQL's extra results drained. ExecutorTextoSQL keeps the QSqlDatabase and its SQLite test
 * between calls and falls back to ExecutarTextoSQL for every other case. Each failure becomes
 * ErroExecucaoSQL, carrying the database's text where there is one. ConexaoEmTransacao asks the
 * native handle of SQLite or PostgreSQL whether a transaction is open.
 */
#include "dbaccess/connection/sql_text_executor.h"

#include "dbaccess/connection/native_handle.h"
#include "dbaccess/connection/postgres_pipeline.h"

#include "common/connection/db_connection.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/script/statement_splitter.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

sqlite3* handleSQLite(const QSqlDatabase& db) { return NativeHandle<sqlite3*>(db, "sqlite3*", "sqlite3*"); }

QString textoErro(const QSqlError& e)
{
    const QString banco = e.databaseText().trimmed();
    return banco.isEmpty() ? e.text().trimmed() : banco;
}

[[noreturn]] void falhar(const QSqlError& e) { throw ErroExecucaoSQL(textoErro(e)); }

void executarSQLite(const QSqlDatabase& db, const QString& sql)
{
    sqlite3* handle = handleSQLite(db);
    if (!handle)
        throw ErroExecucaoSQL(QStringLiteral("A conexão SQLite não está aberta."));
    char* erro = nullptr;
    // sqlite3_exec runs the statements of the text in turn and stops at the first that fails; the
    // message it allocates is freed before the throw.
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const QString texto = erro ? QString::fromUtf8(erro) : QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_free(erro);
        throw ErroExecucaoSQL(texto);
    }
}

// libpq runs a multi-statement text through its simple protocol and answers with the
// last result, or with the first error; QPSQL would report only the first result.
void executarPostgres(const QSqlDatabase& db, const QString& sql);

QVariant valorDoTipo(const QString& tipo, const QVariant& valor)
{
    if (valor.isNull())
        return valor;
    // A QString value is checked for NUL whatever its declared type; an ftString or ftMemo value
    // is checked after its conversion to text.
    const bool texto = tipo == QLatin1String("ftString") || tipo == QLatin1String("ftMemo");
    // No text with NUL reaches a target, bound or not: QPSQL would cut the statement there.
    if ((texto || valor.typeId() == QMetaType::QString) && !TextoAceitoEmLiteral(valor.toString()))
        throw ErroExecucaoSQL(MensagemCaractereNulo());
    if (texto)
        return valor.toString();
    if (tipo == QLatin1String("ftInteger")) {
        bool ok = false;
        // An ftInteger value must convert in full: '12' gives 12, while '12a' or an empty text
        // raises the error.
        const qlonglong n = valor.toLongLong(&ok);
        if (!ok)
            throw ErroExecucaoSQL(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor.toString()));
        return n;
    }
    return valor;
}

void executarComValores(DbConnection& conexao, const QString& sql, const QStringList& tipos, const QVariantList& valores)
{
    // Parameter names are found in the text by the dialect of the connection's kind, so their
    // count is checked against the values before anything is prepared.
    const QStringList parametros = ParametrosDoComando(sql, DialetoScriptDoTipo(conexao.settings().kind));
    if (parametros.size() != valores.size())
        throw ErroExecucaoSQL(QStringLiteral("O comando tem %1 parâmetro(s), mas foram informados %2 valor(es).")
                                  .arg(parametros.size())
                                  .arg(valores.size()));
    QSqlQuery q(conexao.database());
    if (!q.prepare(sql))
        falhar(q.lastError());
    // A single ? makes every value bind by position; otherwise value i binds to the i-th name
    // found, with a colon put before it.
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
    if (!AValores.isEmpty()) {
        executarComValores(conexao, sql, ATipos, AValores);
        return;
    }
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE")) {
        executarSQLite(db, sql);
        return;
    }
    if (driver == QLatin1String("QPSQL")) {
        executarPostgres(db, sql);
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

ExecutorTextoSQL::ExecutorTextoSQL(DbConnection& conexao)
    : conexao_(conexao), db_(conexao.database()), sqlite_(db_.driverName() == QLatin1String("QSQLITE"))
{
}

void ExecutorTextoSQL::executar(const QString& sql, const QStringList& ATipos, const QVariantList& AValores)
{
    // The cached database object is looked up again only once it reports closed, and then the
    // SQLite test is redone for whatever driver it now has.
    if (!db_.isOpen()) {
        // Closed, or closed and opened anew under another driver object.
        db_ = conexao_.database();
        sqlite_ = db_.driverName() == QLatin1String("QSQLITE");
    }
    // The SQLite shortcut skips ExecutarTextoSQL's open check and driver lookup; values, or a
    // database still closed, take the general route, which raises the closed-connection error.
    if (sqlite_ && AValores.isEmpty() && db_.isOpen()) {
        executarSQLite(db_, sql);
        return;
    }
    ExecutarTextoSQL(conexao_, sql, ATipos, AValores);
}

namespace {

void executarPostgres(const QSqlDatabase& db, const QString& sql)
{
    PGconn* h = PostgresHandle(db);
    // PQTRANS_ACTIVE means a command is in progress on the handle, so the text is split by the
    // PostgreSQL dialect and each statement runs through its own QSqlQuery instead of PQexec.
    if (!h || PQtransactionStatus(h) == PQTRANS_ACTIVE) {
        // A query of the caller is still being read: one statement at a time through
        // QPSQL, which knows how to set that query aside.
        for (const ComandoScript& c : DividirScriptSQL(sql, DialetoScript::PostgreSQL).comandos) {
            QSqlQuery q(db);
            if (!q.exec(c.texto))
                falhar(q.lastError());
        }
        return;
    }
    PGresult* r = PQexec(h, sql.toUtf8().constData());
    QString erro;
    switch (PQresultStatus(r)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        break;
    case PGRES_COPY_IN:
        // A COPY FROM STDIN has no data to read here, so it is ended as failed before the error is
        // set, which leaves the connection able to take statements again.
        PQputCopyEnd(h, "COPY FROM STDIN in a script");
        erro = QStringLiteral("COPY ... FROM STDIN não pode ser executado em um script.");
        break;
    case PGRES_COPY_OUT: {
        char* linha = nullptr;
        // A COPY TO STDOUT's rows are read and dropped; the loop stops at -1 when the copy is done
        // or at -2 on failure, whose result then arrives through PQgetResult below.
        while (PQgetCopyData(h, &linha, 0) > 0)
            PQfreemem(linha);
        break;
    }
    default:
        // The text QPSQL gives for a failed statement, as every other statement reports it.
        erro = PostgresDriverErrorText(r, h);
        break;
    }
    PQclear(r);
    // Whatever a COPY left behind is read, so that the connection is free again.
    while (PGresult* resto = PQgetResult(h)) {
        if (erro.isEmpty() && PQresultStatus(resto) == PGRES_FATAL_ERROR)
            erro = PostgresDriverErrorText(resto, h);
        PQclear(resto);
    }
    if (!erro.isEmpty())
        throw ErroExecucaoSQL(erro);
}

}  // namespace

std::optional<bool> ConexaoEmTransacao(DbConnection& conexao)
{
    const QSqlDatabase db = conexao.database();
    if (!db.isOpen())
        return std::nullopt;
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE")) {
        if (sqlite3* h = handleSQLite(db))
            return sqlite3_get_autocommit(h) == 0;
    } else if (driver == QLatin1String("QPSQL")) {
        if (PGconn* h = PostgresHandle(db)) {
            const PGTransactionStatusType s = PQtransactionStatus(h);
            // A failed transaction (INERROR) still counts as open, since it waits for a rollback;
            // idle, active and unknown states read as false.
            return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
        }
    }
    return std::nullopt;
}
