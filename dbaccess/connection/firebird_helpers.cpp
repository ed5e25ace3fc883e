/*
 * Runs single-row queries on the dbExpress layer of a Firebird connection: GEN_ID on a checked
 * generator name, and the ODS numbers read from MON$DATABASE.
 */
#include "dbaccess/connection/firebird_helpers.h"

#include "common/errors/ostravelt_error.h"
#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_query.h"

#include <QRegularExpression>

qint64 GetNovoIdGenerator(const QString& AGenerator, DbConnection& AConexao)
{
    // The name is part of the statement text: only a plain identifier may go there.
    static const QRegularExpression identificador(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_$]{0,62}$)"));
    // For example 'GEN_CLIENTE' passes, while '1GEN', 'GEN;X' or an empty name is refused before
    // any statement runs.
    if (!identificador.match(AGenerator).hasMatch())
        throw ErroExecucaoSQL(QStringLiteral("Nome de generator inválido: '%1'.").arg(AGenerator));
    ConnectionQuery q(Layer::DbExpress, &AConexao);
    q.setSQL(QStringLiteral("SELECT GEN_ID(") + AGenerator + QStringLiteral(", 1) SEQ_CAMPO_ID\r\nFROM RDB$DATABASE"));
    q.open();
    if (!q.next())
        throw ErroExecucaoSQL(QStringLiteral("O generator %1 não retornou valor.").arg(AGenerator));
    // The value is read by the alias SEQ_CAMPO_ID given in the statement text above.
    return q.value(QStringLiteral("SEQ_CAMPO_ID")).toLongLong();
}

int GetVersaoODS(DbConnection& AConexao, int ATipo)
{
    // Checked before the query, so an unknown ATipo costs no round trip to the server.
    if (ATipo != 1 && ATipo != 2)
        return 0;
    try {
        ConnectionQuery q(Layer::DbExpress, &AConexao);
        q.setSQL(QStringLiteral("SELECT M.MON$ODS_MAJOR AS MAJOR, M.MON$ODS_MINOR AS MINOR\r\nFROM MON$DATABASE M"));
        q.open();
        if (!q.next())
            return 0;
        return q.value(ATipo == 1 ? QStringLiteral("MAJOR") : QStringLiteral("MINOR")).toInt();
    } catch (const std::exception& e) {
        // Any std::exception is recorded and turned into 0, so a failed query reads the same as an
        // unknown ATipo.
        RegistrarErroDescartado("GetVersaoODS", e);
        return 0;
    }
}
