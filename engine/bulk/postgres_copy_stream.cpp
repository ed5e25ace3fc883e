#include "engine/bulk/postgres_copy_stream.h"

#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/native_handle.h"
#include "dbaccess/connection/postgres_results.h"
#include "dbaccess/connection/sql_error.h"

#include <libpq-fe.h>

namespace {

const char* const kPonto = "SAVEPOINT ostravelt_copia";
const char* const kVoltar = "ROLLBACK TO SAVEPOINT ostravelt_copia";
const char* const kLiberar = "RELEASE SAVEPOINT ostravelt_copia";
// Sent in place of the end of the data when the copy is not to be kept: the server then
// fails the copy whatever it was sent.
const char* const kDesistencia = "the load was given up";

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
    handle_ = h;
    avisos_ = std::make_unique<AvisosPostgresDescartados>(h);
    PGresult* inicio = PQexec(h, comando.toUtf8().constData());
    const bool copia = PQresultStatus(inicio) == PGRES_COPY_IN;
    PQclear(inicio);
    if (!copia) {
        QString erro;
        qint64 linhas = 0;
        LerResultadosPostgres(h, erro, linhas);
        fechar(true);
        return false;
    }
    estado_ = Estado::Aberta;
    erro_.clear();
    return true;
}

bool CopiaPostgreSQL::enviar(const QByteArray& bloco)
{
    if (estado_ != Estado::Aberta)
        return false;
    PGconn* h = pg(handle_);
    // libpq sends the block and takes in what the server said meanwhile: its notices go to
    // the notice processor (on the next call), a refusal stays with libpq until the copy
    // ends. libpq reports a failed write only once it reads from the connection, so the
    // connection is read after every block: a server that is gone ends the sending now.
    if (PQputCopyData(h, bloco.constData(), int(bloco.size())) != 1 || !PQconsumeInput(h) || PQstatus(h) != CONNECTION_OK) {
        erro_ = QString::fromUtf8(PQerrorMessage(h)).trimmed();
        estado_ = Estado::Interrompida;
        return false;
    }
    return true;
}

qint64 CopiaPostgreSQL::concluir()
{
    if (!aberta())
        throw ErroExecucaoSQL(QStringLiteral("Não há cópia em andamento na conexão PostgreSQL."));
    PGconn* h = pg(handle_);
    // Data cut short by the writer is never copied as if it were all.
    const bool interrompida = estado_ == Estado::Interrompida;
    QString erro = erro_;
    qint64 linhas = 0;
    if (PQputCopyEnd(h, interrompida ? kDesistencia : nullptr) != 1 && erro.isEmpty())
        erro = QString::fromUtf8(PQerrorMessage(h)).trimmed();
    QString doServidor;
    LerResultadosPostgres(h, doServidor, linhas);
    if (!doServidor.isEmpty())
        erro = doServidor;   // the server's reason comes first
    if (interrompida && erro.isEmpty())
        erro = QStringLiteral("A cópia para a base de destino foi interrompida.");
    if (erro.isEmpty())
        erro = executar(h, kLiberar);
    if (!erro.isEmpty()) {
        fechar(true);
        throw ErroExecucaoSQL(erro);
    }
    fechar(false);
    return linhas;
}

void CopiaPostgreSQL::abandonar() noexcept
{
    if (!aberta())
        return;
    PGconn* h = pg(handle_);
    PQputCopyEnd(h, kDesistencia);
    QString erro;
    qint64 linhas = 0;
    LerResultadosPostgres(h, erro, linhas);
    fechar(true);
}

void CopiaPostgreSQL::fechar(bool voltarAoPonto) noexcept
{
    PGconn* h = pg(handle_);
    if (voltarAoPonto && h && PQstatus(h) == CONNECTION_OK) {
        executar(h, kVoltar);
        executar(h, kLiberar);
    }
    avisos_.reset();
    handle_ = nullptr;
    estado_ = Estado::Fechada;
    erro_.clear();
}
