/*
 * Builds the texts the run frame shows: the per-second figures while a table runs, and a run's
 * closing figures for the frame's label, the log's last line and the status line. Both work only
 * on the times and counts passed in, so they read no clock and can be called at any moment.
 */
#include "desktop/run/run_figures.h"

#include "common/text/general_routines.h"

namespace {
QString tempoDecorrido(qint64 milissegundos)
{
    // Whole seconds, truncated, with negatives clamped to zero; hours do not wrap at 24, so
    // 90061000 ms gives "25:01:01".
    const qint64 segundos = qMax<qint64>(0, milissegundos / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg(segundos / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

FigurasFinais CalcularFigurasFinais(const QDateTime& fim, qint64 milissegundos, qint64 registros, bool comRegistros,
                                    int threadId, const std::optional<DesfechoExecucao>& desfecho)
{
    // When no outcome is reported, the run counts as finished, with every processed record written
    // and no errors.
    const DesfechoExecucao d = desfecho.value_or(DesfechoExecucao{FimExecucao::Finalizada, registros, 0});
    // How it ended, as the frame and the status line say it and as the log's last line does.
    QString como;
    QString comoNoLog;
    switch (d.fim) {
    case FimExecucao::Finalizada:
        como = QStringLiteral("Execução finalizada");
        comoNoLog = QStringLiteral("Execução Finalizada");
        break;
    case FimExecucao::ParadaPeloUsuario:
        como = QStringLiteral("Execução interrompida pelo usuário");
        comoNoLog = QStringLiteral("Execução Interrompida pelo Usuário");
        break;
    case FimExecucao::ParadaPorErros:
        como = QStringLiteral("Execução abortada por erros");
        comoNoLog = QStringLiteral("Execução Abortada por Erros");
        break;
    case FimExecucao::ConexaoPerdida:
        como = QStringLiteral("Conexão com a base de destino perdida");
        comoNoLog = QStringLiteral("Conexão com a Base de Destino Perdida");
        break;
    case FimExecucao::Falha:
        como = QStringLiteral("Execução interrompida por falha");
        comoNoLog = QStringLiteral("Execução Interrompida por Falha");
        break;
    }
    const QString tempo = tempoDecorrido(milissegundos);
    // The rate over the real duration: a run shorter than a second still has one.
    const qint64 porSegundo = milissegundos > 0 ? qRound64(registros * 1000.0 / milissegundos) : registros;
    const QString quando = fim.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    FigurasFinais f;
    f.tempo = QStringLiteral("Tempo: ") + tempo;
    // A preview has no counts, so its texts carry only how it ended and the time, plus the thread
    // in the log.
    if (comRegistros) {
        // The rate comes from the processed count, while the written and error counts come from
        // the outcome, so the two can differ.
        f.registros = QStringLiteral("%1\nRegistros gravados: %2 - Erros: %3\nRegistros por Segundo: %4")
                          .arg(como)
                          .arg(d.gravados)
                          .arg(d.erros)
                          .arg(porSegundo);
        f.linhaLog = QStringLiteral("%1 Data/Hora(%2) Registros Gravados: %3 Erros: %4 Tempo: %5 Registros por Segundo: %6 "
                                    "Thread(%7)")
                         .arg(comoNoLog, quando)
                         .arg(d.gravados)
                         .arg(d.erros)
                         .arg(tempo)
                         .arg(porSegundo)
                         .arg(threadId);
        f.status = QStringLiteral("%1 em %2. Registros gravados: %3, erros: %4, tempo: %5 (%6 registros por segundo).")
                       .arg(como, quando)
                       .arg(d.gravados)
                       .arg(d.erros)
                       .arg(tempo)
                       .arg(porSegundo);
    } else {
        f.registros = como;
        f.linhaLog = QStringLiteral("%1 Data/Hora(%2) Tempo: %3 Thread(%4)").arg(comoNoLog, quando, tempo).arg(threadId);
        f.status = QStringLiteral("%1 em %2. Tempo: %3.").arg(como, quando, tempo);
    }
    return f;
}

FigurasExecucao CalcularFigurasExecucao(const QTime& horaInicioTabela, const QTime& agora, int registrosProcessados)
{
    constexpr int kSegundosDia = 24 * 3600;
    // If either time is invalid, the elapsed time is zero.
    int decorridos = horaInicioTabela.isValid() && agora.isValid() ? horaInicioTabela.secsTo(agora) : 0;
    // Across midnight secsTo is negative: 23:59:50 to 00:00:10 gives -86380, and adding 86400
    // gives 20 seconds.
    if (decorridos < 0)
        decorridos += kSegundosDia;
    // Adding the seconds to 00:00 wraps at a day, so the label never goes past 23:59:59.
    const QTime mostrado = QTime(0, 0).addSecs(decorridos);

    FigurasExecucao f;
    f.tempo = QStringLiteral("Tempo: ") + mostrado.toString(QStringLiteral("hh:mm:ss"));
    // Whole seconds of the time shown, as the label reads.
    const int segundos = mostrado.hour() * 3600 + mostrado.minute() * 60 + mostrado.second();
    qint64 velocidade = 0;
    // No rate is shown during the first second or before any record; otherwise the quotient is
    // rounded through ArredondarDecimais with 0 places, for example 240 records over 60 seconds
    // gives 4.
    if (registrosProcessados > 0 && segundos > 0)
        velocidade = static_cast<qint64>(ArredondarDecimais(static_cast<double>(registrosProcessados) / segundos, 0));
    f.velocidade = QStringLiteral("Registros por Segundo: ") + QString::number(velocidade);
    return f;
}
