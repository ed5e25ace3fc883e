#pragma once
// The fields of an opened query as the field lists name them: the field types the driver
// reports (CamposDaConsulta), or for the file kinds the types their files gave, with the
// sizes and required flags taken from the catalogue of the table each column comes from,
// because what drivers report is not the declared size (QIBASE and QMYSQL report bytes in
// the client's character set; QPSQL does not report nullability at all).
// Per driver the origin of a result column and its catalogue are:
//   QIBASE   the relation the driver names; RDB$RELATION_FIELDS joined to RDB$FIELDS
//   QPSQL    the table oid and column number of the result (libpq); PG_ATTRIBUTE
//   QMYSQL   the table the driver names; INFORMATION_SCHEMA.COLUMNS of DATABASE()
//   QSQLITE  the origin the statement reports; pragma_table_info
//   QODBC    the base table of the result (SQLColAttribute); SQLColumns
// Names reach these catalogues as bound parameters or ODBC function arguments. A column
// whose origin is unknown (an expression) keeps what the driver reported.
// Owner thread of the connection only.
#include "dbaccess/catalog/catalog_column_facts.h"
#include "dbaccess/dialect/field_type.h"

#include <QList>
#include <QString>

class ConnectionQuery;
class DbConnection;

// The fields of the opened query. tabelaInformada is the table the caller selected from
// (empty for a query text); it stands in for the origin of a column that the driver does
// not tell. Closes the query before it reads the catalogue (some ODBC drivers allow one
// active statement only). A catalogue that cannot be read leaves the driver's description.
TFields CamposComCatalogo(ConnectionQuery& consulta, const QString& tabelaInformada);

// The columns of one table from its kind's catalogue, in column order; empty for a driver
// without one. Raises ErroExecucaoSQL when the catalogue cannot be read.
QList<ColunaCatalogo> ColunasDoCatalogo(DbConnection& conexao, const OrigemColuna& tabela);
