/*
 * Drives the client's send and read pair over one connection. send marks the group in flight; read
 * clears that mark, then walks each result with mysql_next_result, dropping any rows and counting
 * successes until the server reports no more or an error. The destructor calls read(0), so a group
 * left in flight is drained without the count check.
 */
#include "dbaccess/connection/mariadb_statement_group.h"

#include "dbaccess/connection/native_handle.h"

#include <mysql.h>

namespace {

QString textoErro(MYSQL* conexao)
{
    QString erro = QString::fromUtf8(mysql_error(conexao)).trimmed();
    // An empty client message still yields a text, because an empty error means success to the
    // callers of send and read.
    if (erro.isEmpty())
        erro = QStringLiteral("O servidor não respondeu ao comando.");
    return erro;
}

// A statement that returned rows (none of the record statements should): they are read
// and dropped, so that the next result can be read.
void descartarLinhas(MYSQL* conexao)
{
    if (mysql_field_count(conexao) > 0)
        if (MYSQL_RES* linhas = mysql_store_result(conexao))
            mysql_free_result(linhas);
}

}  // namespace

st_mysql* MariaDbHandle(const QSqlDatabase& db) { return NativeHandle<MYSQL*>(db, "MYSQL*", "st_mysql*"); }

QString MariaDbStatementGroup::send(const QByteArray& statements)
{
    if (mysql_send_query(connection_, statements.constData(), static_cast<unsigned long>(statements.size())) != 0)
        return textoErro(connection_);
    inFlight_ = true;
    return {};
}

MariaDbStatementGroup::Outcome MariaDbStatementGroup::read(int statements)
{
    Outcome outcome;
    if (!inFlight_)
        return outcome;
    inFlight_ = false;
    // A failure of the first statement leaves succeeded at 0.
    if (mysql_read_query_result(connection_) != 0) {
        outcome.error = textoErro(connection_);
        return outcome;
    }
    descartarLinhas(connection_);
    outcome.succeeded = 1;
    for (;;) {
        // mysql_next_result gives -1 when no more results remain, 0 when the next one was read,
        // and above 0 on an error.
        const int status = mysql_next_result(connection_);
        if (status < 0)
            break;
        if (status > 0) {
            outcome.error = textoErro(connection_);
            break;
        }
        descartarLinhas(connection_);
        ++outcome.succeeded;
    }
    // With statements 0 there is no check. Example: 5 sent and 3 answered gives the error '3 de
    // 5', succeeded 3 and unknownRest set; 7 answered for 5 caps succeeded at 5.
    if (outcome.error.isEmpty() && statements > 0 && outcome.succeeded != statements) {
        outcome.error = QStringLiteral("O servidor respondeu a %1 de %2 comandos.").arg(outcome.succeeded).arg(statements);
        outcome.succeeded = qMin(outcome.succeeded, statements);
        outcome.unknownRest = true;
    }
    return outcome;
}
