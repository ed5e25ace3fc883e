#pragma once
// Several statements sent to a MariaDB or MySQL server as one text, in one round trip (the
// connection's multi-statement mode, which QMYSQL always asks for), and their outcomes read
// back in order. The server runs the statements one after another and stops at the first
// that fails: the outcome says how many ran and succeeded, and the failed one's error;
// the statements after it never ran. A group is sent and its results are read later, so
// that the next group can be made meanwhile; until then nothing else may run on the
// connection. Owner thread of the connection only.
#include <QByteArray>
#include <QString>

struct st_mysql;
class QSqlDatabase;

// The client handle of an open QMYSQL (or QMARIADB) database; null for any other.
st_mysql* MariaDbHandle(const QSqlDatabase& db);

class MariaDbStatementGroup {
public:
    struct Outcome {
        int succeeded = 0;   // statements that ran and succeeded, from the first
        QString error;       // not empty: the text of the next one, which failed
        // The server answered another number of statements than were sent: what became of
        // the ones from `succeeded` on is unknown, and error stands for each of them.
        bool unknownRest = false;
    };

    explicit MariaDbStatementGroup(st_mysql* connection) : connection_(connection) {}
    ~MariaDbStatementGroup() { read(0); }
    MariaDbStatementGroup(const MariaDbStatementGroup&) = delete;
    MariaDbStatementGroup& operator=(const MariaDbStatementGroup&) = delete;

    // Sends the statements (each ended by ";") of a group; empty when sent, else the
    // error (the connection is gone).
    QString send(const QByteArray& statements);
    bool inFlight() const { return inFlight_; }
    // Reads the outcome of the group in flight, of `statements` statements, waiting for it.
    Outcome read(int statements);

private:
    st_mysql* connection_;
    bool inFlight_ = false;
};
