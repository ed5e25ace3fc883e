/*
 * Builds the clearing DELETE from text alone: the exact listed table name, an optional pasted
 * condition over the alias T, and the caller's terminator.
 */
#include "engine/run/clear_statement.h"

#include "common/connection/database_kind.h"
#include "dbaccess/dialect/target_identifiers.h"

QString ComandoLimpezaTabela(const QString& tabela, const QString& condicao, const QString& tipoDestino,
                             const QString& terminador)
{
    // The linked name written exactly: the table listed, never its twin of another case.
    const QString nome = NomeListadoExato(tabela, tipoDestino);
    // A condition of only blanks counts as none and clears the whole table; any other condition is
    // pasted untrimmed.
    if (condicao.trimmed().isEmpty())
        return QStringLiteral("DELETE FROM ") + nome + terminador;
    const QString inicio = IsKind(tipoDestino, DatabaseKind::SQLServer)
        ? QStringLiteral("DELETE T FROM ") + nome + QStringLiteral(" AS T ")
        : QStringLiteral("DELETE FROM ") + nome + QStringLiteral(" T ");
    return inicio + QStringLiteral("WHERE ") + condicao + terminador;
}
