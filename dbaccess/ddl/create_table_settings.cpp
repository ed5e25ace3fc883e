/*
 * Reads a project table's CREATE TABLE settings from the knowledge base, one forward-only query
 * per call with the project id and the table name bound positionally. GetConfigTabela returns one
 * flag of the table's first configuration row. The two column readers share listaDeColunas, which
 * turns the first two fields of each row into one list.
 */
#include "dbaccess/ddl/create_table_settings.h"

#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_query.h"

namespace {

// The SQL's two "?" placeholders are filled in bind order, so the project id must be bound before
// the table name. No rows give an empty text; rows (ID, INTEGER) and (NOME, VARCHAR(40)) give "ID
// INTEGER", a comma and a carriage return, then "NOME VARCHAR(40)".
QString listaDeColunas(const QString& sql, int conversaoId, const QString& tabela, DbConnection& base)
{
    ConnectionQuery q(base.layer(), &base);
    q.setSQL(sql);
    q.addBindValue(conversaoId);
    q.addBindValue(tabela);
    q.setForwardOnly(true);
    q.open();
    QString lista;
    bool primeiro = true;
    while (q.next()) {
        // The separator goes before every row but the first, so the list never ends in a comma.
        if (!primeiro)
            lista += QStringLiteral(",\r");
        primeiro = false;
        lista += q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
    }
    return lista;
}

}  // namespace

QString GetConfigTabela(int conversaoId, int qual, const QString& tabela, DbConnection& baseConhecimento)
{
    ConnectionQuery q(baseConhecimento.layer(), &baseConhecimento);
    q.setSQL(QStringLiteral("SELECT CT.VESK_TMP_CONFIG_TABELA_RECRIAR, CT.VESK_TMP_CONFIG_TABELA_CRIA_PK\r\n"
                            "FROM VESK_TMP_CONFIG_TABELAS CT\r\n"
                            "WHERE CT.VESK_CONVERSAO_ID = ?\r\n"
                            " AND CT.VESK_TMP_CONFIG_TABELA = ?"));
    q.addBindValue(conversaoId);
    q.addBindValue(tabela);
    q.setForwardOnly(true);
    q.open();
    if (!q.next())
        return QStringLiteral("S");
    // Only qual 2 picks the CRIA_PK column; 1 and any other value read RECRIAR.
    const QString valor = q.value(qual == 2 ? 1 : 0).toString().trimmed();
    return valor.isEmpty() ? QStringLiteral("S") : valor;
}

QString GetCamposConfigTabela(int conversaoId, const QString& tabela, DbConnection& baseConhecimento)
{
    return listaDeColunas(QStringLiteral("SELECT CT.VESK_TMP_CONFIG_CAMPOS_CP, CT.VESK_TMP_CONFIG_CAMPOS_TIPO\r\n"
                                         "FROM VESK_TMP_CONFIG_CAMPOS CT\r\n"
                                         "WHERE CT.VESK_CONVERSAO_ID = ?\r\n"
                                         " AND CT.VESK_TMP_CONFIG_TABELA = ?\r\n"
                                         " AND CT.VESK_TMP_CONFIG_CAMPOS_FLAG = 'S'"),
                          conversaoId, tabela, baseConhecimento);
}

// The join finds the SQL-defined table by project and name. Columns with equal
// VESK_CREATE_TABLE_ORDEM fall back to their ids, so the order is the same on every run.
QString GetCamposCreateTableSQL(int conversaoId, const QString& tabela, DbConnection& baseConhecimento)
{
    // The window of tables defined by SQL keeps the columns' order in VESK_CREATE_TABLE_ORDEM;
    // without the ordering the columns would come in whatever order the server reads them.
    return listaDeColunas(
        QStringLiteral("SELECT TC.VESK_CREATE_TABLE_CAMPO, TC.VESK_CREATE_TABLE_TIPO\r\n"
                       "FROM VESK_CREATE_TABLE_CAMPOS TC\r\n"
                       "JOIN VESK_CREATE_TABLE_SQL TS ON TS.VESK_CREATE_TABLE_SQL_ID = TC.VESK_CREATE_TABLE_SQL_ID\r\n"
                       "WHERE TS.VESK_CONVERSAO_ID = ?\r\n"
                       " AND TS.VESK_CREATE_TABLE_NAME = ?\r\n"
                       " AND TC.VESK_CREATE_TABLE_FLAG = 'S'\r\n"
                       "ORDER BY TC.VESK_CREATE_TABLE_ORDEM, TC.VESK_CREATE_TABLE_CAMPOS_ID"),
        conversaoId, tabela, baseConhecimento);
}
