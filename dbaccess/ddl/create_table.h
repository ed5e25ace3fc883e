#pragma once
// MontarCreateTable: one source table (or SQL text) turned into the CREATE TABLE statement
// of the matching target table, or into the list of its column names or column types.
// The source text is opened on the source connection to learn its fields; the columns come
// from them (column_types.h) unless the table is configured in the knowledge base (its
// table-creation settings, or the fields of a table defined by SQL). The table is named
// after its source table, stripped of schema or owner, with PREFIXO_TABELAS_DEST in front
// and, for SQL Server, PostgreSQL and Oracle targets, the configured schema; an SQLite
// target gets its primary key inside the statement.
// Lines are separated by a lone carriage return. Knowledge-base errors raise to the
// caller (ErroExecucaoSQL); a source text that cannot be opened is reported (memo or dialog)
// and the routine goes on without fields. Owner thread of the connections; no state.
#include "common/config/settings_reader.h"
#include "dbaccess/ddl/ddl_names.h"

#include <QString>

class DbConnection;
class MemoLog;
class UiHooks;

// What the routine reads beyond its arguments.
struct AmbienteCreateTable {
    explicit AmbienteCreateTable(UiHooks& hooks) : ui(hooks) {}
    UiHooks& ui;                      // the open error without a memo, unmapped field types
    LeitorConfiguracao configuracao = LeitorConfiguracaoPadrao();   // the knowledge base's settings
    int conversaoAtualId = 0;         // ConversaoAtualId
    QString tipoBaseOrigem;           // TipoBaseOrigem (the Excel bracket rule)
    QString driverVersaoOrigem;       // DriverVersaoOrigem (the key of a MySQL source)
};

// The modes of MontarCreateTable.
enum ModoCreateTable { CreateTableConfigurada = 1, CreateTableNomes = 2, CreateTableTipos = 3, CreateTableSQL = 4 };

// The twelve arguments, in order: source kind, target kind, the table's name in the project
// (as listed, or the name of a table defined by SQL), the source text (a table name or a
// text holding SELECT), the knowledge-base connection, the source connection (dbExpress
// and ADO kinds), the mode, the log memo (may be null), the ZeosLib source connection, the
// Sybase owner, the row condition (appended after " WHERE " to a table name; empty for
// none) and the result. Any other mode leaves the result as it was; a target kind with no
// CREATE TABLE form gives an empty result in modes 1 and 4. A table that would get no
// column (no field could be read, or none is ticked in its settings) also gives an empty
// result in modes 1 and 4, after MensagemTabelaSemCampos went to the memo (or the dialog).
void MontarCreateTable(const QString& ATipoOrigem, const QString& ATipoDestino, const QString& ATabela,
                       const QString& ASQLOrigem, DbConnection& ABaseConhecimento, DbConnection* AConexaoOrigem,
                       int AModo, MemoLog* AMemo, DbConnection* AZConexaoOrigem, const QString& AOwnerSybase,
                       const QString& ACondicao, QString& AResultado, const AmbienteCreateTable& ambiente);

// The SELECT that MontarCreateTable opens for the source text (steps 1 to 4).
QString MontarSQLOrigemCreateTable(const QString& ATipoOrigem, const QString& ASQLOrigem, const QString& AOwnerSybase,
                                   const QString& ACondicao, const AmbienteCreateTable& ambiente);

// The header "CREATE TABLE <schema><prefix><name> ( " for the target kind; empty for a kind
// with no CREATE TABLE form.
QString MontarCabecalhoCreateTable(const QString& ATipoOrigem, const QString& ATipoDestino, const QString& ATabela,
                                   const LeitorConfiguracao& configuracao);

// The table name that header writes (<schema><prefix><name>, each as the target's rules
// write it); empty for a kind with no CREATE TABLE form. The existing table a CREATE would
// collide with is the one the target's catalogue holds under this name.
QString NomeTabelaCreateTable(const QString& ATipoOrigem, const QString& ATipoDestino, const QString& ATabela,
                              const LeitorConfiguracao& configuracao);

// "A Tabela X não será criada: nenhum campo foi lido da origem."
QString MensagemTabelaSemCampos(const QString& tabela);

// Whether the target kind has a CREATE TABLE form (an empty result then means the table
// was refused, not that the kind has none).
bool TemFormaCreateTable(const QString& tipoDestino);
