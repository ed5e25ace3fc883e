#pragma once
// The tables of a connected database, as its kind's catalogue lists them: one name a line,
// with its schema or owner in front and double quotes where the kind needs them
// (catalog_listed_names.h). The statement kinds read their catalogue tables; the ADO kinds
// the connection's own table list (ODBC catalogue functions, or the files of a staged kind).
// A failing catalogue raises ErroExecucaoSQL to the caller. Owner thread of the connections.
#include "common/config/settings_reader.h"

#include <QString>
#include <QStringList>

class DbConnection;

// The names in list order. AConexao serves the dbExpress and ADO kinds, AZConexao the
// ZeosLib kinds; a kind no layer serves lists nothing. Reads OWNER_TABLE_ORACLE,
// DEFAULT_OWNER_SYBASE_OR and OWNER_TABLE_SYBASE_OR where the kind asks for them (an
// empty reader gives every setting its default).
QStringList ListaTabelas(const QString& ATipoBase, DbConnection* AConexao, DbConnection* AZConexao,
                         const LeitorConfiguracao& configuracao);

// The same as a text: each name trimmed and followed by a line break (CR LF).
QString GetListaTabelas(const QString& ATipoBase, DbConnection* AConexao, DbConnection* AZConexao,
                        const LeitorConfiguracao& configuracao);
