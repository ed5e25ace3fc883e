#pragma once
// The two settings every DDL builder puts in front of a target table: the prefix
// PREFIXO_TABELAS_DEST and the target kind's configured schema. Settings only.
#include "common/config/settings_reader.h"

#include <QString>

// A reader that answers every setting with its default (no knowledge base at hand).
LeitorConfiguracao LeitorConfiguracaoPadrao();

// The trimmed prefix (empty without a reader).
QString PrefixoTabelasDestino(const LeitorConfiguracao& configuracao);

// The target's configured schema with its trailing "." (SQL Server, PostgreSQL, and Oracle
// when OWNER_TABLE_ORACLE is "S"); empty for every other kind, and when the setting is
// blank (a lone "." in front of a table makes a name no target accepts).
QString SchemaDoDestino(const QString& tipoDestino, const LeitorConfiguracao& configuracao);
