#pragma once
// The statements that recreate a source table's indexes and unique constraints on its
// target table, and those that drop a table's indexes where they were read. The forms
// per kind are data; the table is named as CREATE TABLE names it (schema, prefix, bare
// name) and every name goes through the target's identifier rules. A table without
// indexes (or of a kind without catalogue queries) gives a text that begins with "MSG",
// which is no DDL. A failing catalogue query raises ErroExecucaoSQL. Owner thread of the
// connection.
#include "common/config/settings_reader.h"
#include "dbaccess/ddl/index_catalog.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QString>

class DbConnection;

// The statements for a list already read, one after the other with nothing between them;
// nothing for a target kind without forms (Interbase gets Firebird's). The columns are named
// by ListaColunasNoDestino: as the target table holds them where it exists already.
QString MontarSQLCreateIndices(const ListaIndices& indices, const QString& tipoDestino, const QString& tabela,
                               const QString& tipoOrigem, const LeitorConfiguracao& configuracao,
                               const ColunaNoCatalogoDestino& noDestino = {});
QString MontarSQLDropIndices(const ListaIndices& indices, const QString& tipo, const QString& tabela);

// The texts of a table without indexes, for the create and the drop statements.
QString MensagemSemIndice(const QString& tabela);
QString MensagemSemIndicesUniques(const QString& tabela);

// Reads the indexes of the source table on the source connection, then the create
// statements; "MSG: Não à Indice para a Tabela: (<table>)" when it has none.
QString GetSQLCreateIndices(const QString& tipoDestino, const QString& tabela, const QString& tipoOrigem,
                            DbConnection& conexaoOrigem, const LeitorConfiguracao& configuracao,
                            const ColunaNoCatalogoDestino& noDestino = {});

// Reads the indexes of the table on the connection of its side, then the drop statements;
// "MSG: Não à Indices/Uniques para a Tabela: (<table>)" when it has none.
QString GetSQLDropIndices(const QString& tipo, const QString& tabela, DbConnection& conexao,
                          const LeitorConfiguracao& configuracao);
