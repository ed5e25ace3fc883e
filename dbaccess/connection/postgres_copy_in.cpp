/*
 * Works on the libpq handle beneath a QPSQL connection, whether or not the connection reads as
 * open. PostgreSQLEmTransacao reads the handle's transaction status. EnviarArquivoCopyPostgreSQL
 * checks the handle and the file, starts the copy, streams the file with PQputCopyData and ends
 * it. It then passes its error and row count to LerResultadosPostgres before deciding whether to
 * raise.
 */
#include "dbaccess/connection/postgres_copy_in.h"

#include "common/connection/db_connection.h"
#include "dbaccess/connection/native_handle.h"
#include "dbaccess/connection/postgres_results.h"
#include "dbaccess/connection/sql_error.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>

namespace {

PGconn* handlePostgres(const QSqlDatabase& db) { return DriverNativeHandle<PGconn*>(db, "pg_conn*", "PGconn*"); }

}  // namespace

bool PostgreSQLEmTransacao(DbConnection& conexao)
{
    PGconn* h = handlePostgres(conexao.database());
    if (!h)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(h);
    // PQTRANS_INERROR counts as well: a failed block stays open until it is rolled back.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
}

qint64 EnviarArquivoCopyPostgreSQL(DbConnection& conexao, const QString& comando, const QString& arquivo)
{
    PGconn* h = handlePostgres(conexao.database());
    if (!h || PQstatus(h) != CONNECTION_OK)
        throw ErroExecucaoSQL(QStringLiteral("A conexão PostgreSQL não está aberta."));
    // PQTRANS_ACTIVE means a command is still in progress on the handle.
    if (PQtransactionStatus(h) == PQTRANS_ACTIVE)
        throw ErroExecucaoSQL(QStringLiteral("A conexão PostgreSQL está ocupada com outro comando."));
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErroExecucaoSQL(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, entrada.errorString()));

    const AvisosPostgresDescartados avisos(h);
    PGresult* inicio = PQexec(h, comando.toUtf8().constData());
    QString erro;
    qint64 linhas = 0;
    if (PQresultStatus(inicio) != PGRES_COPY_IN) {
        erro = ErroDoResultadoPostgres(h, inicio);
        if (erro.isEmpty())
            erro = QStringLiteral("O comando não é uma cópia a partir da entrada padrão (COPY ... FROM STDIN).");
        PQclear(inicio);
        // The remaining results are read before raising, so the connection is free again for the
        // next command.
        LerResultadosPostgres(h, erro, linhas);
        throw ErroExecucaoSQL(erro);
    }
    PQclear(inicio);

    QByteArray bloco;
    bool enviado = true;
    while (enviado) {
        // The file goes in blocks of 262144 bytes (256 KiB); a 600 KiB file goes as 256, 256 and
        // 88 KiB.
        bloco = entrada.read(256 * 1024);
        if (bloco.isEmpty())
            break;
        enviado = PQputCopyData(h, bloco.constData(), static_cast<int>(bloco.size())) == 1;
    }
    // A refused block stops the loop, no copy end is sent, and the handle's message becomes the
    // error.
    if (!enviado) {
        erro = QString::fromUtf8(PQerrorMessage(h)).trimmed();
    } else if (entrada.error() != QFileDevice::NoError) {
        erro = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, entrada.errorString());
        // Ending the copy with an error message makes the server fail the COPY instead of keeping
        // partial data.
        PQputCopyEnd(h, "the work file could not be read");
    } else if (PQputCopyEnd(h, nullptr) != 1) {
        erro = QString::fromUtf8(PQerrorMessage(h)).trimmed();
    }
    LerResultadosPostgres(h, erro, linhas);
    if (!erro.isEmpty())
        throw ErroExecucaoSQL(erro);
    return linhas;
}
