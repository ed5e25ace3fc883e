#pragma once
// The ADD CONSTRAINT ... PRIMARY KEY and DROP TABLE texts of a target table, in the
// target kind's dialect, named after its source table (stripped of schema or owner for
// the source kinds each target expects that of) with the prefix PREFIXO_TABELAS_DEST.
// The statement forms are data (templates); the names are taken as listed, never quoted.
#include "common/config/settings_reader.h"
#include "dbaccess/catalog/primary_keys.h"

#include <QString>

class DbConnection;

// The ADD CONSTRAINT text (for SQLite the clause that goes inside CREATE TABLE) for a key
// already read from the source table; the key's "Erro:" text as it is; empty when the
// key is blank or the target kind has no form.
QString MontarSQLAddChavePrimaria(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                                  const ChavePrimaria& chave, const LeitorConfiguracao& configuracao);

// Reads the source table's key on the source connection, then MontarSQLAddChavePrimaria.
QString GetSQLAddChavePrimaria(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                               const QString& ownerSybase, DbConnection& conexaoOrigem,
                               const QString& driverVersaoOrigem, const LeitorConfiguracao& configuracao);

// The DROP TABLE text of the target table; empty for a target kind without one.
QString GetSQLDropTable(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                        const LeitorConfiguracao& configuracao);

// The statements on a table named by the target's own table list (its catalogue): the name
// is written by NomeListadoExato, never re-cased or stripped of its quotes, and no prefix
// or schema is added. DROP TABLE: empty for a target kind without one. DELETE FROM: no
// terminator (the caller adds the one its command uses).
QString GetSQLDropTableListada(const QString& tipoDestino, const QString& tabela);
QString GetSQLDeleteTabelaListada(const QString& tipoDestino, const QString& tabela);
