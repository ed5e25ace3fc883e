/*
 * Writes the schedule runner's marks on a VESK_AGENDAMENTO row. The claim runs its own UPDATE
 * inside an explicit transaction on the knowledge-base connection and judges the result by the
 * affected-row count and by lock conflicts. The two other marks go through the SQL script runner
 * with the log and the id bound. Both log texts end with a carriage return and the cancellation
 * sentence.
 */
#include "engine/schedule/schedule_row.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_lock_errors.h"
#include "dbaccess/script/script_runner.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kOperacaoCancelada = QStringLiteral("Operação Cancelada.");

QString textoErro(const QSqlError& erro)
{
    const QString banco = erro.databaseText().trimmed();
    return banco.isEmpty() ? erro.text().trimmed() : banco;
}

// Binds the log as ftMemo and the id as ftInteger, matching the order of the two placeholders in
// each statement passed here.
bool executar(const AmbienteScriptSQL& ambiente, DbConnection& kb, const QString& sql, qlonglong id,
              const QString& log)
{
    return ExecutarScriptSQL(ambiente, sql, &kb, {QStringLiteral("ftMemo"), QStringLiteral("ftInteger")}, {log, id},
                             false, false, nullptr, QString(), nullptr, false, true);
}

}  // namespace

QString LogFalhaConexaoAgendamento(bool origem, const QString& erro)
{
    return (origem ? QStringLiteral("Ocorreu o Seguinte Erro ao Conectar Base de Origem: ")
                   : QStringLiteral("Ocorreu o Seguinte Erro ao Conectar Base de Destino: "))
        + erro + QLatin1Char('\r') + kOperacaoCancelada;
}

QString LogRecusaAgendamento()
{
    return QStringLiteral("Conversão Não Executada pelo motivo de não à tabelas com o Status Finalizada para Converter")
        + QLatin1Char('\r') + kOperacaoCancelada;
}

ResultadoReivindicacao ReivindicarAgendamento(DbConnection& kb, qlonglong agendamentoId, QString& erro)
{
    QSqlDatabase db = kb.database();
    // Without a transaction no statement is sent; erro is set only on the Falhou paths.
    if (!db.transaction()) {
        erro = textoErro(db.lastError());
        return ResultadoReivindicacao::Falhou;
    }
    int linhas = 0;
    {
        QSqlQuery q(db);
        const bool ok = q.prepare(QStringLiteral("UPDATE VESK_AGENDAMENTO AG SET AG.VESK_AGENDAMENTO_EXEC = 'E', "
                                                 "AG.VESK_DTHR_INEXECUCAO = 'NOW', AG.VESK_LOG_EXECUCAO = ? "
                                                 "WHERE AG.VESK_AGENDAMENTO_ID = ? AND AG.VESK_AGENDAMENTO_EXEC = 'N'"));
        // Values are bound only after a successful prepare; a failed prepare takes the same error
        // path as a failed exec.
        if (ok) {
            q.addBindValue(QStringLiteral("Aguarde Iniciado Conversão..."));
            q.addBindValue(agendamentoId);
        }
        if (!ok || !q.exec()) {
            const QSqlError e = q.lastError();
            // The query releases its statement before the transaction it ran in is rolled back.
            q.clear();
            db.rollback();
            // An error that ConflitoDeBloqueio accepts means another transaction holds the row, so
            // it is reported as JaTomado, not as a failure.
            if (ConflitoDeBloqueio(e))
                return ResultadoReivindicacao::JaTomado;
            erro = textoErro(e);
            return ResultadoReivindicacao::Falhou;
        }
        // Read before the commit. Because of the "= 'N'" guard, 0 rows means the row was no longer
        // pending or no longer exists.
        linhas = q.numRowsAffected();
    }
    // A conflict can also surface at commit, and it is sorted the same way as at exec.
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        db.rollback();
        if (ConflitoDeBloqueio(e))
            return ResultadoReivindicacao::JaTomado;
        erro = textoErro(e);
        return ResultadoReivindicacao::Falhou;
    }
    // Example: a row already at "E" matches nothing, linhas stays 0, and the result is JaTomado
    // even though the commit went through.
    return linhas == 1 ? ResultadoReivindicacao::Reivindicado : ResultadoReivindicacao::JaTomado;
}

bool MarcarFalhaConexaoAgendamento(const AmbienteScriptSQL& ambiente, DbConnection& kb, qlonglong agendamentoId,
                                   const QString& log)
{
    // On a row still at "N" this leaves the state unchanged and only rewrites the log and the end
    // time.
    return executar(ambiente, kb,
                    QStringLiteral("UPDATE VESK_AGENDAMENTO AG SET AG.VESK_AGENDAMENTO_EXEC = 'N', "
                                   "AG.VESK_LOG_EXECUCAO = ?, AG.VESK_DTHR_TEXECUCAO = 'NOW' "
                                   "WHERE AG.VESK_AGENDAMENTO_ID = ? AND AG.VESK_AGENDAMENTO_EXEC = 'N'"),
                    agendamentoId, log);
}

bool MarcarRecusaAgendamento(const AmbienteScriptSQL& ambiente, DbConnection& kb, qlonglong agendamentoId,
                             const QString& log)
{
    // This statement has no state guard: the row gets "E" again, the log and the end time whatever
    // state it holds.
    return executar(ambiente, kb,
                    QStringLiteral("UPDATE VESK_AGENDAMENTO AG SET AG.VESK_AGENDAMENTO_EXEC = 'E', "
                                   "AG.VESK_LOG_EXECUCAO = ?, AG.VESK_DTHR_TEXECUCAO = 'NOW' "
                                   "WHERE AG.VESK_AGENDAMENTO_ID = ?"),
                    agendamentoId, log);
}
