/*
 * Runs three Firebird queries on the connection it is given. GetProximoGenerator checks the name
 * and draws one value with GEN_ID inside a transaction it starts when it can. It reports failures
 * as a log line and 0 instead of throwing. GetDataHoraServidor and GetTabelasOrdemDependencia read
 * RDB$DATABASE and the system tables, throwing ErroBaseConhecimento with the driver's text on
 * failure.
 */
#include "common/kb/kb_generators.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A generator name goes into the statement text (it cannot be bound): only a plain
// identifier is accepted.
bool nomeDeGeradorValido(const QString& nome)
{
    // The pattern is one letter, then up to 62 letters, digits, _ or $, so 1 to 63 characters.
    // "GEN_CAMPOS_ID_12" passes; "GEN X" and "1GEN" fail and never reach the statement.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return identificador.match(nome).hasMatch();
}

}  // namespace

int GetProximoGenerator(int id, DbConnection& conexao, QStringList* log, const QString& gerador,
                        const QString& tomar)
{
    if (tomar == QLatin1String("N"))
        return 0;
    // A blank gerador names the field sequence: id 12 gives GEN_CAMPOS_ID_12. Spaces around a
    // given name are dropped.
    const QString nome =
        gerador.trimmed().isEmpty() ? QStringLiteral("GEN_CAMPOS_ID_") + QString::number(id) : gerador.trimmed();
    QString erro;
    int valor = 0;
    QSqlDatabase db = conexao.database();
    // propria is true only when this call began the transaction, and only then is it committed or
    // rolled back here; otherwise any transaction on the connection is left to its owner.
    const bool propria = db.transaction();
    if (!nomeDeGeradorValido(nome)) {
        erro = QStringLiteral("Nome de generator inválido: %1").arg(nome);
    } else {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // GEN_ID(name, 1) increments and returns the new value. A Firebird generator is not rolled
        // back, so a drawn value stays spent whatever happens to the transaction.
        if (q.exec(QStringLiteral("SELECT GEN_ID(%1, 1) SEQ_CAMPO_ID\nFROM RDB$DATABASE").arg(nome)) && q.next())
            valor = q.value(0).toInt();
        else
            erro = q.lastError().text();
    }
    if (erro.isEmpty() && propria && !db.commit())
        erro = db.lastError().text();
    if (erro.isEmpty())
        return valor;
    if (propria)
        db.rollback();
    if (log)
        *log << QStringLiteral("Ocorreu o Seguinte erro ao Retornar Seq. Tabela Conv: ") + erro;
    return 0;
}

QDateTime GetDataHoraServidor(DbConnection& conexao)
{
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT CAST('NOW' AS TIMESTAMP) DATA_HORA_SERVER\nFROM RDB$DATABASE")) || !q.next())
        throw ErroBaseConhecimento(q.lastError().text());
    return q.value(0).toDateTime();
}

QStringList GetTabelasOrdemDependencia(DbConnection& conexao)
{
    // Every user table starts at level 0; a table referenced by a foreign key of a table
    // at level L gets level L - 1 (a reference to itself does not count). Tables left out
    // of packages still take part, so they push their parents down.
    static const QString sql = QStringLiteral(
        "WITH RECURSIVE T (TABLE_NAME, NIVEL) AS (\n"
        "  SELECT R.RDB$RELATION_NAME, 0\n"
        "  FROM RDB$RELATIONS R\n"
        "  WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL\n"
        "  UNION ALL\n"
        "  SELECT PAI.RDB$RELATION_NAME, T.NIVEL - 1\n"
        "  FROM T\n"
        "  JOIN RDB$RELATION_CONSTRAINTS FK ON FK.RDB$RELATION_NAME = T.TABLE_NAME\n"
        "   AND FK.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'\n"
        "  JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = FK.RDB$CONSTRAINT_NAME\n"
        "  JOIN RDB$RELATION_CONSTRAINTS PAI ON PAI.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ\n"
        "  JOIN RDB$INDEX_SEGMENTS SEG ON SEG.RDB$INDEX_NAME = FK.RDB$INDEX_NAME AND SEG.RDB$FIELD_POSITION = 0\n"
        "  WHERE PAI.RDB$RELATION_NAME <> T.TABLE_NAME\n"
        ")\n"
        "SELECT TRIM(TABLE_NAME) AS TABLE_NAME, MIN(NIVEL) AS NIVEL\n"
        "FROM T\n"
        "WHERE TRIM(TABLE_NAME) NOT IN ('VESK_CONVERSAO_PASTA', 'VESK_VERSAO', 'VESK_DICIONARIO', 'VESK_GRUPO',\n"
        "  'VESK_USUARIO', 'VESK_DOCUMENTACAO_PAD', 'VESK_CONVERSAO_TABELA_LOG_SQL', 'VESK_CONFIGURACAO',\n"
        "  'VESK_PERMISSAO', 'VESK_DICIONARIO_ITEM', 'VESK_TESTE_INTEGRACAO', 'VESK_TESTE_INTEGRACAO_CAMPOS',\n"
        "  'VESK_CONVERSAO_CAMPOS_LOG', 'VESK_TABELA_EXECUCAO')\n"
        "GROUP BY TABLE_NAME\n"
        "ORDER BY MIN(NIVEL), 1");
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw ErroBaseConhecimento(q.lastError().text());
    // Rows arrive lowest level first, ties by name, and MIN keeps a table's deepest level when
    // several paths reach it. If A references B and B references C, then C is at -2, B at -1 and A
    // at 0, giving C, B, A.
    QStringList tabelas;
    while (q.next())
        tabelas << q.value(0).toString().trimmed();
    // A fetch error ends the loop just as the last row does; checking lastError afterwards tells
    // the two apart.
    if (q.lastError().isValid())
        throw ErroBaseConhecimento(q.lastError().text());
    return tabelas;
}
