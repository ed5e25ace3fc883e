#pragma once
// The one place where fGetCompareValue turns a connection into a query: runs the user's
// SELECT unchanged on the connection of the side's access layer and reads one field of
// its first row. The query is the access layer's own (ConnectionQuery), so a file kind
// (CSV, Excel, Paradox, Access) gets its statement rewritten and its tables staged.
#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_query.h"

#include <QString>
#include <QVariant>
#include <memory>

// A query kept by the script object and reused by the next call on the same connection.
struct ConsultaComparacao {
    std::unique_ptr<ConnectionQuery> consulta;
    void liberar() { consulta.reset(); }
};

// The value of 'campo' in the first row (an invalid QVariant when there is no row).
// Raises ErroExecucaoSQL with the database's text, or
// "Campo 'X' não encontrado." when the result has no such field.
QVariant LerPrimeiroValor(ConsultaComparacao& q, Layer camada, DbConnection& conexao, const QString& sql,
                          const QString& campo);
