#include "engine/run/clear_statement.h"

#include "common/connection/database_kind.h"

QString ComandoLimpezaTabela(const QString& tabela, const QString& condicao, const QString& tipoDestino,
                             const QString& terminador)
{
    if (condicao.trimmed().isEmpty())
        return QStringLiteral("DELETE FROM ") + tabela + terminador;
    const QString inicio = IsKind(tipoDestino, DatabaseKind::SQLServer)
        ? QStringLiteral("DELETE T FROM ") + tabela + QStringLiteral(" AS T ")
        : QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" T ");
    return inicio + QStringLiteral("WHERE ") + condicao + terminador;
}
