/*
 * Reads one mapping's settings, and the source or target text of its table link, from the
 * knowledge base through parameterized queries. Each reader returns empty when the row is absent.
 * LerConfiguracaoDepara maps query columns to fields by their position in the SELECT list.
 */
#include "editors/mappings/configuracao_depara.h"

#include "common/repository/project_repository_query.h"
#include "editors/mappings/depara_sql.h"

#include <QSqlQuery>

namespace {
// Keeps SQL NULL distinct from 0, which a plain toInt would merge.
std::optional<int> inteiro(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}
}  // namespace

std::optional<ConfiguracaoDepara> LerConfiguracaoDepara(int AFromToSettingId, DbConnection& baseConhecimento)
{
    // The ACTIVE = 'S' filter makes an inactive mapping read the same as a missing one.
    QSqlQuery q = ExecutarNaBase(
        baseConhecimento,
        QStringLiteral("SELECT FS.VESK_FROMTO_SETTINGS_ID, FS.VESK_CONVERSAO_ID, FS.VESK_FROMTO_SETTINGS_ALIAS,\n"
                       "       FS.VESK_CONVERSAO_TABELAS_ID, FS.VESK_FROMTO_SETTINGS_TABLE_T,\n"
                       "       FS.VESK_FROMTO_SETTINGS_FIELD_T_GT, FS.VESK_FROMTO_SETTINGS_TP_T_ST,\n"
                       "       FS.VESK_FROMTO_SETTINGS_FIELD_T_DP, FS.VESK_FROMTO_SETTINGS_TP_S_FIND,\n"
                       "       FS.VESK_FROMTO_SETTINGS_SQLFD_S, FS.VESK_FROMTO_SETTINGS_FIELD_S_GT,\n"
                       "       FS.VESK_FROMTO_SETTINGS_FIELD_S_DP, FS.VESK_FROMTO_SETTINGS_NOTE,\n"
                       "       FS.VESK_FROMTO_SETTINGS_PATHFILE, FS.VESK_FROMTO_SETTINGS_COMPUTED,\n"
                       "       FS.VESK_FROMTO_SETTINGS_TP_S_CCD, FS.VESK_FROMTO_SETTINGS_TP_S_COND,\n"
                       "       FS.VESK_FROMTO_SETTINGS_SQL_CND_S, FS.VESK_FROMTO_SETTINGS_FIELD_S_CC\n"
                       "FROM VESK_FROMTO_SETTINGS FS\n"
                       "WHERE FS.VESK_FROMTO_SETTINGS_ID = ? AND FS.VESK_FROMTO_SETTINGS_ACTIVE = 'S'"),
        {AFromToSettingId});
    if (!ProximoRegistro(q))
        return std::nullopt;
    ConfiguracaoDepara c;
    // The indexes follow the order of the SELECT list, so changing that list means renumbering
    // here.
    c.id = q.value(0).toInt();
    c.conversaoId = q.value(1).toInt();
    c.apelido = q.value(2).toString();
    c.tabelaId = q.value(3).toInt();
    c.tabela = q.value(4).toString();
    c.camposDestino = q.value(5).toString();
    c.tipoDepara = q.value(6).toInt();
    c.camposComparados = q.value(7).toString();
    c.ladoPesquisa = q.value(8).toInt();
    c.sqlPesquisa = q.value(9).toString();
    c.camposRetorno = q.value(10).toString();
    c.camposPesquisa = q.value(11).toString();
    c.observacao = q.value(12).toString();
    c.caminho = q.value(13).toString();
    c.calculado = q.value(14).toString();
    // Only the two condition fields keep NULL as none. Other NULL integers read as 0 and NULL
    // strings as empty.
    c.ladoCondicao = inteiro(q.value(15));
    c.tipoCondicao = inteiro(q.value(16));
    c.sqlCondicao = q.value(17).toString();
    c.camposCondicao = q.value(18).toString();
    return c;
}

QString LerFonteDepara(int tipoDepara, int tabelaId, DbConnection& baseConhecimento)
{
    // The column name is one of two fixed literals inserted with arg(). The link id stays a bound
    // parameter.
    const QString coluna = tipoDepara == kDeparaSqlOrigem ? QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM")
                                                          : QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO");
    QSqlQuery q = ExecutarNaBase(baseConhecimento,
                                 QStringLiteral("SELECT CT.%1 FROM VESK_CONVERSAO_TABELAS CT "
                                                "WHERE CT.VESK_CONVERSAO_TABELAS_ID = ?")
                                     .arg(coluna),
                                 {tabelaId});
    // A missing link row and a NULL column both give empty text.
    if (!ProximoRegistro(q) || q.value(0).isNull())
        return {};
    return q.value(0).toString();
}

QString NomeLadoDepara(int lado) { return lado == 1 ? QStringLiteral("Origem") : QStringLiteral("Destino"); }
