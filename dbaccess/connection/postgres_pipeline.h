#pragma once
// Statements sent to a PostgreSQL server one after another without waiting for each answer
// (libpq's pipeline mode), on the libpq connection of an open QPSQL database, and their
// outcomes read back in the order they were sent. A sync ends what was sent so far and
// pushes it to the server; results are read only up to the last sync. Within one sync a
// failed statement makes the server skip every later one up to the sync: those come back
// as skipped, never run. While statements are due the connection belongs to this object:
// nothing else may run on it until finish() has read every result and left pipeline mode.
// Statements take no parameters and must be single statements (the extended protocol).
// Owner thread of the connection only.
#include <QByteArray>
#include <QString>

struct pg_conn;
struct pg_result;
class QSqlDatabase;

// The libpq connection of an open QPSQL database; null for any other.
pg_conn* PostgresHandle(const QSqlDatabase& db);

// The text of a failed statement as QPSQL reports it (its database text, trimmed): libpq's
// message for the result followed by the SQLSTATE in parentheses; the connection's message
// when there is no result.
QString PostgresDriverErrorText(const pg_result* result, const pg_conn* connection);

class PostgresPipeline {
public:
    enum class Outcome { Succeeded, Failed, Skipped };
    struct Result {
        Outcome outcome = Outcome::Succeeded;
        QString error;   // Failed: the error's text
    };

    explicit PostgresPipeline(pg_conn* connection) : connection_(connection) {}
    ~PostgresPipeline() { finish(); }
    PostgresPipeline(const PostgresPipeline&) = delete;
    PostgresPipeline& operator=(const PostgresPipeline&) = delete;

    // Whether the connection is idle inside a transaction block (nothing being read on it),
    // the only state in which statements are sent here.
    bool readyInTransaction() const;
    // Nothing sent whose result is still due.
    bool idle() const { return due_ == 0 && syncsDue_ == 0; }

    // Queues one statement (entering pipeline mode first when needed). Returns the error
    // when libpq refuses it (the connection is gone); nothing is then due for it.
    QString send(const QByteArray& sql);
    // Ends what was sent with a sync and pushes it out to the server.
    void sync();
    // The outcome of the next statement sent before the last sync, waiting for it.
    Result next();
    // Reads and drops every result still due and leaves pipeline mode. Never raises.
    void finish() noexcept;
    // The connection to the server is gone.
    bool lost() const;

private:
    pg_conn* connection_;
    int due_ = 0;              // statements sent whose result was not read
    int unsynced_ = 0;         // statements sent after the last sync
    int syncsDue_ = 0;         // syncs sent whose end was not read
    int sinceFlush_ = 0;
};
