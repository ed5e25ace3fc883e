#pragma once
// The records a table run writes between two commits, on the target connection.
//
// On PostgreSQL and MariaDB/MySQL targets a record's statement goes out without waiting for
// the server's answer to the previous ones: PostgreSQL through libpq's pipeline mode,
// MariaDB several statements to a round trip (a failed one found by its position, the ones
// after it sent again). Each record still gets its own outcome, delivered to the run in
// the records' order once the server has answered (desfecho); the run keeps its log lines
// in that order meanwhile. Statements with bound values, several statements in one text
// and every other kind of target run one at a time, each waiting for its answer.
//
// Keeps a PostgreSQL target's batch whole when one of its records fails. There a failing
// statement aborts the open transaction: every later record of the batch would fail too
// and the batch's good records would be lost at the commit, though they were counted as
// written. So the statements that succeeded since the last commit are kept; when one
// fails, the transaction is rolled back, begun anew and the kept statements are run
// again, and from then on each record of that batch runs behind a savepoint of its own;
// once the batch commits, the next one starts without savepoints again. Other kinds keep
// their transaction after a failed statement and need none of this. What running a
// statement looks up on the target (the connection, its driver, whether it can be
// written) is looked up once per table.
#include "dbaccess/connection/sql_text_executor.h"

#include <QString>
#include <QVariantList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DbConnection;
class TransacaoConexao;
struct RegistroMontado;

class LoteRegistros {
public:
    // The outcome of a record whose statement went out without waiting: no error, or the
    // database's text. May raise (the run ends there); the records after it are then
    // dropped with descartar(). A failure is delivered with nothing in flight on the
    // connection, so that the run may ask the server whether it is still there.
    using Desfecho = std::function<void(const QString& comando, const std::optional<QString>& erro)>;

    // Without desfecho, or with esperarCadaComando, every statement waits for its answer.
    LoteRegistros(DbConnection* destino, TransacaoConexao& transacao, Desfecho desfecho = {},
                  bool esperarCadaComando = false);
    ~LoteRegistros();
    LoteRegistros(const LoteRegistros&) = delete;
    LoteRegistros& operator=(const LoteRegistros&) = delete;

    // Runs a record's statement on the target. True: it went out and its outcome comes
    // later, through desfecho, after those of the records before it. False: it ran and
    // succeeded; it raises ErroExecucaoSQL as the execution does when it ran and failed
    // (the batch recovered first). Outcomes of earlier records may be delivered from here,
    // always before this record's.
    bool executar(const RegistroMontado& registro);
    // Records whose outcome was not delivered yet.
    int pendentes() const;
    // Waits for every record sent and delivers every outcome, in order.
    void resolver();
    // Waits for every record sent, so that the connection can run another statement (the
    // answers are as if each record had waited); the outcomes are delivered later.
    void liberarConexao();
    // After each commit: what the batch ran is safe, and the next batch runs plainly.
    void confirmado()
    {
        executados_.clear();
        comSavepoint_ = false;
    }
    // The run ends before the outcomes it still awaits: they are dropped, and the
    // connection is left free for the rollback.
    void descartar() noexcept;

private:
    struct Executado {
        QString comando;
        QVariantList valores;
    };
    struct Pronto {
        QString comando;
        std::optional<QString> erro;
    };
    // How statements go out without waiting (engine/record/record_batch_sending.h).
    struct Pendente;
    class Envio;
    class EnvioPostgres;
    class EnvioMariaDb;

    void executarAgora(const RegistroMontado& registro);
    void entregar();
    void recuperar();
    void executarComando(const QString& comando, const QVariantList& valores);

    DbConnection* destino_;
    TransacaoConexao& transacao_;
    Desfecho desfecho_;
    bool postgres_ = false;
    bool comSavepoint_ = false;
    std::vector<Executado> executados_;
    // Looked up once for the table's records.
    std::optional<ExecutorTextoSQL> executor_;
    std::optional<QString> somenteLeitura_;
    // How statements go out without waiting; none: each waits.
    std::unique_ptr<Envio> envio_;
    std::deque<Pronto> prontos_;   // outcomes known, not yet delivered
};
