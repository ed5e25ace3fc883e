#include "engine/report/elapsed_time_report.h"

#include "common/repository/project_repository_query.h"
#include "common/text/general_routines.h"
#include "common/text/rtf_writer.h"
#include "engine/report/report_header.h"

namespace {

// Another table's block follows a rule of 129 hyphens.
const QString kRegua = QString(129, QLatin1Char('-'));

QDateTime lida(const QVariant& valor) { return valor.isNull() ? QDateTime() : valor.toDateTime(); }

}  // namespace

std::optional<TempoConversaoTabela> LerTempoConversaoTabela(DbConnection& kb, int tabelaId)
{
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT TB.VESK_CONVERSAO_TABELAS_INI_CNV, TB.VESK_CONVERSAO_TABELAS_TER_CNV,\n"
                                                "       TB.VESK_CONVERSAO_TABELA_DESTINO\n"
                                                "FROM VESK_CONVERSAO_TABELAS TB\n"
                                                "WHERE TB.VESK_CONVERSAO_TABELAS_ID = ?\n"
                                                "  AND TB.VESK_CONVERSAO_TABELAS_INI_CNV IS NOT NULL"),
                                 {tabelaId});
    if (!ProximoRegistro(q))
        return std::nullopt;
    return TempoConversaoTabela{lida(q.value(0)), lida(q.value(1)), Aparar(q.value(2).toString())};
}

TempoConversaoTotal LerTempoConversaoTotal(DbConnection& kb, int conversaoId)
{
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT MIN(TB.VESK_CONVERSAO_TABELAS_INI_CNV), MAX(TB.VESK_CONVERSAO_TABELAS_TER_CNV)\n"
                                                "FROM VESK_CONVERSAO_TABELAS TB\n"
                                                "WHERE TB.VESK_CONVERSAO_ID = ?\n"
                                                "  AND TB.VESK_CONVERSAO_TABELAS_TER_CNV IS NOT NULL"),
                                 {conversaoId});
    if (!ProximoRegistro(q))
        return {};
    return TempoConversaoTotal{lida(q.value(0)), lida(q.value(1))};
}

qint64 SegundosDecorridos(const QDateTime& inicio, const QDateTime& fim)
{
    return inicio.date().daysTo(fim.date()) * 86400 + inicio.time().secsTo(fim.time());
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

QString TempoDecorrido(const QDateTime& inicio, const QDateTime& termino, const QDateTime& agora)
{
    if (!inicio.isValid())
        return FormatarDuracao(0);
    return FormatarDuracao(SegundosDecorridos(inicio, termino.isValid() ? termino : agora));
}

QString DataHoraRelatorio(const QDateTime& valor)
{
    return valor.isValid() ? valor.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

namespace {

// The start, end and elapsed lines of a document; the elapsed time's label as given.
void linhasTempo(RtfWriter& rtf, const QDateTime& inicio, const QDateTime& termino, const QString& decorrido,
                 const QString& rotuloDecorrido)
{
    rtf.text(QStringLiteral("Data/Hora Inicio.....: ") + DataHoraRelatorio(inicio))
        .raw(QStringLiteral("\\par "))
        .text(QStringLiteral("Data/Hora Término.: ") + DataHoraRelatorio(termino))
        .raw(QStringLiteral("\\par "))
        .text(rotuloDecorrido)
        .raw(QStringLiteral("\\b "))
        .text(decorrido)
        .raw(QStringLiteral("\\b0\\par "));
}

}  // namespace

QString RtfTempoConversaoTabela(const TempoConversaoTabela& tempo, const QDateTime& agora)
{
    RtfWriter rtf;
    rtf.raw(kCabecalhoRelatorioRtf).raw(QStringLiteral("\\b ")).text(QStringLiteral("Tabela: ") + tempo.tabela);
    rtf.raw(QStringLiteral("\\b0\\par "));
    linhasTempo(rtf, tempo.inicio, tempo.termino, TempoDecorrido(tempo.inicio, tempo.termino, agora),
                QStringLiteral("Tempo Decorrido....: "));
    rtf.text(kRegua).raw(QStringLiteral("\\par }"));
    return rtf.result();
}

QString RtfTempoConversaoTotal(const TempoConversaoTotal& tempo)
{
    RtfWriter rtf;
    rtf.raw(kCabecalhoRelatorioRtf).raw(QStringLiteral("\\line\\b "));
    rtf.text(QStringLiteral("Informações Gerais - Tempo Decorrido Total ")).raw(QStringLiteral("\\b0\\par "));
    // Only tables that ended count: without them there is no time to give.
    const QString decorrido = tempo.termino.isValid() ? TempoDecorrido(tempo.inicio, tempo.termino, QDateTime())
                                                      : FormatarDuracao(0);
    linhasTempo(rtf, tempo.inicio, tempo.termino, decorrido, QStringLiteral("Tempo Decorrido Total....: "));
    rtf.raw(QStringLiteral("}"));
    return rtf.result();
}
