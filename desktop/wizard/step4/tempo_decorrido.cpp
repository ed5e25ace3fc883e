#include "desktop/wizard/step4/tempo_decorrido.h"

#include "common/repository/project_repository_query.h"

#include <QSqlQuery>

std::optional<TempoConversaoTabela> LerTempoConversaoTabela(DbConnection& kb, int tabelaId)
{
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT CAST(TB.VESK_CONVERSAO_TABELAS_INI_CNV AS TIME) HORA_INICIAL,\n"
                                                "       CAST(TB.VESK_CONVERSAO_TABELAS_TER_CNV AS TIME) HORA_FINAL,\n"
                                                "       TB.VESK_CONVERSAO_TABELAS_INI_CNV, TB.VESK_CONVERSAO_TABELAS_TER_CNV\n"
                                                "FROM VESK_CONVERSAO_TABELAS TB\n"
                                                "WHERE TB.VESK_CONVERSAO_TABELAS_ID = ?\n"
                                                " AND TB.VESK_CONVERSAO_TABELAS_INI_CNV IS NOT NULL"),
                                 {tabelaId});
    if (!ProximoRegistro(q))
        return std::nullopt;
    TempoConversaoTabela t;
    t.inicio = q.value(2).toDateTime();
    t.termino = q.value(3).isNull() ? QDateTime() : q.value(3).toDateTime();
    return t;
}

QString FormatarDuracao(qint64 segundos)
{
    if (segundos < 0)
        segundos = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

QString TextoTempoDecorrido(const TempoConversaoTabela& tempo, const QDateTime& agora)
{
    const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    const QDateTime fim = tempo.termino.isValid() ? tempo.termino : agora;
    return QStringLiteral("Data/Hora Inicio......: ") + tempo.inicio.toString(formato) + QLatin1Char('\r')
           + QStringLiteral("Data/Hora Término.: ")
           + (tempo.termino.isValid() ? tempo.termino.toString(formato) : QString()) + QLatin1Char('\r')
           + QStringLiteral("Tempo Decorrido....: ") + FormatarDuracao(tempo.inicio.secsTo(fim));
}
