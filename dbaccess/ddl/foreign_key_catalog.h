#pragma once
// The foreign keys of one table, read from its kind's own catalogue into a foreign-key
// list: for each key its columns, its rules, and the referenced table and columns. Only
// Firebird, Interbase, SQL Server, MySQL, Oracle and PostgreSQL have catalogue queries;
// every other kind lists nothing. The queries are data (three per kind: the keys, a key's
// columns, the referenced columns) and take every name as a bound parameter. PostgreSQL's
// keys are read from its system catalogue by each key's oid (its information schema
// cannot tell two same-named keys of one schema apart). A failing query raises
// ErroExecucaoSQL. Owner thread of the connection.
#include "common/config/settings_reader.h"
#include "dbaccess/ddl/ddl_catalog_query.h"

#include <QList>
#include <QString>
#include <optional>

class DbConnection;

// One row of the foreign-key list, each value trimmed.
struct ChaveEstrangeira {
    QString TABELAATUAL;     // the table that holds the key
    QString CAMPOATUAL;      // its columns, joined by ", "
    QString NOMEFKATUAL;     // the key's name
    QString CASCADEUPDATE;   // the update rule as the catalogue names it
    QString CASCADEDELETE;   // the delete rule as the catalogue names it
    QString NOMEPKUQORG;     // the referenced primary or unique key
    QString NOMETABORGFK;    // the referenced table
    QString NOMECAMPORGFK;   // the referenced columns, joined by ", ", in the order of CAMPOATUAL
};
using ListaChavesEstrangeiras = QList<ChaveEstrangeira>;

// The foreign-key query of the kind; none for a kind without one. Reads
// OWNER_TABLE_ORACLE for Oracle. schemaMySQL: the database of the connection in question.
std::optional<ConsultaCatalogoDDL> MontarConsultaChavesEstrangeiras(const QString& tipo, const QString& tabela,
                                                                    const QString& schemaMySQL,
                                                                    const LeitorConfiguracao& configuracao);

// The column query and the referenced-column query of one row of the foreign-key query.
ConsultaCatalogoDDL MontarConsultaColunasChave(const QString& tipo, const QSqlRecord& chave, DbConnection& conexao);
ConsultaCatalogoDDL MontarConsultaColunasReferenciadas(const QString& tipo, const QSqlRecord& chave, DbConnection& conexao);

// The list, one row per key in the order of the kind's query.
ListaChavesEstrangeiras GetForeignKeysTabela(const QString& tabela, const QString& tipo, DbConnection& conexao,
                                             const LeitorConfiguracao& configuracao);
