/*
 * Picks one of two UPDATEs by kind and runs it with the table id as its only parameter; the
 * server's 'NOW' supplies the time.
 */
#include "dbaccess/repository/project_repository_run_stamps.h"

bool MarcarInicioFimTabela(const AmbienteScriptSQL& ambiente, DbConnection& conexao, int ATabelaId, int ATipo)
{
    QString sql;
    // Stamping the start also clears the end, so a table under way shows no end left over from an
    // earlier run.
    if (ATipo == kMarcarInicioTabela)
        sql = QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS\n"
                             "SET VESK_CONVERSAO_TABELAS_INI_CNV = 'NOW',\n"
                             "    VESK_CONVERSAO_TABELAS_TER_CNV = NULL\n"
                             "WHERE VESK_CONVERSAO_TABELAS_ID = ?");
    else if (ATipo == kMarcarFimTabela)
        sql = QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS\n"
                             "SET VESK_CONVERSAO_TABELAS_TER_CNV = 'NOW'\n"
                             "WHERE VESK_CONVERSAO_TABELAS_ID = ?");
    else
        return true;
    // The table id is bound as an integer to the statement's single placeholder.
    return ExecutarScriptSQL(ambiente, sql, &conexao, {QStringLiteral("ftInteger")}, {ATabelaId}, false, false,
                             nullptr, QString(), nullptr, false, true);
}
