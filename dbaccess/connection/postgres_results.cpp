#include "dbaccess/connection/postgres_results.h"

#include <QByteArray>

QString ErroDoResultadoPostgres(PGconn* h, PGresult* r)
{
    const char* primaria = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString erro = primaria ? QString::fromUtf8(primaria) : QString();
    if (!erro.isEmpty()) {
        // The server's own lines after it, in the order psql shows them: what it refused
        // ("Key (id)=(150000) already exists."), its advice, and where in the statement
        // ("COPY numeros, line 150000"). A copy has sent its whole file before it learns
        // of a refusal: these are what name the row.
        for (const int campo : {PG_DIAG_MESSAGE_DETAIL, PG_DIAG_MESSAGE_HINT, PG_DIAG_CONTEXT}) {
            const QString linha = QString::fromUtf8(PQresultErrorField(r, campo)).trimmed();
            if (!linha.isEmpty())
                erro += QLatin1Char('\n') + linha;
        }
    }
    if (erro.isEmpty() && r)
        erro = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    if (erro.isEmpty())
        erro = QString::fromUtf8(PQerrorMessage(h)).trimmed();
    return erro;
}

void LerResultadosPostgres(PGconn* h, QString& erro, qint64& linhas)
{
    while (PGresult* r = PQgetResult(h)) {
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_COMMAND_OK)
            linhas = QByteArray(PQcmdTuples(r)).toLongLong();
        else if (erro.isEmpty() && s != PGRES_COPY_IN)
            erro = ErroDoResultadoPostgres(h, r);
        PQclear(r);
        if (s == PGRES_COPY_IN)
            PQputCopyEnd(h, "copy abandoned");   // never left hanging
    }
}

namespace {

void descartarAviso(void*, const char*) {}

}  // namespace

AvisosPostgresDescartados::AvisosPostgresDescartados(PGconn* h)
    : h_(h), anterior_(h ? PQsetNoticeProcessor(h, &descartarAviso, nullptr) : nullptr)
{
}

AvisosPostgresDescartados::~AvisosPostgresDescartados()
{
    if (h_ && anterior_)
        PQsetNoticeProcessor(h_, anterior_, nullptr);
}
