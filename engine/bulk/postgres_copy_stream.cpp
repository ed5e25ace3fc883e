#include "engine/bulk/postgres_copy_stream.h"

#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/native_handle.h"
#include "dbaccess/connection/postgres_results.h"
#include "dbaccess/connection/sql_error.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

const char* const kPonto = "SAVEPOINT ostravelt_copia";
const char* const kVoltar = "ROLLBACK TO SAVEPOINT ostravelt_copia";
const char* const kLiberar = "RELEASE SAVEPOINT ostravelt_copia";

PGconn* pg(void* h) { return static_cast<PGconn*>(h); }

// Runs a statement without result rows; its error text, or empty.
QString executar(PGconn* h, const char* comando)
{
    PGresult* r = PQexec(h, comando);
    QString erro = PQresultStatus(r) == PGRES_COMMAND_OK ? QString() : ErroDoResultadoPostgres(h, r);
    PQclear(r);
    qint64 linhas = 0;
    LerResultadosPostgres(h, erro, linhas);
    return erro;
}

}  // namespace

CopiaPostgreSQL::CopiaPostgreSQL(DbConnection& conexao, TransacaoConexao& transacao) : conexao_(conexao), transacao_(transacao)
{
}

CopiaPostgreSQL::~CopiaPostgreSQL() { abandonar(); }

bool CopiaPostgreSQL::iniciar(const QString& comando)
{
    if (aberta())
        return false;
    PGconn* h = DriverNativeHandle<PGconn*>(conexao_.database(), "pg_conn*", "PGconn*");
    if (!h || PQstatus(h) != CONNECTION_OK || PQtransactionStatus(h) == PQTRANS_ACTIVE)
        return false;
    try {
        transacao_.iniciar();
    } catch (const std::exception&) {
        return false;   // the load begins it again and reports why it cannot
    }
    // Only inside a transaction block can the copy be undone on its own.
    if (PQtransactionStatus(h) != PQTRANS_INTRANS || !executar(h, kPonto).isEmpty())
        return false;
    PGresult* inicio = PQexec(h, comando.toUtf8().constData());
    const bool copia = PQresultStatus(inicio) == PGRES_COPY_IN;
    PQclear(inicio);
    if (!copia) {
        QString erro;
        qint64 linhas = 0;
        LerResultadosPostgres(h, erro, linhas);
        handle_ = h;
        voltarAoPonto();
        handle_ = nullptr;
        return false;
    }
    handle_ = h;
    estado_ = Estado::Aberta;
    erro_.clear();
    return true;
}

bool CopiaPostgreSQL::enviar(const QByteArray& bloco)
{
    if (estado_ != Estado::Aberta)
        return false;
    if (PQputCopyData(pg(handle_), bloco.constData(), int(bloco.size())) != 1) {
        erro_ = QString::fromUtf8(PQerrorMessage(pg(handle_))).trimmed();
        estado_ = Estado::Recusada;
        return false;
    }
    if (servidorRecusou()) {
        estado_ = Estado::Recusada;
        return false;
    }
    return true;
}

// While a copy runs the server says nothing but notices, unless it has refused the copy:
// then its error waits on the socket, where it can be seen before libpq takes it in (libpq
// keeps it until the copy ends). A look that cannot tell (an encrypted connection, or the
// error already taken in) finds nothing, and the end of the copy reports it.
bool CopiaPostgreSQL::servidorRecusou()
{
    PGconn* h = pg(handle_);
    const int socket = PQsocket(h);
    for (;;) {
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            return false;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
            return true;
        if (PQsslInUse(h))
            return false;
        char tipo = 0;
        const ssize_t n = ::recv(socket, &tipo, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0)
            return true;   // the server closed the connection
        if (n < 0)
            return false;
        if (tipo == 'E')
            return true;
        // A notice or a parameter: libpq takes it (the next block's call clears it).
        if (!PQconsumeInput(h))
            return true;
        if (PQputCopyData(h, "", 0) != 1)
            return true;
    }
}

qint64 CopiaPostgreSQL::concluir()
{
    if (!aberta())
        throw ErroExecucaoSQL(QStringLiteral("Não há cópia em andamento na conexão PostgreSQL."));
    PGconn* h = pg(handle_);
    QString erro = erro_;
    qint64 linhas = 0;
    if (PQputCopyEnd(h, nullptr) != 1 && erro.isEmpty())
        erro = QString::fromUtf8(PQerrorMessage(h)).trimmed();
    QString doServidor;
    LerResultadosPostgres(h, doServidor, linhas);
    if (!doServidor.isEmpty())
        erro = doServidor;   // the server's reason comes first
    estado_ = Estado::Fechada;
    if (erro.isEmpty())
        erro = executar(h, kLiberar);
    if (!erro.isEmpty()) {
        voltarAoPonto();
        handle_ = nullptr;
        throw ErroExecucaoSQL(erro);
    }
    handle_ = nullptr;
    return linhas;
}

void CopiaPostgreSQL::abandonar() noexcept
{
    if (!aberta())
        return;
    PGconn* h = pg(handle_);
    PQputCopyEnd(h, "the load was given up");
    QString erro;
    qint64 linhas = 0;
    LerResultadosPostgres(h, erro, linhas);
    estado_ = Estado::Fechada;
    voltarAoPonto();
    handle_ = nullptr;
}

void CopiaPostgreSQL::voltarAoPonto() noexcept
{
    PGconn* h = pg(handle_);
    if (!h || PQstatus(h) != CONNECTION_OK)
        return;
    executar(h, kVoltar);
    executar(h, kLiberar);
}
