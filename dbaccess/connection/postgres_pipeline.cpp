/*
 * send enters pipeline mode on first use and queues statements, pushing them out after every 32.
 * sync closes a batch. next pairs each statement with its result in order and passes over sync
 * markers. finish drains the markers still due and leaves pipeline mode. The counters these calls
 * share let idle() and finish know what remains to be read.
 */
#include "dbaccess/connection/postgres_pipeline.h"

#include "dbaccess/connection/native_handle.h"

#include <libpq-fe.h>

namespace {

// Statements queued between two pushes to the server: the server starts on them while the
// next ones are being made, and the pushes stay few.
constexpr int kFlushEvery = 32;

}  // namespace

pg_conn* PostgresHandle(const QSqlDatabase& db) { return NativeHandle<PGconn*>(db, "pg_conn*", "PGconn*"); }

QString PostgresDriverErrorText(const pg_result* result, const pg_conn* connection)
{
    if (!result)
        return connection ? QString::fromUtf8(PQerrorMessage(connection)).trimmed() : QString();
    QString texto = QString::fromUtf8(PQresultErrorMessage(result));
    // When the SQLSTATE field is absent, empty parentheses remain after the message.
    texto += QLatin1Char('(') + QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) + QLatin1Char(')');
    return texto.trimmed();
}

bool PostgresPipeline::readyInTransaction() const
{
    return connection_ && PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) == PQTRANS_INTRANS;
}

bool PostgresPipeline::lost() const { return !connection_ || PQstatus(connection_) != CONNECTION_OK; }

QString PostgresPipeline::send(const QByteArray& sql)
{
    // Pipeline mode is entered lazily on the first send and is left only in finish.
    if (PQpipelineStatus(connection_) == PQ_PIPELINE_OFF && PQenterPipelineMode(connection_) != 1)
        return PostgresDriverErrorText(nullptr, connection_);
    if (PQsendQueryParams(connection_, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
        return PostgresDriverErrorText(nullptr, connection_);
    ++due_;
    ++unsynced_;
    // Example: with kFlushEvery 32, the 32nd and 64th sends push the queue out; a sync in between
    // resets the count.
    if (++sinceFlush_ >= kFlushEvery) {
        sinceFlush_ = 0;
        PQflush(connection_);
    }
    return {};
}

void PostgresPipeline::sync()
{
    if (unsynced_ == 0)
        return;
    unsynced_ = 0;
    sinceFlush_ = 0;
    // A failed sync is not counted, so finish does not wait for a marker that will never come.
    if (PQpipelineSync(connection_) == 1)
        ++syncsDue_;
}

PostgresPipeline::Result PostgresPipeline::next()
{
    int vazios = 0;
    for (;;) {
        PGresult* r = PQgetResult(connection_);
        if (!r) {
            // The end of a previous statement's results; a second one in a row means no
            // result will come (the connection is gone).
            if (++vazios < 2 && !lost())
                continue;
            // The statement is counted as answered even on a lost connection, so idle() can still
            // become true.
            due_ = due_ > 0 ? due_ - 1 : 0;
            QString erro = PostgresDriverErrorText(nullptr, connection_);
            if (erro.isEmpty())
                erro = QStringLiteral("O servidor não respondeu ao comando.");
            return {Outcome::Failed, erro};
        }
        const ExecStatusType status = PQresultStatus(r);
        // Sync markers belong to no statement: each is counted off and the loop reads on to the
        // next statement's result.
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            syncsDue_ = syncsDue_ > 0 ? syncsDue_ - 1 : 0;
            continue;
        }
        Result resultado;
        switch (status) {
        case PGRES_COMMAND_OK:
        case PGRES_TUPLES_OK:
        case PGRES_EMPTY_QUERY:
            break;
        case PGRES_PIPELINE_ABORTED:
            // A skipped statement carries no error text; the failure that caused the skip came
            // with an earlier result.
            resultado.outcome = Outcome::Skipped;
            break;
        default:
            resultado.outcome = Outcome::Failed;
            resultado.error = PostgresDriverErrorText(r, connection_);
            break;
        }
        PQclear(r);
        // Whatever else the statement returned, up to the end of its results.
        while (PGresult* resto = PQgetResult(connection_))
            PQclear(resto);
        due_ = due_ > 0 ? due_ - 1 : 0;
        return resultado;
    }
}

void PostgresPipeline::finish() noexcept
{
    if (!connection_ || PQpipelineStatus(connection_) == PQ_PIPELINE_OFF) {
        due_ = unsynced_ = syncsDue_ = sinceFlush_ = 0;
        return;
    }
    // Unsynced statements get a sync first, because results arrive only up to a sync.
    if (unsynced_ > 0 && !lost())
        sync();
    int vazios = 0;
    while (syncsDue_ > 0 && !lost()) {
        PGresult* r = PQgetResult(connection_);
        if (!r) {
            // Reading stops at the third null in a row, so missing markers cannot hold finish in
            // this loop forever.
            if (++vazios > 2)
                break;
            continue;
        }
        vazios = 0;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC)
            --syncsDue_;
        PQclear(r);
    }
    // The counters are reset even when the drain stopped early, so the object reads as idle
    // afterwards.
    due_ = unsynced_ = syncsDue_ = sinceFlush_ = 0;
    PQexitPipelineMode(connection_);
}
