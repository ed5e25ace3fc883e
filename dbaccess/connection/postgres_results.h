#pragma once
// Reading what a PostgreSQL connection's libpq handle answered after a COPY or a statement
// sent through it directly: shared by the copy of a finished file and the copy that the
// bulk insert feeds while it writes its work file.
#include <QString>
#include <QtGlobal>
#include <libpq-fe.h>

// The server's primary message for the result followed, one a line, by its detail, hint
// and context where it gives them; else the result's whole text, else the connection's
// last error.
QString ErroDoResultadoPostgres(PGconn* h, PGresult* r);

// Reads every result left, so that the connection takes statements again; the first error
// and the copy's row count are kept. A copy still waiting for data is ended as failed.
void LerResultadosPostgres(PGconn* h, QString& erro, qint64& linhas);

// While it lives, the notices the server sends on the connection (a trigger's RAISE
// NOTICE for every copied row, say) are dropped: they are no failure, and libpq's own
// processor would write each to the standard error. The driver installs no processor of
// its own, so the one put back afterwards is libpq's (which takes no argument).
class AvisosPostgresDescartados {
public:
    explicit AvisosPostgresDescartados(PGconn* h);
    ~AvisosPostgresDescartados();
    AvisosPostgresDescartados(const AvisosPostgresDescartados&) = delete;
    AvisosPostgresDescartados& operator=(const AvisosPostgresDescartados&) = delete;

private:
    PGconn* h_;
    PQnoticeProcessor anterior_;
};
