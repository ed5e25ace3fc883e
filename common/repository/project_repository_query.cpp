/*
 * Prepares, binds and runs statements on the caller's connection, turning each engine failure into
 * ErroBaseConhecimento through textoErro; TransacaoBase opens a transaction on that connection's
 * database and rolls it back in its destructor unless commit succeeded.
 */
#include "common/repository/project_repository_query.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"

#include <QSqlError>

namespace {

QString textoErro(const QSqlError& erro)
{
    const QString banco = erro.databaseText().trimmed();
    return banco.isEmpty() ? erro.text().trimmed() : banco;
}

}  // namespace

QSqlQuery ExecutarNaBase(DbConnection& conexao, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroBaseConhecimento(textoErro(q.lastError()));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw ErroBaseConhecimento(textoErro(q.lastError()));
    return q;
}

bool ProximoRegistro(QSqlQuery& consulta)
{
    if (consulta.next())
        return true;
    // next() also returns false past the last row; only a valid lastError tells a failed fetch
    // from that end.
    if (consulta.lastError().isValid())
        throw ErroBaseConhecimento(textoErro(consulta.lastError()));
    return false;
}

QVariant TextoNulo() { return QVariant(QMetaType::fromType<QString>()); }

TransacaoBase::TransacaoBase(DbConnection& conexao) : db_(conexao.database())
{
    if (!db_.transaction())
        throw ErroBaseConhecimento(textoErro(db_.lastError()));
}

TransacaoBase::~TransacaoBase()
{
    if (ativa_)
        db_.rollback();
}

void TransacaoBase::commit()
{
    if (!db_.commit())
        throw ErroBaseConhecimento(textoErro(db_.lastError()));
    // Cleared only after the commit succeeds, so a refused commit still leaves the rollback to the
    // destructor.
    ativa_ = false;
}
