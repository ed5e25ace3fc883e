/*
 * Carries out the transaction object's calls on the connection's QSqlDatabase. iniciar begins a
 * transaction only when semTransacao finds nothing ruling it out, and then sets ativa_. commit and
 * rollback act only while ativa_ is set and clear it before calling the database, so each
 * transaction this object began is ended at most once.
 */
#include "dbaccess/connection/connection_transaction.h"

#include "common/connection/db_connection.h"
#include "dbaccess/connection/sql_text_executor.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

QString textoErro(const QSqlError& e)
{
    // The database's own text is preferred; the driver's general text is used only when the
    // database gave none.
    const QString banco = e.databaseText().trimmed();
    return banco.isEmpty() ? e.text().trimmed() : banco;
}

bool semTransacao(DbConnection* c)
{
    if (!c || c->semTransacao())
        return true;
    const auto tipo = c->kind();
    if (tipo && IsStagedKind(*tipo))
        return true;
    return c->layer() == Layer::Zeos && ConexaoEmTransacao(*c).value_or(false);
}

}  // namespace

void TransacaoConexao::setConexao(DbConnection* conexao)
{
    // The rollback runs before the pointer changes, because rollback acts on conexao_ and would
    // otherwise reach the new connection.
    rollback();
    conexao_ = conexao;
}

void TransacaoConexao::iniciar()
{
    if (ativa_ || semTransacao(conexao_))
        return;
    QSqlDatabase db = conexao_->database();
    if (!db.transaction())
        throw ErroExecucaoSQL(textoErro(db.lastError()));
    ativa_ = true;
}

void TransacaoConexao::commit()
{
    if (!ativa_)
        return;
    // The flag is cleared before the commit, so a failed commit leaves the object inactive and the
    // destructor does not roll back again.
    ativa_ = false;
    QSqlDatabase db = conexao_->database();
    if (!db.commit())
        throw ErroExecucaoSQL(textoErro(db.lastError()));
}

void TransacaoConexao::rollback() noexcept
{
    if (!ativa_)
        return;
    ativa_ = false;
    conexao_->database().rollback();
}
