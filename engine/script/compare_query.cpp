/*
 * Reads one field from the first row of a SELECT, through a query object cached in
 * ConsultaComparacao so that repeated calls on the same connection and layer reuse it.
 */
#include "engine/script/compare_query.h"

#include "engine/script/script_dataset.h"

#include <QSqlField>
#include <QSqlRecord>

QVariant LerPrimeiroValor(ConsultaComparacao& q, Layer camada, DbConnection& conexao, const QString& sql,
                          const QString& campo)
{
    // A cached query is rebuilt only when it is bound to another connection or access layer.
    if (!q.consulta || q.consulta->connection() != &conexao || q.consulta->layer() != camada)
        q.consulta = std::make_unique<ConnectionQuery>(camada, &conexao);
    ConnectionQuery& consulta = *q.consulta;
    consulta.setForwardOnly(true);
    consulta.setSQL(sql);
    consulta.open();
    const int i = consulta.record().indexOf(campo);
    if (i < 0) {
        // The result is closed before throwing, so a missing field leaves no result open.
        consulta.close();
        throw ErroExecucaoSQL(QStringLiteral("Campo '%1' não encontrado.").arg(campo));
    }
    QVariant valor;
    if (consulta.next())
        valor = ValorCampoParaScript(consulta.record().field(i));
    // Frees the result (and the server's read locks); the query object stays for reuse.
    consulta.close();
    return valor;
}
