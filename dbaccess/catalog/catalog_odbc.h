#pragma once
// The ODBC catalogue functions, called through the native handles of a QODBC connection:
// SQLTables for the tables of a data source, SQLColumns and SQLPrimaryKeys for the columns
// of one table, and the base table and column of each column of an executed query. Names go to the driver as
// function arguments (search-pattern characters escaped), never inside SQL text.
// Owner thread of the connection only; failures raise ErroExecucaoSQL with the driver's text.
#include "dbaccess/catalog/catalog_column_facts.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

struct TabelaOdbc {
    QString catalogo;
    QString schema;
    QString nome;
    QString tipo;   // TABLE, VIEW, SYSTEM TABLE, ...
};

// Every table the data source lists in the connection's current catalogue (database),
// in the driver's order.
QList<TabelaOdbc> TabelasOdbc(const QSqlDatabase& banco);

// The names a data-source connection's table list holds: its tables, views and system
// tables, in the driver's order.
QStringList NomesTabelasOdbc(const QSqlDatabase& banco);

// The columns of exactly that table, in column order; empty when the driver lists none.
// A primary-key column is required whatever its nullability says.
QList<ColunaCatalogo> ColunasOdbc(const QSqlDatabase& banco, const OrigemColuna& tabela);

// Where each column of the executed query comes from; empty entries where the driver
// does not say. Call it on a QODBC query while it is still active.
QList<OrigemColuna> OrigensColunasOdbc(const QSqlQuery& consulta);
