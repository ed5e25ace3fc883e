#pragma once
// The one place where fGetCompareValue turns a connection into a query: runs the user's
// SELECT unchanged on the connection and reads one field of its first row. Staged file
// kinds (CSV, Excel, Paradox, Access) will get the access layer's query factory here.
#include "common/db_connection.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

// A query kept by the script object and reused by the next call on the same connection.
struct ConsultaComparacao {
    std::unique_ptr<QSqlQuery> consulta;
    QString conexao;   // the QtSql connection name the query belongs to
    void liberar()
    {
        consulta.reset();
        conexao.clear();
    }
};

// The value of 'campo' in the first row (an invalid QVariant when there is no row).
// Raises std::runtime_error with the database's text, or "Campo 'X' não encontrado".
QVariant LerPrimeiroValor(ConsultaComparacao& q, DbConnection& conexao, const QString& sql, const QString& campo);
