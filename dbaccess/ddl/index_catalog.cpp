/*
 * Reads a table's indexes, leaving out primary keys, from its kind's catalogue into an index list
 * of name, type letter and comma-joined columns. Each kind has a query that lists the indexes and
 * a second query that lists one index's columns. GetIndicesTabela runs the first query, then the
 * second once per returned row. Names are bound as parameters, except under MySQL: SHOW INDEX
 * takes no parameters, so the table and index names are written into its text. Indexes MySQL keeps
 * for foreign keys are skipped, and any kind without queries gives an empty list.
 */
#include "dbaccess/ddl/index_catalog.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QSet>

namespace {

// Placeholder names bound through the ConsultaCatalogoDDL parameter pairs; several queries share
// them.
const QString kTabela = QStringLiteral(":TABELA");
const QString kSchema = QStringLiteral(":SCHEMA");
const QString kIndice = QStringLiteral(":INDICE");


// ---- the queries, line by line ----

const QStringList kIndicesFirebird{
    QStringLiteral("SELECT I.RDB$INDEX_NAME AS INDEX_NAME, I.RDB$UNIQUE_FLAG AS UNIQUE_FLAG,"),
    QStringLiteral("C.RDB$CONSTRAINT_TYPE UNIQUE_TYPE"),
    QStringLiteral("FROM RDB$INDICES I"),
    QStringLiteral("LEFT JOIN RDB$RELATION_CONSTRAINTS C ON (I.RDB$INDEX_NAME = C.RDB$INDEX_NAME)"),
    QStringLiteral("WHERE (I.RDB$RELATION_NAME = :TABELA)"),
    QStringLiteral(" AND ((I.RDB$INDEX_INACTIVE = 0) OR (I.RDB$INDEX_INACTIVE IS NULL))"),
    QStringLiteral(" AND ((C.RDB$CONSTRAINT_TYPE NOT IN ('FOREIGN KEY', 'PRIMARY KEY')) OR (C.RDB$CONSTRAINT_TYPE IS NULL))"),
    QStringLiteral("ORDER BY I.RDB$INDEX_NAME"),
};
// One row per index segment, ordered by its position in the index.
const QStringList kColunasFirebird{
    QStringLiteral("SELECT ISG.RDB$FIELD_NAME AS FIELDS_INDEX"),
    QStringLiteral("FROM RDB$INDEX_SEGMENTS ISG"),
    QStringLiteral("WHERE ISG.RDB$INDEX_NAME = :INDICE"),
    QStringLiteral("ORDER BY ISG.RDB$FIELD_POSITION"),
};

// Keeps non-primary-key indexes of the named table in the named schema. OBJECT_ID and INDEX_ID
// from each row are later bound into the column query.
const QStringList kIndicesSQLServer{
    QStringLiteral("SELECT I.OBJECT_ID, I.INDEX_ID, I.NAME AS INDEXNAME, O.NAME AS TABLENAME, I.IS_UNIQUE"),
    QStringLiteral("FROM SYS.INDEXES I"),
    QStringLiteral("JOIN SYS.OBJECTS O ON I.OBJECT_ID = O.OBJECT_ID"),
    QStringLiteral("JOIN SYS.SCHEMAS SC ON SC.SCHEMA_ID = O.SCHEMA_ID"),
    QStringLiteral("WHERE I.TYPE = 2"),
    QStringLiteral(" AND I.IS_PRIMARY_KEY = 0"),
    QStringLiteral(" AND O.TYPE = 'U'"),
    QStringLiteral(" AND O.NAME = :TABELA"),
    QStringLiteral(" AND SC.NAME = :SCHEMA"),
    QStringLiteral("ORDER BY O.NAME, I.NAME"),
};
// Key columns come first in KEY_ORDINAL order and included columns after them, since
// IS_INCLUDED_COLUMN sorts 0 before 1; both kinds end up in the joined column list.
const QStringList kColunasSQLServer{
    QStringLiteral("SELECT IC.KEY_ORDINAL AS COLUMNORDER, CO.NAME AS COLUMNNAME"),
    QStringLiteral("FROM SYS.INDEX_COLUMNS IC"),
    QStringLiteral("JOIN SYS.COLUMNS CO ON CO.OBJECT_ID = IC.OBJECT_ID"),
    QStringLiteral("    AND CO.COLUMN_ID = IC.COLUMN_ID"),
    QStringLiteral("WHERE IC.OBJECT_ID = :OBJETO"),
    QStringLiteral(" AND IC.INDEX_ID = :ID_INDICE"),
    QStringLiteral("ORDER BY IC.IS_INCLUDED_COLUMN, IC.KEY_ORDINAL"),
};

// SHOW INDEX takes no parameters: {T} is the table as a quoted identifier, {I} the index
// name as a string literal.
const QStringList kIndicesMySQL{
    QStringLiteral("SHOW INDEX FROM {T}"),
    QStringLiteral("WHERE KEY_NAME <> 'PRIMARY'"),
    QStringLiteral(" AND SEQ_IN_INDEX = 1"),
};
// One row per column of the index named {I}; it has no ORDER BY.
const QStringList kColunasMySQL{
    QStringLiteral("SHOW INDEX FROM {T}"),
    QStringLiteral("WHERE KEY_NAME <> 'PRIMARY'"),
    QStringLiteral(" AND KEY_NAME = {I}"),
};
// MySQL lists the index it keeps for each foreign key among the indexes, under the foreign
// key's name; those belong to the foreign keys (a target such as Firebird would refuse a
// second object of that name when the foreign key is added).
const QStringList kChavesEstrangeirasMySQL{
    QStringLiteral("SELECT CONSTRAINT_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS"),
    QStringLiteral("WHERE TABLE_SCHEMA = DATABASE()"),
    QStringLiteral(" AND TABLE_NAME = :TABELA"),
    QStringLiteral(" AND CONSTRAINT_TYPE = 'FOREIGN KEY'"),
};

// Split in two so that MontarConsultaIndices can insert the owner condition between the parts.
const QStringList kIndicesOracleInicio{
    QStringLiteral("SELECT I.TABLE_TYPE, I.INDEX_NAME, I.INDEX_TYPE,"),
    QStringLiteral("CASE"),
    QStringLiteral("WHEN I.UNIQUENESS = 'UNIQUE' THEN 'S'"),
    QStringLiteral("ELSE 'N'"),
    QStringLiteral("END UNIQUENESS,"),
    QStringLiteral("I.STATUS, I.TABLE_OWNER, I.TABLE_NAME, I.OWNER"),
    QStringLiteral("FROM SYS.ALL_INDEXES I"),
    QStringLiteral("WHERE I.TABLE_NAME = :TABELA"),
};
// Leaves out indexes that share their name with a unique or primary constraint of the same table
// and owner.
const QStringList kIndicesOracleFim{
    QStringLiteral(" AND I.INDEX_NAME NOT IN (SELECT C.CONSTRAINT_NAME"),
    QStringLiteral("    FROM SYS.ALL_CONSTRAINTS C"),
    QStringLiteral("    WHERE C.CONSTRAINT_NAME = I.INDEX_NAME"),
    QStringLiteral("    AND (C.CONSTRAINT_TYPE = 'U' OR C.CONSTRAINT_TYPE = 'P')"),
    QStringLiteral("    AND I.TABLE_NAME = C.TABLE_NAME"),
    QStringLiteral("    AND C.OWNER = I.OWNER)"),
};
// Filtered by index name only, ordered by column position; column names are cut to 255 characters.
const QStringList kColunasOracle{
    QStringLiteral("SELECT SUBSTR(IC.COLUMN_NAME, 1, 255) AS COLUMN_NAME, IC.INDEX_OWNER, IC.INDEX_NAME, IC.DESCEND"),
    QStringLiteral("FROM SYS.ALL_IND_COLUMNS IC"),
    QStringLiteral("WHERE IC.INDEX_NAME = :INDICE"),
    QStringLiteral("ORDER BY IC.COLUMN_POSITION"),
};

// The Boolean is cast to one character for tipoDoIndice. CONTYPE is non-null only when a
// constraint of the index's name exists on the table.
const QStringList kIndicesPostgreSQL{
    QStringLiteral("SELECT IC.RELNAME AS INDEX_NAME, CAST(I.INDISUNIQUE AS CHAR(1)) AS UNI, CN.CONTYPE"),
    QStringLiteral("FROM PG_INDEX I"),
    QStringLiteral("INNER JOIN PG_CLASS C ON I.INDRELID = C.OID"),
    QStringLiteral("INNER JOIN PG_CLASS IC ON I.INDEXRELID = IC.OID"),
    QStringLiteral("LEFT OUTER JOIN PG_TABLESPACE TS ON TS.OID = IC.RELTABLESPACE"),
    QStringLiteral("LEFT OUTER JOIN PG_CONSTRAINT CN ON I.INDRELID = CN.CONRELID AND IC.RELNAME = CN.CONNAME"),
    QStringLiteral("INNER JOIN PG_NAMESPACE RN ON C.RELNAMESPACE = RN.OID"),
    QStringLiteral("WHERE C.RELNAME = :TABELA"),
    QStringLiteral(" AND RN.NSPNAME = :SCHEMA"),
    QStringLiteral(" AND I.INDISPRIMARY = FALSE"),
    QStringLiteral("ORDER BY IC.RELNAME"),
};
// Matches table columns to index slots: INDKEY is indexed from 0 and index attribute numbers start
// at 1. For example, the index's second attribute (IA.ATTNUM 2) reads INDKEY[1]. Rows are ordered
// by the table's column number.
const QStringList kColunasPostgreSQL{
    QStringLiteral("SELECT TA.ATTNAME AS COLUMN_NAME, IC.RELNAME AS NAME_INDEX"),
    QStringLiteral("FROM PG_CLASS BC, PG_CLASS IC, PG_INDEX I, PG_ATTRIBUTE TA, PG_ATTRIBUTE IA, PG_TABLES CL"),
    QStringLiteral("WHERE BC.OID = I.INDRELID"),
    QStringLiteral(" AND IC.OID = I.INDEXRELID"),
    QStringLiteral(" AND IA.ATTRELID = I.INDEXRELID"),
    QStringLiteral(" AND TA.ATTRELID = BC.OID"),
    QStringLiteral(" AND IC.RELNAME = :INDICE"),
    QStringLiteral(" AND TA.ATTRELID = I.INDRELID"),
    QStringLiteral(" AND TA.ATTNUM = I.INDKEY [IA.ATTNUM - 1]"),
    QStringLiteral(" AND CL.TABLENAME = BC.RELNAME"),
    QStringLiteral(" AND CL.SCHEMANAME = :SCHEMA"),
    QStringLiteral(" AND I.INDISPRIMARY = FALSE"),
    QStringLiteral("ORDER BY TA.ATTNUM"),
};

// ---- names ----

QString identificadorMySQL(const QString& nome)
{
    // Backticks inside the name are doubled, so a`b becomes `a``b`.
    QString interno = nome;
    interno.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + interno + QLatin1Char('`');
}

QString comTabelaMySQL(const QStringList& linhas, const QString& tabela)
{
    return LinhasConsulta(linhas).replace(QStringLiteral("{T}"), identificadorMySQL(tabela));
}

// Maps a catalogue row to "I" (not unique), "U" (unique) or "IU" (unique with no constraint behind
// it, given only for Firebird-style and PostgreSQL rows). Any kind not matched earlier is read as
// PostgreSQL.
QString tipoDoIndice(const QString& tipo, const QSqlRecord& r, DbConnection& conexao)
{
    auto campo = [&](const char* nome) { return TextoDoCatalogo(r, QLatin1String(nome), conexao); };
    if (CatalogoFirebird(tipo)) {
        // A Firebird unique index with a null constraint type from the LEFT JOIN gives "IU"; one
        // backed by a constraint gives "U".
        if (campo("UNIQUE_FLAG") != QLatin1String("1"))
            return QStringLiteral("I");
        return campo("UNIQUE_TYPE").isEmpty() ? QStringLiteral("IU") : QStringLiteral("U");
    }
    if (IsKind(tipo, DatabaseKind::SQLServer)) {
        // Read as a raw value rather than as catalogue text, then converted with toBool.
        const QVariant unico = r.value(r.indexOf(QStringLiteral("IS_UNIQUE")));
        return unico.toBool() ? QStringLiteral("U") : QStringLiteral("I");
    }
    if (IsKind(tipo, DatabaseKind::MySQL))
        return campo("NON_UNIQUE") == QLatin1String("0") ? QStringLiteral("U") : QStringLiteral("I");
    if (IsKind(tipo, DatabaseKind::Oracle))
        return campo("UNIQUENESS") == QLatin1String("S") ? QStringLiteral("U") : QStringLiteral("I");
    // PostgreSQL: the one-letter text of a Boolean.
    const QString unico = campo("UNI").toLower();
    // The value is lower-cased first, so "t", "true" and "1" each count as unique, in any case.
    if (unico != QLatin1String("t") && unico != QLatin1String("true") && unico != QLatin1String("1"))
        return QStringLiteral("I");
    return campo("CONTYPE").isEmpty() ? QStringLiteral("IU") : QStringLiteral("U");
}

// Firebird, Oracle and PostgreSQL all alias the name as INDEX_NAME; MySQL's SHOW INDEX gives
// KEY_NAME.
QString nomeDoIndice(const QString& tipo, const QSqlRecord& r, DbConnection& conexao)
{
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return TextoDoCatalogo(r, QStringLiteral("INDEXNAME"), conexao);
    if (IsKind(tipo, DatabaseKind::MySQL))
        return TextoDoCatalogo(r, QStringLiteral("KEY_NAME"), conexao);
    return TextoDoCatalogo(r, QStringLiteral("INDEX_NAME"), conexao);
}

// The column-name field of each kind's column query.
QString campoDaColuna(const QString& tipo)
{
    if (CatalogoFirebird(tipo))
        return QStringLiteral("FIELDS_INDEX");
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return QStringLiteral("COLUMNNAME");
    return QStringLiteral("COLUMN_NAME");
}

}  // namespace

void AddIndiceLista(ListaIndices& lista, const QString& nome, const QString& tipo, const QString& campos,
                    const QString& direcoes)
{
    // Every value is trimmed; duplicates are not checked.
    lista << IndiceTabela{nome.trimmed(), tipo.trimmed(), campos.trimmed(), direcoes.trimmed()};
}

std::optional<ConsultaCatalogoDDL> MontarConsultaIndices(const QString& tipo, const QString& tabela,
                                                         const LeitorConfiguracao& configuracao)
{
    // N is the table name as the catalogue stores it, shared by every kind's branch.
    const QString N = NomeTabelaCatalogo(tipo, tabela, configuracao);
    if (CatalogoFirebird(tipo))
        return ConsultaCatalogoDDL{LinhasConsulta(kIndicesFirebird), {{kTabela, N}}};
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return ConsultaCatalogoDDL{LinhasConsulta(kIndicesSQLServer),
                                   {{kTabela, N}, {kSchema, SchemaTabelaCatalogo(tipo, tabela, configuracao)}}};
    if (IsKind(tipo, DatabaseKind::MySQL))
        return ConsultaCatalogoDDL{comTabelaMySQL(kIndicesMySQL, N), {}};
    if (IsKind(tipo, DatabaseKind::Oracle)) {
        QStringList linhas = kIndicesOracleInicio;
        ConsultaCatalogoDDL consulta{QString(), {{kTabela, N}}};
        // With no settings reader the value is "N". "S" binds the table's schema as owner and "N"
        // limits the query to USER; any other value adds no owner condition, so indexes of that
        // table name under every owner are listed.
        const QString owner = configuracao ? configuracao(QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("N"))
                                            : QStringLiteral("N");
        if (owner == QLatin1String("S")) {
            linhas << QStringLiteral(" AND I.OWNER = :SCHEMA");
            consulta.parametros << qMakePair(kSchema, QVariant(SchemaTabelaCatalogo(tipo, tabela, configuracao)));
        } else if (owner == QLatin1String("N")) {
            linhas << QStringLiteral(" AND I.OWNER = USER");
        }
        consulta.sql = LinhasConsulta(linhas + kIndicesOracleFim);
        return consulta;
    }
    if (IsKind(tipo, DatabaseKind::PostgreSQL))
        return ConsultaCatalogoDDL{LinhasConsulta(kIndicesPostgreSQL),
                                   {{kTabela, N}, {kSchema, SchemaTabelaCatalogo(tipo, tabela, configuracao)}}};
    return std::nullopt;
}

ConsultaCatalogoDDL MontarConsultaColunasIndice(const QString& tipo, const QString& tabela, const QSqlRecord& indice,
                                                DbConnection& conexao, const LeitorConfiguracao& configuracao)
{
    const QString nome = nomeDoIndice(tipo, indice, conexao);
    if (CatalogoFirebird(tipo))
        return {LinhasConsulta(kColunasFirebird), {{kIndice, nome}}};
    // The two ids come as numbers from the index row itself, not from its name.
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return {LinhasConsulta(kColunasSQLServer),
                {{QStringLiteral(":OBJETO"), indice.value(indice.indexOf(QStringLiteral("OBJECT_ID"))).toLongLong()},
                 {QStringLiteral(":ID_INDICE"), indice.value(indice.indexOf(QStringLiteral("INDEX_ID"))).toLongLong()}}};
    if (IsKind(tipo, DatabaseKind::MySQL))
        return {comTabelaMySQL(kColunasMySQL, NomeTabelaCatalogo(tipo, tabela, configuracao))
                    .replace(QStringLiteral("{I}"), LiteralTextoSQL(nome, tipo)),
                {}};
    if (IsKind(tipo, DatabaseKind::Oracle))
        return {LinhasConsulta(kColunasOracle), {{kIndice, nome}}};
    // Every kind not matched above reaches this branch. GetIndicesTabela only calls this after
    // MontarConsultaIndices has returned a query, so the kind is PostgreSQL there.
    return {LinhasConsulta(kColunasPostgreSQL), {{kIndice, nome}, {kSchema, SchemaTabelaCatalogo(tipo, tabela, configuracao)}}};
}

ListaIndices GetIndicesTabela(const QString& tabela, const QString& tipo, DbConnection& conexao,
                              const LeitorConfiguracao& configuracao)
{
    ListaIndices lista;
    const std::optional<ConsultaCatalogoDDL> consulta = MontarConsultaIndices(tipo, tabela, configuracao);
    if (!consulta)
        return lista;
    // Filled only for MySQL: the table's foreign-key constraint names, whose same-named indexes
    // are skipped below.
    QSet<QString> deChavesEstrangeiras;
    if (IsKind(tipo, DatabaseKind::MySQL)) {
        const ConsultaCatalogoDDL chaves{LinhasConsulta(kChavesEstrangeirasMySQL),
                                         {{kTabela, NomeTabelaCatalogo(tipo, tabela, configuracao)}}};
        for (const QSqlRecord& r : LinhasDoCatalogo(conexao, chaves))
            deChavesEstrangeiras.insert(TextoDoCatalogo(r, QStringLiteral("CONSTRAINT_NAME"), conexao));
    }
    const QString campoColuna = campoDaColuna(tipo);
    // One column query runs per index row, on the same connection.
    for (const QSqlRecord& indice : LinhasDoCatalogo(conexao, *consulta)) {
        const QString nome = nomeDoIndice(tipo, indice, conexao);
        if (deChavesEstrangeiras.contains(nome))
            continue;
        QStringList colunas;
        const ConsultaCatalogoDDL consultaColunas = MontarConsultaColunasIndice(tipo, tabela, indice, conexao, configuracao);
        for (const QSqlRecord& coluna : LinhasDoCatalogo(conexao, consultaColunas)) {
            const QString c = TextoDoCatalogo(coluna, campoColuna, conexao);
            // Empty column names are dropped, and an index whose column query yields no names is
            // left out of the list altogether.
            if (!c.isEmpty())
                colunas << c;
        }
        if (colunas.isEmpty())
            continue;
        // The directions are always left empty here.
        AddIndiceLista(lista, nome, tipoDoIndice(tipo, indice, conexao), colunas.join(QStringLiteral(", ")), QString());
    }
    return lista;
}
