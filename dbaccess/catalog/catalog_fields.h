#pragma once
// Field lists of a table or of a SELECT text on a connected database: the names, the type
// names of the kind (STRING(n), INTEGER, ...) or the required flags "S"/"N" of the fields
// of the statement, in field order, and the row-limit probe of ODBC data sources.
// The statement is opened on the connection of the kind's access layer; a statement that
// cannot be opened gives an empty list, never an error. Sizes and required flags come from
// the kind's catalogue (catalog_columns.h). Owner thread of the connections only; a worker
// passes its own connections, settings reader and variable substitution.
#include "common/config/settings_reader.h"
#include "dbaccess/dialect/field_type.h"
#include "dbaccess/dialect/table_select.h"

#include <QString>
#include <QStringList>

class DbConnection;
class TDMOstravelt;
class UiHooks;

// What the field lists read beyond their arguments: the setting DEFAULT_COLCHET_ODBC_ORG,
// the current project's variables (SubstituirVariaveisDefault, without a log) and where
// the messages of unknown field types go.
struct AmbienteCatalogo {
    explicit AmbienteCatalogo(UiHooks& hooks) : ui(hooks) {}
    UiHooks& ui;
    LeitorConfiguracao configuracao;
    SubstituidorVariaveis substituirVariaveis;   // none: the text is used as it is
};

// The list kinds of GetListaCampos.
enum OpcaoListaCampos { ListaNomes = 1, ListaTipos = 2, ListaObrigatorios = 3 };

// ATabela: a table name as listed, or a text holding SELECT. AConexao serves the dbExpress
// and ADO kinds, AZConexao the ZeosLib kinds (either may be null when the kind does not use
// it). Any other list kind, a kind no layer serves, a missing connection or a statement
// that fails to open give an empty list. Raises only what the variable substitution raises.
QStringList GetListaCampos(const QString& ATabela, const QString& ATipoBase, DbConnection* AConexao, int AOpcao,
                           DbConnection* AZConexao, const AmbienteCatalogo& ambiente);

// The fields of a table (or of a SELECT text) on a connection of its kind's layer, with
// the catalogue's text sizes and exact-number digits; empty when the statement cannot be
// opened. What a target table can hold, read once per table by the conversion run.
TFields CamposDaTabela(DbConnection& conexao, const QString& tabela);

// The row-limit keyword the connection accepts for the text: "FIRST", "TOP" or empty.
// Tries SELECT FIRST 1 and then SELECT TOP 1 on a dbExpress or ADO connection; any other
// connection, a text without SELECT or one that already limits its rows give empty.
QString MontarSQLPrimeiroRegistro(const QString& ASQL, DbConnection* AConexao);

// GetListaCampos on the given connection of the kind's layer; empty for a kind no layer
// serves. Lets pending window messages be handled afterwards when called on the GUI thread.
QStringList GetListaCamposOrigem(const QString& ATipoBase, const QString& ATabela, int AOpcao, DbConnection* AConexao,
                                 DbConnection* AZConexao, const AmbienteCatalogo& ambiente);

// GetListaCampos on the data module's target connection of the kind's layer
// (SQLConectionBaseDestino, ADOConectionDestino or ZConnectionDestino). Window thread only.
QStringList GetListaCamposDestino(const QString& ATipoBase, const QString& ATabela, int AOpcao, TDMOstravelt& dm,
                                  const AmbienteCatalogo& ambiente);
