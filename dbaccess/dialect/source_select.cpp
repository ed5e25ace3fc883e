/*
 * Trims a table name and, when it has a listed name's shape, writes it by the source kind's rule;
 * SQLOrigemDaTabela hands that writer to SQLDaOrigem.
 */
#include "dbaccess/dialect/source_select.h"

#include "common/repository/project_repository_source_sql.h"
#include "dbaccess/dialect/target_identifiers.h"

QString NomeTabelaOrigem(const QString& nome, const QString& tipoOrigem)
{
    const QString t = nome.trimmed();
    return TemFormaDeNomeListado(t) ? NomeListadoExato(t, tipoOrigem) : t;
}

QString SQLOrigemDaTabela(const QString& origem, const QString& tipoOrigem)
{
    return SQLDaOrigem(origem, [&tipoOrigem](const QString& nome) { return NomeTabelaOrigem(nome, tipoOrigem); });
}
