#include "engine/record/record_batch.h"

#include "common/connection/db_connection.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "engine/record/record_values.h"
#include "dbaccess/connection/connection_transaction.h"

namespace {
const QString kSavepoint = QStringLiteral("SAVEPOINT OSTRAVELT_REGISTRO");
const QString kVoltarSavepoint = QStringLiteral("ROLLBACK TO SAVEPOINT OSTRAVELT_REGISTRO");
const QString kLiberarSavepoint = QStringLiteral("RELEASE SAVEPOINT OSTRAVELT_REGISTRO");
}  // namespace

LoteRegistros::LoteRegistros(DbConnection* destino, TransacaoConexao& transacao)
    : destino_(destino), transacao_(transacao),
      postgres_(destino && destino->database().driverName() == QLatin1String("QPSQL"))
{
    if (destino) {
        executor_.emplace(*destino);
        somenteLeitura_ = RegistrosTabela::destinoSomenteLeitura(*destino);
    }
}

void LoteRegistros::executarComando(const QString& comando, const QVariantList& valores)
{
    if (somenteLeitura_)
        throw ErroExecucaoSQL(*somenteLeitura_);
    executor_->executar(comando, {}, valores);
}

void LoteRegistros::executar(const RegistroMontado& registro)
{
    // A refused record never reaches the target: the batch stays as it is.
    if (!registro.recusa.isEmpty())
        throw ErroExecucaoSQL(registro.recusa);
    const QVariantList& valores = registro.valores;
    if (!postgres_ || !transacao_.ativa()) {
        executarComando(registro.comando, valores);
        return;
    }
    if (comSavepoint_)
        ExecutarTextoSQL(*destino_, kSavepoint);
    try {
        executarComando(registro.comando, valores);
    } catch (const ErroExecucaoSQL&) {
        // A server that is gone leaves nothing to recover: the error goes up as it is.
        if (!destino_->database().isOpen())
            throw;
        if (comSavepoint_)
            ExecutarTextoSQL(*destino_, kVoltarSavepoint);
        else
            recuperar();
        throw;
    }
    if (comSavepoint_)
        ExecutarTextoSQL(*destino_, kLiberarSavepoint);
    else
        executados_.push_back({registro.comando, valores});
}

void LoteRegistros::recuperar()
{
    transacao_.rollback();
    transacao_.iniciar();
    for (const Executado& e : executados_)
        executarComando(e.comando, e.valores);
    executados_.clear();
    comSavepoint_ = true;
}
