/*
 * Reads the target-table prefix and schema from a settings reader, using the defaults when no
 * reader is given.
 */
#include "dbaccess/ddl/ddl_names.h"

#include "dbaccess/dialect/qualified_names.h"

LeitorConfiguracao LeitorConfiguracaoPadrao()
{
    return [](const QString&, const QString& padrao) { return padrao; };
}

QString PrefixoTabelasDestino(const LeitorConfiguracao& configuracao)
{
    return configuracao ? configuracao(QStringLiteral("PREFIXO_TABELAS_DEST"), QString()).trimmed() : QString();
}

QString SchemaDoDestino(const QString& tipoDestino, const LeitorConfiguracao& configuracao)
{
    const LeitorConfiguracao leitor = configuracao ? configuracao : LeitorConfiguracaoPadrao();
    const QString schema = GetNomeTabelaSchema(tipoDestino, QString(), 1, leitor).trimmed();
    // A blank schema setting comes back as a lone ".", which is turned into empty.
    return schema == QLatin1String(".") ? QString() : schema;
}
