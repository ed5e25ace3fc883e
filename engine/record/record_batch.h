#pragma once
// Keeps a PostgreSQL target's batch whole when one of its records fails. There a failing
// statement aborts the open transaction: every later record of the batch would fail too
// and the batch's good records would be lost at the commit, though they were counted as
// written. So the statements that succeeded since the last commit are kept; when one
// fails, the transaction is rolled back, begun anew and the kept statements are run
// again, and from then on each record of that batch runs behind a savepoint of its own
// (bounded when errors repeat); once the batch commits, the next one starts without
// savepoints again. Other kinds keep their transaction after a failed statement and need
// none of this. What running a statement looks up on the target (the connection, its
// driver, whether it can be written) is looked up once per table.
#include "dbaccess/connection/sql_text_executor.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

class DbConnection;
class TransacaoConexao;
struct RegistroMontado;

class LoteRegistros {
public:
    LoteRegistros(DbConnection* destino, TransacaoConexao& transacao);

    // Runs a record's statement on the target (raising ErroExecucaoSQL as the execution
    // does), recovering the batch when it fails.
    void executar(const RegistroMontado& registro);
    // After each commit: what the batch ran is safe, and the next batch runs plainly.
    void confirmado()
    {
        executados_.clear();
        comSavepoint_ = false;
    }

private:
    struct Executado {
        QString comando;
        QVariantList valores;
    };
    void recuperar();
    void executarComando(const QString& comando, const QVariantList& valores);

    DbConnection* destino_;
    TransacaoConexao& transacao_;
    bool postgres_ = false;
    bool comSavepoint_ = false;
    std::vector<Executado> executados_;
    // Looked up once for the table's records.
    std::optional<ExecutorTextoSQL> executor_;
    std::optional<QString> somenteLeitura_;
};
