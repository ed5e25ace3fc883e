/*
 * Tells whether a Firebird table exists: it runs SQLExisteTabelaFirebird with the trimmed name
 * bound and checks for a first row. A connection on any layer other than dbExpress gets false.
 */
#include "dbaccess/catalog_firebird_table.h"

#include "common/db_connection.h"
#include "dbaccess/catalog_statements.h"
#include "dbaccess/connection_query.h"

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
