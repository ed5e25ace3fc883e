#pragma once
// The indexes and unique constraints of one table, read from its kind's own catalogue into
// an index list (primary keys never, foreign-key constraints left out where a catalogue
// mixes them with indexes). Only Firebird, Interbase, SQL Server, MySQL, Oracle and
// PostgreSQL have catalogue queries; every other kind lists nothing. The queries are data
// (one set per kind) and take the table, schema and index names as bound parameters
// (MySQL's SHOW INDEX takes the table as a quoted identifier and the index name through
// the kind's literal routine). A failing query raises ErroExecucaoSQL. Owner thread of the
// connection.
#include "common/config/settings_reader.h"
#include "dbaccess/ddl/ddl_catalog_query.h"

#include <QList>
#include <QString>
#include <optional>

class DbConnection;

// One row of the index list.
struct IndiceTabela {
    QString INDEXNAME;       // index or constraint name
    QString TYPEINDEX;       // "I" plain, "IU" unique index, "U" unique constraint
    QString FIELDSINDEX;     // columns in the order of the kind's column query, joined by ", "
    QString FIELDSASCDESC;   // always empty
};
using ListaIndices = QList<IndiceTabela>;

// Appends one row, each value trimmed.
void AddIndiceLista(ListaIndices& lista, const QString& nome, const QString& tipo, const QString& campos,
                    const QString& direcoes);

// The index query of the kind for the table; none for a kind without one. Reads
// OWNER_TABLE_ORACLE for Oracle. The names are taken as the catalogue stores them.
std::optional<ConsultaCatalogoDDL> MontarConsultaIndices(const QString& tipo, const QString& tabela,
                                                         const LeitorConfiguracao& configuracao);

// The column query of the kind for one row of its index query (the index's name, and for
// SQL Server its object and index ids; PostgreSQL also needs the schema).
ConsultaCatalogoDDL MontarConsultaColunasIndice(const QString& tipo, const QString& tabela, const QSqlRecord& indice,
                                                DbConnection& conexao, const LeitorConfiguracao& configuracao);

// The list, one row per index in the order of the kind's index query. An index without
// plain columns (an expression index) is left out: no statement could recreate it.
ListaIndices GetIndicesTabela(const QString& tabela, const QString& tipo, DbConnection& conexao,
                              const LeitorConfiguracao& configuracao);
