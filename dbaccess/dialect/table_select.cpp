/*
 * Builds the SELECT that shows a table's rows, writing the name by the rule of the side's access
 * layer, and looks up a target table's id in the knowledge base. The lookup uses one prepared
 * query on the connection it is given.
 */
#include "dbaccess/dialect/table_select.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/dialect/source_select.h"

#include <QSqlError>
#include <QSqlQuery>

QString GetSQLSelectTabela(const QString& tabela, const QString& lado, std::optional<Layer>& classe,
                           const LadosSelect& lados, const LeitorConfiguracao& configuracao,
                           const SubstituidorVariaveis& substituir)
{
    const bool origem = lado == QLatin1String("Origem");
    if (origem)
        classe = LayerOfName(lados.tipoBaseOrigem);
    else if (lado == QLatin1String("Destino"))
        classe = LayerOfName(lados.tipoBaseDestino);

    const bool ado = classe == Layer::Ado;
    // Brackets apply only to a source on the ADO layer whose DEFAULT_COLCHET_ODBC_ORG setting
    // reads exactly S, with S passed as the second argument.
    const bool colchetes =
        ado && origem && configuracao(QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), QStringLiteral("S")) == QLatin1String("S");

    QString sql = tabela;
    // Text holding SELECT in any case is kept as a query, and with no class the name stays as
    // typed; either way only the substitution below applies.
    if (!tabela.toUpper().contains(QLatin1String("SELECT")) && classe) {
        const QString nome = tabela.trimmed();
        if (*classe == Layer::DbExpress || *classe == Layer::Zeos) {
            // A source table is read by its kind's rule: order is that table, not a syntax error.
            sql = QStringLiteral("SELECT * FROM ") + (origem ? NomeTabelaOrigem(nome, lados.tipoBaseOrigem) : nome);
        } else if (colchetes) {
            // The trimmed table is bracketed as one name: Pedido Itens gives SELECT * FROM [Pedido
            // Itens].
            sql = QStringLiteral("SELECT * FROM [") + nome + QLatin1Char(']');
        } else {
            QString n = nome;
            // When the source kind is Excel, a name without "[" is bracketed, so Plan1$ becomes
            // [Plan1$].
            if (IsKind(lados.tipoBaseOrigem, DatabaseKind::Excel) && !n.contains(QLatin1Char('[')))
                n = QLatin1Char('[') + n + QLatin1Char(']');
            sql = QStringLiteral("SELECT * FROM ") + n.trimmed();
        }
    }
    // Variables are replaced last, on the finished statement, so a table name or a query may hold
    // them.
    return substituir ? substituir(sql) : sql;
}

int GetIdTabelaConversao(const QString& tabela, int conversaoAtualId, DbConnection& baseConhecimento)
{
    QSqlQuery q(baseConhecimento.database());
    q.setForwardOnly(true);
    // Values are bound only once the statement is prepared; a failed prepare or a failed execution
    // raises with the driver's message.
    const bool preparado = q.prepare(QStringLiteral(
        "SELECT CT.VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS CT WHERE CT.VESK_CONVERSAO_ID = :CONVERSAO "
        " AND CT.VESK_CONVERSAO_TABELA_DESTINO = :TABELA"));
    if (preparado) {
        q.bindValue(QStringLiteral(":CONVERSAO"), conversaoAtualId);
        q.bindValue(QStringLiteral(":TABELA"), tabela.trimmed());
    }
    if (!preparado || !q.exec())
        throw ErroExecucaoSQL(q.lastError().text().toStdString());
    // When no row comes back, a valid error raises; otherwise the table has no id and 0 is
    // returned.
    if (!q.next()) {
        if (q.lastError().isValid())
            throw ErroExecucaoSQL(q.lastError().text().toStdString());
        return 0;
    }
    return q.value(0).toInt();
}
