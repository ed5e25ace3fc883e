/*
 * Reads a table's stored source, turns a source text into the query that reads it, and logs the
 * stored source. The log insert copies the value on the server with INSERT ... SELECT, so what is
 * logged is the text the database holds, not one passed in by the caller.
 */
#include "common/repository/project_repository_source_sql.h"

#include "common/repository/project_repository_query.h"
#include "common/repository/project_repository_workstation.h"

namespace {

// VESK_ESTACAO_ALTERACAO holds 200 characters; a longer label is cut rather than lose the log.
constexpr int kTamanhoEstacao = 200;

}  // namespace

QString GetOrigemTabela(int ATabelaId, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FCT.VESK_CONVERSAO_TABELA_ORIGEM\n"
                                                "FROM VESK_CONVERSAO_TABELAS FCT\n"
                                                "WHERE FCT.VESK_CONVERSAO_TABELAS_ID = ?"),
                                 {ATabelaId});
    return ProximoRegistro(q) ? q.value(0).toString().trimmed() : QString();
}

QString SQLDaOrigem(const QString& origem, const EscritaNomeTabela& nomeTabela)
{
    const QString texto = origem.trimmed();
    // A substring match, so a table name that merely contains SELECT in any case, such as
    // SELECTED_ITEMS, is also returned unchanged.
    if (texto.toUpper().contains(QLatin1String("SELECT")))
        return texto;
    // nomeTabela is not called for an empty text, which still gives "SELECT * FROM ".
    return QStringLiteral("SELECT * FROM ") + (nomeTabela && !texto.isEmpty() ? nomeTabela(texto) : texto);
}

void GravarLogSQLOrigem(int ATabelaId, DbConnection& conexao)
{
    GravarLogSQLOrigem(ATabelaId, conexao, RotuloEstacaoTrabalho());
}

void GravarLogSQLOrigem(int ATabelaId, DbConnection& conexao, const QString& estacao)
{
    // No TransacaoBase here: the insert joins whatever transaction the connection has open, so a
    // later rollback by the caller also drops the log row.
    ExecutarNaBase(conexao,
                   QStringLiteral("INSERT INTO VESK_CONVERSAO_TABELA_LOG_SQL\n"
                                  "  (VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_TAB_ORIG_SQL, VESK_ESTACAO_ALTERACAO)\n"
                                  "SELECT FCT.VESK_CONVERSAO_TABELAS_ID, FCT.VESK_CONVERSAO_TABELA_ORIGEM,\n"
                                  "       CAST(? AS VARCHAR(200))\n"
                                  "FROM VESK_CONVERSAO_TABELAS FCT\n"
                                  "WHERE FCT.VESK_CONVERSAO_TABELAS_ID = ?\n"
                                  "  AND FCT.VESK_CONVERSAO_TABELA_ORIGEM IS NOT NULL"),
                   {estacao.left(kTamanhoEstacao), ATabelaId});
}
