/*
 * Counts rows by opening the layer's count statement forward-only, with the caller's values bound
 * to its placeholders in order, and reading the QTD column of its first row.
 */
#include "dbaccess/catalog/catalog_count.h"

#include "dbaccess/connection/access_layers.h"
#include "dbaccess/catalog/catalog_statements.h"
#include "dbaccess/connection/connection_query.h"

qint64 GetQtdRegistros(const QString& ATabela, const QString& ATipoBase, DbConnection* AConexao,
                       const QString& ACondicao, bool AColchetes, DbConnection* AZConexao,
                       const QVariantList& AParametros)
{
    const std::optional<Layer> camada = GetClasseConexao(ATipoBase);
    if (!camada)
        return 0;
    // ZeosLib runs on AZConexao and every other layer on AConexao; the chosen pointer is passed to
    // the query as it is.
    ConnectionQuery q(*camada, *camada == Layer::Zeos ? AZConexao : AConexao);
    q.setSQL(MontarSQLQtdRegistros(ATabela, *camada, ACondicao, AColchetes));
    for (const QVariant& valor : AParametros)
        q.addBindValue(valor);
    q.setForwardOnly(true);
    q.open();
    if (!q.next())
        throw ErroExecucaoSQL(QStringLiteral("A contagem de registros não retornou resultado."));
    return q.value(QStringLiteral("QTD")).toLongLong();
}
