#pragma once
// The statements that add a source table's foreign keys to its target table, and those
// that drop a table's foreign keys where they were read. The forms per kind are data;
// tables are named as CREATE TABLE names them (schema, prefix, bare name) and every name
// goes through the target's identifier rules. Only the CASCADE rules are carried over:
// every other rule leaves the target's default behaviour; an Oracle target, which has no
// update rules, gets no update clause. A table without foreign keys (or of a kind without
// catalogue queries) gives a text that begins with "MSG", which is no DDL. A failing
// catalogue query raises ErroExecucaoSQL. Owner thread of the connection.
#include "common/config/settings_reader.h"
#include "dbaccess/ddl/foreign_key_catalog.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QString>

class DbConnection;

// The statements for a list already read, one after the other; nothing for a target kind
// without forms. The columns of both tables are named by ListaColunasNoDestino: as the
// target table holds them where it exists already.
QString MontarSQLAddForeignKeys(const ListaChavesEstrangeiras& chaves, const QString& tipoDestino,
                                const QString& tipoOrigem, const LeitorConfiguracao& configuracao,
                                const ColunaNoCatalogoDestino& noDestino = {});
QString MontarSQLDropForeignKeys(const ListaChavesEstrangeiras& chaves, const QString& tipo, const QString& tabela);

// The text of a table without foreign keys.
QString MensagemSemForeignKey(const QString& tabela);

// Reads the foreign keys of the source table on the source connection, then the add
// statements; "MSG: Não à Foreign Key para a Tabela: (<table>)" when it has none.
QString GetSQLAddForeignKeys(const QString& tipoDestino, const QString& tabela, const QString& tipoOrigem,
                             DbConnection& conexaoOrigem, const LeitorConfiguracao& configuracao,
                             const ColunaNoCatalogoDestino& noDestino = {});

// Reads the foreign keys of the table on the connection of its side, then the drop
// statements; the same "MSG" text when it has none.
QString GetSQLDropForeignKeys(const QString& tipo, const QString& tabela, DbConnection& conexao,
                              const LeitorConfiguracao& configuracao);
