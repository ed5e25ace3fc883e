#include "engine/record_savepoint.h"

#include "common/db_connection.h"

#include <QSqlQuery>

SavepointRegistro::SavepointRegistro(DbConnection* destino)
    : destino_(destino), usar_(destino && destino->database().driverName() == QLatin1String("QPSQL"))
{
}

void SavepointRegistro::marcar(bool transacaoAtiva)
{
    marcado_ = false;
    if (!usar_ || !transacaoAtiva)
        return;
    QSqlQuery q(destino_->database());
    marcado_ = q.exec(QStringLiteral("SAVEPOINT OSTRAVELT_REGISTRO"));
}

void SavepointRegistro::desfazer()
{
    if (!marcado_)
        return;
    QSqlQuery q(destino_->database());
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT OSTRAVELT_REGISTRO"));
    marcado_ = false;
}
