/*
 * Binds the trimmed name to the Firebird existence statement and reports whether a row comes back;
 * only dbExpress connections are queried.
 */
#include "dbaccess/catalog/catalog_firebird_table.h"

#include "common/connection/db_connection.h"
#include "dbaccess/catalog/catalog_statements.h"
#include "dbaccess/connection/connection_query.h"

bool ExisteTabelaFirebird(DbConnection& AConexao, const QString& ATabela)
{
    if (AConexao.layer() != Layer::DbExpress)
        return false;
    ConnectionQuery q(Layer::DbExpress, &AConexao);
    q.setSQL(SQLExisteTabelaFirebird());
    q.addBindValue(ATabela.trimmed());
    q.setForwardOnly(true);
    q.open();
    return q.next();
}
