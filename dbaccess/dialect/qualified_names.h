#pragma once
// Splits a table name into its schema (or owner) and its bare name by the rules of a
// database kind, and builds the prefixed name of a target table. Reads only settings,
// through the reader it is given; no connection.
#include "common/config/settings_reader.h"

#include <QString>

// Modo 1: the schema part (one taken from a setting carries its trailing ".");
// 2: the bare name; 3: the bare name by the dot rule only; 4: the prefixed target name.
// The kind name is compared exactly; a kind beginning with "SyBase" counts as Sybase.
QString GetNomeTabelaSchema(const QString& tipo, const QString& tabela, int modo, const LeitorConfiguracao& configuracao);

// The part of the name before its first "." (empty when it has none) and after it.
QString ParteAntesDoPonto(const QString& nome);
QString ParteAposPonto(const QString& nome);

// A kind name that counts as Sybase.
bool TipoSybase(const QString& tipo);

// The source kinds whose listed table names carry a schema or owner, as bits for the
// statement tables that say which of them a target kind strips to the bare name.
enum OrigemQualificada : unsigned {
    OrigemSQLServer = 1u << 0,
    OrigemSybase = 1u << 1,
    OrigemPostgreSQL = 1u << 2,
    OrigemOracle = 1u << 3,
};
// The bit of the kind; 0 for every other kind.
unsigned OrigemQualificadaDoTipo(const QString& tipo);

// A name written between double quotes, as catalogues list names that need them,
// without those quotes (inner doubled quotes made single); any other name unchanged.
QString SemAspasIdentificador(const QString& nome);
