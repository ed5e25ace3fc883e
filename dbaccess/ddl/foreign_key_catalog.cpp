/*
 * Reads a table's foreign keys from the catalogue of Firebird or Interbase, SQL Server, MySQL,
 * Oracle or PostgreSQL, in three steps. A key query, chosen by kind and bound with the table's
 * catalogue name (and its schema or owner where the kind needs it), gives one row per key with its
 * name, update and delete rules, the referenced constraint and table. For each row two more
 * queries, built from that row's fields, read the key's own columns and the referenced columns in
 * matching order. Any other kind gives no query and an empty list.
 */
#include "dbaccess/ddl/foreign_key_catalog.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/dialect/statement_template.h"

namespace {

// The placeholders bound by name in the key queries and reused by the MySQL, Firebird and Oracle
// column queries.
const QString kTabela = QStringLiteral(":TABELA");
const QString kSchema = QStringLiteral(":SCHEMA");

// ---- the queries, line by line ----

const QStringList kChavesFirebird{
    QStringLiteral("SELECT DISTINCT RC.RDB$RELATION_NAME AS TABELA, RC.RDB$CONSTRAINT_NAME NOME_FK,"),
    QStringLiteral("RI.RDB$UPDATE_RULE CASCADE_UPDATE, RI.RDB$DELETE_RULE AS CASCADE_DELETE,"),
    QStringLiteral("RI.RDB$CONST_NAME_UQ NOME_RELAC, RCP.RDB$RELATION_NAME AS NOME_TABELA_ORGIEM_FK,"),
    QStringLiteral("RCP.RDB$INDEX_NAME AS NOME_FIELD_ORIGEM_FK"),
    QStringLiteral("FROM RDB$INDEX_SEGMENTS RS"),
    QStringLiteral("JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME = RS.RDB$INDEX_NAME"),
    QStringLiteral("LEFT JOIN RDB$REF_CONSTRAINTS RI ON RI.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME"),
    QStringLiteral("LEFT JOIN RDB$RELATION_CONSTRAINTS RCP ON RCP.RDB$CONSTRAINT_NAME = RI.RDB$CONST_NAME_UQ"),
    QStringLiteral("WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"),
    QStringLiteral(" AND RC.RDB$RELATION_NAME = :TABELA"),
    QStringLiteral("ORDER BY RC.RDB$CONSTRAINT_NAME, RS.RDB$FIELD_POSITION"),
};
// A Firebird key's own columns are the segments of the index behind its constraint, found by table
// and constraint name and kept in segment order.
const QStringList kColunasFirebird{
    QStringLiteral("SELECT RS.RDB$FIELD_NAME AS ALCAMPODEST"),
    QStringLiteral("FROM RDB$INDEX_SEGMENTS RS"),
    QStringLiteral("JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME = RS.RDB$INDEX_NAME"),
    QStringLiteral("WHERE RC.RDB$RELATION_NAME = :TABELA"),
    QStringLiteral(" AND RC.RDB$CONSTRAINT_NAME = :NOME_FK"),
    QStringLiteral("ORDER BY RS.RDB$FIELD_POSITION"),
};
// The referenced columns are the segments of the index the key query returns as
// NOME_FIELD_ORIGEM_FK, the index of the referenced unique or primary constraint.
const QStringList kReferenciadasFirebird{
    QStringLiteral("SELECT RSP.RDB$FIELD_NAME AS CAMPOORIGFKUQ"),
    QStringLiteral("FROM RDB$INDEX_SEGMENTS RSP"),
    QStringLiteral("WHERE RSP.RDB$INDEX_NAME = :INDICE"),
    QStringLiteral("ORDER BY RSP.RDB$FIELD_POSITION"),
};

// One row per key: the position of each column is not selected, so that a key over several
// columns gives one statement naming all of them on both sides.
const QStringList kChavesSQLServer{
    QStringLiteral("SELECT DISTINCT KCU1.TABLE_NAME AS TABELA,"),
    QStringLiteral("KCU1.CONSTRAINT_NAME AS NOME_FK,"),
    QStringLiteral("FK.UPDATE_REFERENTIAL_ACTION_DESC AS CASCADE_UPDATE,"),
    QStringLiteral("FK.DELETE_REFERENTIAL_ACTION_DESC AS CASCADE_DELETE,"),
    QStringLiteral("KCU2.CONSTRAINT_NAME AS NOME_RELAC,"),
    QStringLiteral("KCU2.TABLE_NAME AS NOME_TABELA_ORGIEM_FK,"),
    QStringLiteral("KCU2.CONSTRAINT_SCHEMA AS NOME_FIELD_ORIGEM_FK,"),
    QStringLiteral("RC.CONSTRAINT_CATALOG, RC.CONSTRAINT_SCHEMA,"),
    QStringLiteral("RC.UNIQUE_CONSTRAINT_CATALOG, RC.UNIQUE_CONSTRAINT_SCHEMA,"),
    QStringLiteral("RC.UNIQUE_CONSTRAINT_NAME, RC.CONSTRAINT_NAME"),
    QStringLiteral("FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS RC"),
    QStringLiteral("JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE KCU1 ON KCU1.CONSTRAINT_CATALOG = RC.CONSTRAINT_CATALOG"),
    QStringLiteral("AND KCU1.CONSTRAINT_SCHEMA = RC.CONSTRAINT_SCHEMA"),
    QStringLiteral("AND KCU1.CONSTRAINT_NAME = RC.CONSTRAINT_NAME"),
    QStringLiteral("JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE KCU2 ON KCU2.CONSTRAINT_CATALOG = RC.UNIQUE_CONSTRAINT_CATALOG"),
    QStringLiteral("AND KCU2.CONSTRAINT_SCHEMA = RC.UNIQUE_CONSTRAINT_SCHEMA"),
    QStringLiteral("AND KCU2.CONSTRAINT_NAME = RC.UNIQUE_CONSTRAINT_NAME"),
    QStringLiteral("AND KCU2.ORDINAL_POSITION = KCU1.ORDINAL_POSITION"),
    QStringLiteral("JOIN SYS.FOREIGN_KEYS FK ON FK.NAME = KCU1.CONSTRAINT_NAME"),
    QStringLiteral("WHERE KCU1.TABLE_NAME = :TABELA"),
    QStringLiteral(" AND KCU1.CONSTRAINT_SCHEMA = :SCHEMA"),
    QStringLiteral("ORDER BY KCU1.TABLE_NAME"),
};
// SQL Server's own columns are looked up by the key's full constraint identity (catalog, schema,
// name), taken from the key row's RC fields, in ordinal order.
const QStringList kColunasSQLServer{
    QStringLiteral("SELECT KCU1.COLUMN_NAME AS ALCAMPODEST"),
    QStringLiteral("FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE KCU1"),
    QStringLiteral("WHERE KCU1.CONSTRAINT_CATALOG = :CATALOGO"),
    QStringLiteral(" AND KCU1.CONSTRAINT_SCHEMA = :SCHEMA_FK"),
    QStringLiteral(" AND KCU1.CONSTRAINT_NAME = :NOME_FK"),
    QStringLiteral("ORDER BY KCU1.ORDINAL_POSITION"),
};
// The referenced side uses the row's UNIQUE_CONSTRAINT_* fields instead; ordinal order on both
// sides keeps the two lists aligned, as the key query already pairs KCU2 with KCU1 by
// ORDINAL_POSITION.
const QStringList kReferenciadasSQLServer{
    QStringLiteral("SELECT KCU2.COLUMN_NAME AS CAMPOORIGFKUQ"),
    QStringLiteral("FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE KCU2"),
    QStringLiteral("WHERE KCU2.CONSTRAINT_CATALOG = :CATALOGO"),
    QStringLiteral(" AND KCU2.CONSTRAINT_SCHEMA = :SCHEMA_FK"),
    QStringLiteral(" AND KCU2.CONSTRAINT_NAME = :NOME_FK"),
    QStringLiteral("ORDER BY KCU2.ORDINAL_POSITION"),
};

// Pairs each column of the table with its key-usage row; the referenced schema must equal the
// table's own, so only keys pointing inside the same schema are read.
const QStringList kJuncaoMySQL{
    QStringLiteral("FROM INFORMATION_SCHEMA.COLUMNS AS COLS"),
    QStringLiteral("JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE AS REFS ON REFS.TABLE_SCHEMA = COLS.TABLE_SCHEMA"),
    QStringLiteral("AND REFS.REFERENCED_TABLE_SCHEMA = COLS.TABLE_SCHEMA"),
    QStringLiteral("AND REFS.TABLE_NAME = COLS.TABLE_NAME"),
    QStringLiteral("AND REFS.COLUMN_NAME = COLS.COLUMN_NAME"),
};
// NOME_RELAC is the key's own constraint name here and NOME_FIELD_ORIGEM_FK is NULL; TABLE_SCHEMA
// is selected so the column queries can bind it. No per-column field is selected, so DISTINCT
// leaves one row per key.
const QStringList kChavesMySQL = QStringList{
    QStringLiteral("SELECT DISTINCT COLS.TABLE_NAME AS TABELA,"),
    QStringLiteral("REFS.CONSTRAINT_NAME AS NOME_FK,"),
    QStringLiteral("CREFS.UPDATE_RULE AS CASCADE_UPDATE,"),
    QStringLiteral("CREFS.DELETE_RULE AS CASCADE_DELETE,"),
    QStringLiteral("REFS.CONSTRAINT_NAME AS NOME_RELAC,"),
    QStringLiteral("REFS.REFERENCED_TABLE_NAME AS NOME_TABELA_ORGIEM_FK,"),
    QStringLiteral("NULL AS NOME_FIELD_ORIGEM_FK, COLS.TABLE_SCHEMA"),
} + kJuncaoMySQL + QStringList{
    QStringLiteral("JOIN INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS AS CREFS ON CREFS.CONSTRAINT_SCHEMA = COLS.TABLE_SCHEMA"),
    QStringLiteral("AND CREFS.CONSTRAINT_NAME = REFS.CONSTRAINT_NAME"),
    QStringLiteral("WHERE COLS.TABLE_NAME = :TABELA"),
    QStringLiteral(" AND COLS.TABLE_SCHEMA = :SCHEMA"),
};
// Ordered by POSITION_IN_UNIQUE_CONSTRAINT, the column's place in the referenced key, which
// kReferenciadasMySQL also uses, so position n of one list matches position n of the other.
const QStringList kColunasMySQL = QStringList{QStringLiteral("SELECT COLS.COLUMN_NAME AS ALCAMPODEST")} + kJuncaoMySQL
                                + QStringList{
                                      QStringLiteral("WHERE COLS.TABLE_NAME = :TABELA"),
                                      QStringLiteral(" AND COLS.TABLE_SCHEMA = :SCHEMA"),
                                      QStringLiteral(" AND REFS.CONSTRAINT_NAME = :NOME_FK"),
                                      QStringLiteral("ORDER BY REFS.POSITION_IN_UNIQUE_CONSTRAINT"),
                                  };
// The referenced columns themselves, in the same order as the key's own columns above.
const QStringList kReferenciadasMySQL{
    QStringLiteral("SELECT REFS.REFERENCED_COLUMN_NAME AS CAMPOORIGFKUQ"),
    QStringLiteral("FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE AS REFS"),
    QStringLiteral("WHERE REFS.TABLE_SCHEMA = :SCHEMA"),
    QStringLiteral(" AND REFS.REFERENCED_TABLE_SCHEMA = :SCHEMA"),
    QStringLiteral(" AND REFS.TABLE_NAME = :TABELA"),
    QStringLiteral(" AND REFS.CONSTRAINT_NAME = :NOME_FK"),
    QStringLiteral("ORDER BY REFS.POSITION_IN_UNIQUE_CONSTRAINT"),
};

// Reads the USER_ views, so only constraints owned by the connected user; B is the referenced
// column at the same POSITION as key column A, reached through C's R_OWNER and R_CONSTRAINT_NAME.
const QStringList kJuncaoOracle{
    QStringLiteral("FROM USER_CONS_COLUMNS A"),
    QStringLiteral("JOIN USER_CONSTRAINTS C ON A.OWNER = C.OWNER"),
    QStringLiteral("AND A.CONSTRAINT_NAME = C.CONSTRAINT_NAME"),
    QStringLiteral("JOIN USER_CONSTRAINTS C_PK ON C.R_OWNER = C_PK.OWNER"),
    QStringLiteral("AND C.R_CONSTRAINT_NAME = C_PK.CONSTRAINT_NAME"),
    QStringLiteral("JOIN USER_CONS_COLUMNS B ON C_PK.OWNER = B.OWNER"),
    QStringLiteral("AND C_PK.CONSTRAINT_NAME = B.CONSTRAINT_NAME"),
    QStringLiteral("AND B.POSITION = A.POSITION"),
};
// The update rule is the literal 'NO ACTION'; only the delete rule comes from the constraint.
// A.OWNER is selected for the column queries, and the owner filter is appended by
// MontarConsultaChavesEstrangeiras.
const QStringList kChavesOracle = QStringList{
    QStringLiteral("SELECT DISTINCT A.TABLE_NAME AS TABELA, A.CONSTRAINT_NAME AS NOME_FK,"),
    QStringLiteral("'NO ACTION' AS CASCADE_UPDATE, C.DELETE_RULE AS CASCADE_DELETE,"),
    QStringLiteral("C.R_CONSTRAINT_NAME AS NOME_RELAC, C_PK.TABLE_NAME AS NOME_TABELA_ORGIEM_FK,"),
    QStringLiteral("C.R_CONSTRAINT_NAME AS NOME_FIELD_ORIGEM_FK, A.OWNER"),
} + kJuncaoOracle + QStringList{
    QStringLiteral("WHERE C.CONSTRAINT_TYPE = 'R'"),
    QStringLiteral(" AND A.TABLE_NAME = :TABELA"),
};
// The key's own columns from A alone, by table, owner and constraint name, in POSITION order.
const QStringList kColunasOracle{
    QStringLiteral("SELECT A.COLUMN_NAME AS ALCAMPODEST"),
    QStringLiteral("FROM USER_CONS_COLUMNS A"),
    QStringLiteral("JOIN USER_CONSTRAINTS C ON A.OWNER = C.OWNER"),
    QStringLiteral("AND A.CONSTRAINT_NAME = C.CONSTRAINT_NAME"),
    QStringLiteral("WHERE C.CONSTRAINT_TYPE = 'R'"),
    QStringLiteral(" AND A.TABLE_NAME = :TABELA"),
    QStringLiteral(" AND A.OWNER = :OWNER"),
    QStringLiteral(" AND A.CONSTRAINT_NAME = :NOME_FK"),
    QStringLiteral("ORDER BY A.POSITION"),
};
// Goes through the shared join, so B.POSITION follows A.POSITION and ordering by B.POSITION lists
// the referenced columns in the key's own order.
const QStringList kReferenciadasOracle = QStringList{QStringLiteral("SELECT B.COLUMN_NAME AS CAMPOORIGFKUQ")}
                                       + kJuncaoOracle
                                       + QStringList{
                                             QStringLiteral("WHERE C.CONSTRAINT_TYPE = 'R'"),
                                             QStringLiteral(" AND A.TABLE_NAME = :TABELA"),
                                             QStringLiteral(" AND A.OWNER = :OWNER"),
                                             QStringLiteral(" AND A.CONSTRAINT_NAME = :NOME_FK"),
                                             QStringLiteral("ORDER BY B.POSITION"),
                                         };

// PostgreSQL names a foreign key uniquely per table only, and the information schema
// cannot tell two same-named keys of one schema apart (each would take the other's
// columns): the keys are read from the system catalogue, by the key's own oid.
const QStringList kChavesPostgreSQL{
    QStringLiteral("SELECT CL.RELNAME AS TABELA,"),
    QStringLiteral("CO.CONNAME AS NOME_FK,"),
    QStringLiteral("CASE CO.CONFUPDTYPE WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL' WHEN 'd' THEN 'SET DEFAULT'"),
    QStringLiteral("  WHEN 'r' THEN 'RESTRICT' ELSE 'NO ACTION' END AS CASCADE_UPDATE,"),
    QStringLiteral("CASE CO.CONFDELTYPE WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL' WHEN 'd' THEN 'SET DEFAULT'"),
    QStringLiteral("  WHEN 'r' THEN 'RESTRICT' ELSE 'NO ACTION' END AS CASCADE_DELETE,"),
    QStringLiteral("IX.RELNAME AS NOME_RELAC,"),
    QStringLiteral("RF.RELNAME AS NOME_TABELA_ORGIEM_FK,"),
    QStringLiteral("CO.CONNAME AS NOME_FIELD_ORIGEM_FK,"),
    QStringLiteral("CAST(CO.OID AS BIGINT) AS ID_FK"),
    QStringLiteral("FROM PG_CONSTRAINT CO"),
    QStringLiteral("JOIN PG_CLASS CL ON CL.OID = CO.CONRELID"),
    QStringLiteral("JOIN PG_NAMESPACE NS ON NS.OID = CL.RELNAMESPACE"),
    QStringLiteral("JOIN PG_CLASS RF ON RF.OID = CO.CONFRELID"),
    QStringLiteral("LEFT JOIN PG_CLASS IX ON IX.OID = CO.CONINDID"),
    QStringLiteral("WHERE CO.CONTYPE = 'f'"),
    QStringLiteral(" AND CL.RELNAME = :TABELA"),
    QStringLiteral(" AND NS.NSPNAME = :SCHEMA"),
    QStringLiteral("ORDER BY CO.CONNAME"),
};
// {K} CONKEY and {R} CONRELID for the key's own columns; CONFKEY and CONFRELID for the
// referenced ones, in the same order.
const QString kColunasPostgreSQL = LinhasConsulta({
    QStringLiteral("SELECT A.ATTNAME AS {A}"),
    QStringLiteral("FROM PG_CONSTRAINT CO"),
    QStringLiteral("CROSS JOIN LATERAL UNNEST(CO.{K}) WITH ORDINALITY AS K(NUM, POS)"),
    QStringLiteral("JOIN PG_ATTRIBUTE A ON A.ATTRELID = CO.{R} AND A.ATTNUM = K.NUM"),
    QStringLiteral("WHERE CO.OID = :ID_FK"),
    QStringLiteral("ORDER BY K.POS"),
});

// Fills the template's {A}, {K} and {R}: ("ALCAMPODEST", "CONKEY", "CONRELID") gives SELECT
// A.ATTNAME AS ALCAMPODEST over UNNEST(CO.CONKEY), joined to PG_ATTRIBUTE on CO.CONRELID. WITH
// ORDINALITY numbers the array elements, so ORDER BY K.POS keeps the key's column order, the same
// order CONFKEY gives the referenced ones.
QString colunasPostgreSQL(const char* alias, const char* chave, const char* relacao)
{
    return PreencherModelo(kColunasPostgreSQL,
                           {{u'A', QLatin1String(alias)}, {u'K', QLatin1String(chave)}, {u'R', QLatin1String(relacao)}});
}

// Shorthand for TextoDoCatalogo with a C-string field name.
QString campo(const QSqlRecord& r, const char* nome, DbConnection& conexao)
{
    return TextoDoCatalogo(r, QLatin1String(nome), conexao);
}

// "N" both as the setting's default and when no reader is given, so without settings Oracle keys
// are filtered on the connected user.
QString ownerOracle(const LeitorConfiguracao& configuracao)
{
    return configuracao ? configuracao(QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("N")) : QStringLiteral("N");
}

// Runs one column query to its end and joins the values in row order with ", ": rows ID and SEQ
// give "ID, SEQ"; no rows give an empty text.
QString colunasJuntas(DbConnection& conexao, const ConsultaCatalogoDDL& consulta, const char* nomeCampo)
{
    QStringList colunas;
    for (const QSqlRecord& r : LinhasDoCatalogo(conexao, consulta))
        colunas << campo(r, nomeCampo, conexao);
    return colunas.join(QStringLiteral(", "));
}

}  // namespace

// Returns no query for any kind outside the five, which makes GetForeignKeysTabela return an empty
// list. SQL Server and PostgreSQL bind the schema from the settings; MySQL binds schemaMySQL,
// which GetForeignKeysTabela passes as the connection's database name.
std::optional<ConsultaCatalogoDDL> MontarConsultaChavesEstrangeiras(const QString& tipo, const QString& tabela,
                                                                    const QString& schemaMySQL,
                                                                    const LeitorConfiguracao& configuracao)
{
    // N is the bare table name as the catalogue stores it, bound as :TABELA for every kind.
    const QString N = NomeTabelaCatalogo(tipo, tabela, configuracao);
    if (CatalogoFirebird(tipo))
        return ConsultaCatalogoDDL{LinhasConsulta(kChavesFirebird), {{kTabela, N}}};
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return ConsultaCatalogoDDL{LinhasConsulta(kChavesSQLServer),
                                   {{kTabela, N}, {kSchema, SchemaTabelaCatalogo(tipo, tabela, configuracao)}}};
    if (IsKind(tipo, DatabaseKind::MySQL))
        return ConsultaCatalogoDDL{LinhasConsulta(kChavesMySQL), {{kTabela, N}, {kSchema, schemaMySQL.trimmed()}}};
    if (IsKind(tipo, DatabaseKind::Oracle)) {
        QStringList linhas = kChavesOracle;
        ConsultaCatalogoDDL consulta{QString(), {{kTabela, N}}};
        const QString owner = ownerOracle(configuracao);
        // OWNER_TABLE_ORACLE "S" filters on the configured schema, "N" on the session's USER, and
        // any other value adds no owner filter.
        if (owner == QLatin1String("S")) {
            // Appended after the last WHERE line, so it is ANDed with the table filter.
            linhas << QStringLiteral(" AND A.OWNER = :SCHEMA");
            consulta.parametros << qMakePair(kSchema, QVariant(SchemaTabelaCatalogo(tipo, tabela, configuracao)));
        } else if (owner == QLatin1String("N")) {
            linhas << QStringLiteral(" AND A.OWNER = USER");
        }
        consulta.sql = LinhasConsulta(linhas);
        return consulta;
    }
    if (IsKind(tipo, DatabaseKind::PostgreSQL))
        return ConsultaCatalogoDDL{LinhasConsulta(kChavesPostgreSQL),
                                   {{kTabela, N}, {kSchema, SchemaTabelaCatalogo(tipo, tabela, configuracao)}}};
    return std::nullopt;
}

// Builds the key's own-column query from the fields of one key row. The final branch serves
// PostgreSQL: rows only exist for the five kinds that have a key query.
ConsultaCatalogoDDL MontarConsultaColunasChave(const QString& tipo, const QSqlRecord& chave, DbConnection& conexao)
{
    const QString nomeFk = campo(chave, "NOME_FK", conexao);
    const QString tabelaFk = campo(chave, "TABELA", conexao);
    if (CatalogoFirebird(tipo))
        return {LinhasConsulta(kColunasFirebird), {{kTabela, tabelaFk}, {QStringLiteral(":NOME_FK"), nomeFk}}};
    // SQL Server binds the RC constraint fields the key query selected, not KCU1's.
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return {LinhasConsulta(kColunasSQLServer),
                {{QStringLiteral(":CATALOGO"), campo(chave, "CONSTRAINT_CATALOG", conexao)},
                 {QStringLiteral(":SCHEMA_FK"), campo(chave, "CONSTRAINT_SCHEMA", conexao)},
                 {QStringLiteral(":NOME_FK"), campo(chave, "CONSTRAINT_NAME", conexao)}}};
    if (IsKind(tipo, DatabaseKind::MySQL))
        return {LinhasConsulta(kColunasMySQL),
                {{kTabela, tabelaFk}, {kSchema, campo(chave, "TABLE_SCHEMA", conexao)}, {QStringLiteral(":NOME_FK"), nomeFk}}};
    if (IsKind(tipo, DatabaseKind::Oracle))
        return {LinhasConsulta(kColunasOracle),
                {{kTabela, tabelaFk}, {QStringLiteral(":OWNER"), campo(chave, "OWNER", conexao)},
                 {QStringLiteral(":NOME_FK"), nomeFk}}};
    // The oid is read as a number rather than through TextoDoCatalogo, matching the BIGINT the key
    // query casts it to.
    return {colunasPostgreSQL("ALCAMPODEST", "CONKEY", "CONRELID"),
            {{QStringLiteral(":ID_FK"), chave.value(chave.indexOf(QStringLiteral("ID_FK"))).toLongLong()}}};
}

// The same per kind for the referenced columns: Firebird binds the referenced constraint's index
// name, SQL Server the row's unique-constraint identity, the others the key itself.
ConsultaCatalogoDDL MontarConsultaColunasReferenciadas(const QString& tipo, const QSqlRecord& chave, DbConnection& conexao)
{
    const QString nomeFk = campo(chave, "NOME_FK", conexao);
    const QString tabelaFk = campo(chave, "TABELA", conexao);
    if (CatalogoFirebird(tipo))
        return {LinhasConsulta(kReferenciadasFirebird),
                {{QStringLiteral(":INDICE"), campo(chave, "NOME_FIELD_ORIGEM_FK", conexao)}}};
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return {LinhasConsulta(kReferenciadasSQLServer),
                {{QStringLiteral(":CATALOGO"), campo(chave, "UNIQUE_CONSTRAINT_CATALOG", conexao)},
                 {QStringLiteral(":SCHEMA_FK"), campo(chave, "UNIQUE_CONSTRAINT_SCHEMA", conexao)},
                 {QStringLiteral(":NOME_FK"), campo(chave, "UNIQUE_CONSTRAINT_NAME", conexao)}}};
    // TABLE_SCHEMA is bound once to :SCHEMA, which the query compares with both the table's and
    // the referenced table's schema.
    if (IsKind(tipo, DatabaseKind::MySQL))
        return {LinhasConsulta(kReferenciadasMySQL),
                {{kSchema, campo(chave, "TABLE_SCHEMA", conexao)}, {kTabela, tabelaFk}, {QStringLiteral(":NOME_FK"), nomeFk}}};
    if (IsKind(tipo, DatabaseKind::Oracle))
        return {LinhasConsulta(kReferenciadasOracle),
                {{kTabela, tabelaFk}, {QStringLiteral(":OWNER"), campo(chave, "OWNER", conexao)},
                 {QStringLiteral(":NOME_FK"), nomeFk}}};
    return {colunasPostgreSQL("CAMPOORIGFKUQ", "CONFKEY", "CONFRELID"),
            {{QStringLiteral(":ID_FK"), chave.value(chave.indexOf(QStringLiteral("ID_FK"))).toLongLong()}}};
}

// Runs the key query, then runs each key row's two column queries on the same connection. This
// works because LinhasDoCatalogo has read every key row before the loop starts. Each key becomes
// one ChaveEstrangeira with its column lists joined.
ListaChavesEstrangeiras GetForeignKeysTabela(const QString& tabela, const QString& tipo, DbConnection& conexao,
                                             const LeitorConfiguracao& configuracao)
{
    ListaChavesEstrangeiras lista;
    const std::optional<ConsultaCatalogoDDL> consulta =
        MontarConsultaChavesEstrangeiras(tipo, tabela, conexao.settings().database, configuracao);
    if (!consulta)
        return lista;
    for (const QSqlRecord& chave : LinhasDoCatalogo(conexao, *consulta)) {
        ChaveEstrangeira c;
        c.TABELAATUAL = campo(chave, "TABELA", conexao);
        // A two-column key gives a text such as "ID_PEDIDO, ID_ITEM".
        c.CAMPOATUAL =
            colunasJuntas(conexao, MontarConsultaColunasChave(tipo, chave, conexao), "ALCAMPODEST");
        c.NOMEFKATUAL = campo(chave, "NOME_FK", conexao);
        c.CASCADEUPDATE = campo(chave, "CASCADE_UPDATE", conexao);
        c.CASCADEDELETE = campo(chave, "CASCADE_DELETE", conexao);
        // NOME_RELAC differs by kind: the referenced constraint for Firebird, SQL Server and
        // Oracle, the key's own name for MySQL, and the referenced index for PostgreSQL, empty
        // when its LEFT JOIN finds none.
        c.NOMEPKUQORG = campo(chave, "NOME_RELAC", conexao);
        c.NOMETABORGFK = campo(chave, "NOME_TABELA_ORGIEM_FK", conexao);
        // Holds the referenced columns, not the row's NOME_FIELD_ORIGEM_FK, which only feeds
        // Firebird's :INDICE.
        c.NOMECAMPORGFK = colunasJuntas(
            conexao, MontarConsultaColunasReferenciadas(tipo, chave, conexao), "CAMPOORIGFKUQ");
        lista << c;
    }
    return lista;
}
