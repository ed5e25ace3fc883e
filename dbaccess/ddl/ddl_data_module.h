#pragma once
// The DDL routines as the windows of the table-linking step and of the table-creation
// editors call them: on the data module's wizard connections of a side ("Origem" or
// "Destino"), with the knowledge base's settings, the data module's UiHooks and the run
// context (ConversaoAtualId, TipoBaseOrigem, DriverVersaoOrigem). Each returns the text
// the window shows or cuts at ";" and runs; a text beginning with "MSG" is no DDL (show
// the part after its first blank). Catalogue and knowledge-base failures raise
// ErroExecucaoSQL, as the routines they wrap. Window thread only.
#include "dbaccess/ddl/create_table.h"
#include "dbaccess/ddl/foreign_key_catalog.h"
#include "dbaccess/ddl/index_catalog.h"

#include <QString>

class DbConnection;
class MemoLog;
class TDMOstravelt;

// What MontarCreateTable reads from the data module.
AmbienteCreateTable AmbienteCreateTableDoModulo(TDMOstravelt& dm);

// The data module's connection of the kind's catalogue on a side: the ZeosLib one for a
// ZeosLib kind, else the dbExpress one; null for any other side.
DbConnection* ConexaoCatalogoDoLado(TDMOstravelt& dm, const QString& tipo, const QString& lado);

// MontarCreateTable on the data module's source connections; the result text.
QString MontarCreateTable(TDMOstravelt& dm, const QString& tipoOrigem, const QString& tipoDestino,
                          const QString& tabela, const QString& sqlOrigem, int modo, MemoLog* memo,
                          const QString& ownerSybase, const QString& condicao);

// The primary key of the source table (read on the source side) for the target table, and
// the DROP TABLE of the target table (dialect/target_table_statements.h).
QString GetSQLAddChavePrimaria(TDMOstravelt& dm, const QString& tipoOrigem, const QString& tipoDestino,
                               const QString& tabela, const QString& ownerSybase);
QString GetSQLDropTable(TDMOstravelt& dm, const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela);

// The create statements of indexes and foreign keys name the columns of a target table that
// exists already as the target's catalogue holds them (read on the target connection).
ListaIndices GetIndicesTabela(TDMOstravelt& dm, const QString& tabela, const QString& tipo, const QString& lado);
QString GetSQLCreateIndices(TDMOstravelt& dm, const QString& tipoDestino, const QString& tabela,
                            const QString& tipoOrigem, const QString& lado);
QString GetSQLDropIndices(TDMOstravelt& dm, const QString& tipo, const QString& tabela, const QString& lado);

ListaChavesEstrangeiras GetForeignKeysTabela(TDMOstravelt& dm, const QString& tabela, const QString& tipo,
                                             const QString& lado);
QString GetSQLAddForeignKeys(TDMOstravelt& dm, const QString& tipoDestino, const QString& tabela,
                             const QString& tipoOrigem, const QString& lado);
QString GetSQLDropForeignKeys(TDMOstravelt& dm, const QString& tipo, const QString& tabela, const QString& lado);
