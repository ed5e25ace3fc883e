/*
 * Opens, commits and rolls back the transaction of one connection, with ativa_ recording whether
 * this object opened one, so that commit and rollback act only then.
 */
#include "engine/run_transactions.h"

#include "common/db_connection.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {
bool semTransacoes(const DbConnection* c) { return !c || !c->connected() || c->semTransacao() || c->kind().has_value() && IsStagedKind(*c->kind()); }
QString textoErro(const QSqlError& e) { return e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed(); }
}  // namespace

void TransacaoExecucao::iniciar()
{
    if (ativa_ || semTransacoes(conexao_))
        return;
    QSqlDatabase db = conexao_->database();
    if (!db.transaction())
        throw ErroTransacao(textoErro(db.lastError()));
    ativa_ = true;
}

void TransacaoExecucao::commit()
{
    if (!ativa_)
        return;
    // Cleared before the commit is tried, so after a failed commit a later rollback does nothing.
    ativa_ = false;
    QSqlDatabase db = conexao_->database();
    if (!db.commit())
        throw ErroTransacao(textoErro(db.lastError()));
}

void TransacaoExecucao::rollback()
{
    if (!ativa_)
        return;
    ativa_ = false;
    conexao_->database().rollback();
}
