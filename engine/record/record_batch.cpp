/*
 * Runs a table's record statements on the target connection, either one at a time or through a
 * sending way made for the target's kind. The constructor makes a sending way only when an outcome
 * callback is given, waiting is not asked for and the target can be written: a PostgreSQL handle
 * gets EnvioPostgres, a MariaDB handle gets EnvioMariaDb. Outcomes collect in prontos_ and
 * entregar hands them to desfecho_ in the records' order. A record that must wait is run by
 * executarAgora only after resolver has answered everything sent before it. On PostgreSQL that
 * path also keeps the batch whole through recuperar and savepoints.
 */
#include "engine/record/record_batch.h"

#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "engine/record/record_batch_sending.h"
#include "engine/record/record_values.h"

#include <QSqlQuery>

namespace {

// The largest text of one group of statements: half the server's packet limit, and no
// more than this.
constexpr qsizetype kMaiorGrupoMariaDb = 1024 * 1024;

// Asks the server for its packet limit, halves it and clamps it between 1024 bytes and
// kMaiorGrupoMariaDb. For example a 4 MiB limit gives 2 MiB, clamped to 1 MiB, and a 16 KiB limit
// gives 8 KiB. When the query fails or returns no row, 512 KiB is used.
qsizetype limiteGrupoMariaDb(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT @@max_allowed_packet")) && q.next())
        return qBound<qsizetype>(1024, q.value(0).toLongLong() / 2, kMaiorGrupoMariaDb);
    return 512 * 1024;
}

}  // namespace

// Skips leading whitespace and takes the run of letters that follows, compared without case. "
// insert into t" gives "insert" and is accepted. "WITH x AS (...) INSERT" gives "WITH", and text
// opening with "(" or a comment gives an empty word; both are rejected and run waiting.
bool ComandoDeGravacao(const QString& comando)
{
    qsizetype i = 0;
    while (i < comando.size() && comando.at(i).isSpace())
        ++i;
    qsizetype f = i;
    while (f < comando.size() && comando.at(f).isLetter())
        ++f;
    const QStringView palavra = QStringView(comando).mid(i, f - i);
    for (const char* aceita : {"INSERT", "UPDATE", "DELETE", "REPLACE", "MERGE", "DO"})
        if (palavra.compare(QLatin1String(aceita), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

LoteRegistros::LoteRegistros(DbConnection* destino, TransacaoConexao& transacao, Desfecho desfecho,
                             bool esperarCadaComando)
    : destino_(destino), transacao_(transacao), desfecho_(std::move(desfecho)),
      postgres_(destino && destino->database().driverName() == QLatin1String("QPSQL"))
{
    if (!destino)
        return;
    executor_.emplace(*destino);
    somenteLeitura_ = RegistrosTabela::destinoSomenteLeitura(*destino);
    // Without a sending way every record goes through executarAgora, so a read-only target's
    // refusal is raised at once.
    if (!desfecho_ || esperarCadaComando || somenteLeitura_)
        return;
    const QSqlDatabase db = destino->database();
    if (pg_conn* pg = PostgresHandle(db))
        envio_ = std::make_unique<EnvioPostgres>(*this, pg);
    else if (st_mysql* my = MariaDbHandle(db))
        envio_ = std::make_unique<EnvioMariaDb>(my, limiteGrupoMariaDb(db));
}

LoteRegistros::~LoteRegistros() { descartar(); }

void LoteRegistros::executarComando(const QString& comando, const QVariantList& valores)
{
    if (somenteLeitura_)
        throw ErroExecucaoSQL(*somenteLeitura_);
    executor_->executar(comando, {}, valores);
}

int LoteRegistros::pendentes() const
{
    // Counts both outcomes already known but not yet delivered and the records still in flight.
    return static_cast<int>(prontos_.size()) + (envio_ ? envio_->pendentes() : 0);
}

bool LoteRegistros::executar(const RegistroMontado& registro)
{
    // Earlier outcomes go out first, so desfecho_ always sees records in order, even if this
    // record raises.
    entregar();
    // Only statements without bound values can go out without waiting.
    if (envio_ && registro.valores.isEmpty()) {
        if (!registro.recusa.isEmpty()) {
            // A refused record never reaches the target; its error keeps its place after
            // the outcomes still awaited.
            if (envio_->pendentes() == 0)
                throw ErroExecucaoSQL(registro.recusa);
            envio_->incluir({registro.comando, registro.recusa}, prontos_);
            entregar();
            return true;
        }
        if (const std::optional<qsizetype> tamanho = envio_->aceita(registro.comando)) {
            Pendente p;
            p.comando = registro.comando;
            p.tamanho = *tamanho;
            envio_->incluir(std::move(p), prontos_);
            entregar();
            return true;
        }
    }
    // This record waits for its answer: the earlier ones are answered first.
    resolver();
    executarAgora(registro);
    return false;
}

void LoteRegistros::executarAgora(const RegistroMontado& registro)
{
    // A refused record never reaches the target: the batch stays as it is.
    if (!registro.recusa.isEmpty())
        throw ErroExecucaoSQL(registro.recusa);
    const QVariantList& valores = registro.valores;
    // Only an open PostgreSQL transaction is aborted by a failed statement; elsewhere the
    // statement just runs.
    if (!postgres_ || !transacao_.ativa()) {
        executarComando(registro.comando, valores);
        return;
    }
    // Set by recuperar: after one failure in this batch, each record is wrapped so that a later
    // failure undoes only that record.
    if (comSavepoint_)
        ExecutarTextoSQL(*destino_, kSavepointRegistro);
    try {
        executarComando(registro.comando, valores);
    } catch (const ErroExecucaoSQL&) {
        // A server that is gone leaves nothing to recover: the error goes up as it is.
        if (!destino_->database().isOpen())
            throw;
        // With a savepoint, only this record is undone. Without one, the whole transaction is
        // rebuilt. The error is raised again in both cases.
        if (comSavepoint_)
            ExecutarTextoSQL(*destino_, kVoltarSavepointRegistro);
        else
            recuperar();
        throw;
    }
    if (comSavepoint_)
        ExecutarTextoSQL(*destino_, kLiberarSavepointRegistro);
    else
        executados_.push_back({registro.comando, valores});
}

void LoteRegistros::recuperar()
{
    // Rolls back, begins again and reruns every statement kept since the last commit. The pipeline
    // is tried first and the statements run one by one when it declines. Then savepoint mode is
    // set until confirmado().
    transacao_.rollback();
    transacao_.iniciar();
    if (!envio_ || !envio_->reexecutar(executados_))
        for (const Executado& e : executados_)
            executarComando(e.comando, e.valores);
    executados_.clear();
    comSavepoint_ = true;
}

void LoteRegistros::entregar()
{
    // Each outcome is removed before desfecho_ is called, so if the callback raises, only the
    // undelivered ones remain; descartar drops those.
    while (!prontos_.empty()) {
        Pronto p = std::move(prontos_.front());
        prontos_.pop_front();
        desfecho_(p.comando, p.erro);
    }
}

void LoteRegistros::resolver()
{
    if (envio_ && envio_->pendentes() > 0)
        envio_->concluir(prontos_);
    entregar();
}

// Like resolver, but the outcomes stay in prontos_ for a later entregar.
void LoteRegistros::liberarConexao()
{
    if (envio_ && envio_->pendentes() > 0)
        envio_->concluir(prontos_);
}

// Called by the destructor too, so outcomes still owed never reach desfecho_ once the batch is
// gone.
void LoteRegistros::descartar() noexcept
{
    if (envio_)
        envio_->abandonar();
    prontos_.clear();
}
