/*
 * Two ordered reads of a project's table rows, both sorted by run order and then id, so ties come
 * out in the same order on every call; the first keeps only finished rows with a source and
 * appends each id, the second lists every row's name.
 */
#include "common/repository/project_repository_tables.h"

#include "common/repository/project_repository_query.h"

#include <QStringList>

QString GetTabelasDestinoConversao(int ConversaoAtualId, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FCT.VESK_CONVERSAO_TABELA_DESTINO, FCT.VESK_CONVERSAO_TABELAS_ID, "
                                                "FCT.VESK_CONVERSAO_ORDEM\n"
                                                "FROM VESK_CONVERSAO_TABELAS FCT\n"
                                                "WHERE FCT.VESK_CONVERSAO_ID = ?\n"
                                                "  AND FCT.VESK_CONVERSAO_VERIFICADO = 'S'\n"
                                                "  AND FCT.VESK_CONVERSAO_TABELA_ORIGEM IS NOT NULL\n"
                                                "ORDER BY FCT.VESK_CONVERSAO_ORDEM, FCT.VESK_CONVERSAO_TABELAS_ID"),
                                 {ConversaoAtualId});
    QString lista;
    while (ProximoRegistro(q))
        lista += q.value(0).toString().trimmed() + QLatin1Char('(') + QString::number(q.value(1).toLongLong()) +
                 QStringLiteral(")\r");
    return lista;
}

QString GetTabelasConversao(int ConversaoAtualId, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FCT.VESK_CONVERSAO_TABELA_DESTINO\n"
                                                "FROM VESK_CONVERSAO_TABELAS FCT\n"
                                                "WHERE FCT.VESK_CONVERSAO_ID = ?\n"
                                                "ORDER BY FCT.VESK_CONVERSAO_ORDEM, FCT.VESK_CONVERSAO_TABELAS_ID"),
                                 {ConversaoAtualId});
    QStringList nomes;
    while (ProximoRegistro(q))
        nomes << q.value(0).toString().trimmed();
    // Joining leaves no return after the last name, unlike the list above: CLIENTES and PEDIDOS
    // give "CLIENTES\rPEDIDOS".
    return nomes.join(QLatin1Char('\r'));
}
