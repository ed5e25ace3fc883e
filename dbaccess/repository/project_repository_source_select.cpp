/*
 * Reads the table's stored source on the given connection, then shapes it into a query for the
 * source kind.
 */
#include "dbaccess/repository/project_repository_source_select.h"

#include "common/repository/project_repository_source_sql.h"
#include "dbaccess/dialect/source_select.h"

QString GetSQLOrigemTabela(int ATabelaId, DbConnection& conexao, const QString& ATipoOrigem)
{
    return SQLOrigemDaTabela(GetOrigemTabela(ATabelaId, conexao), ATipoOrigem);
}
