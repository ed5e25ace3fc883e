#include "desktop/run/run_figures.h"

#include "common/text/general_routines.h"

namespace {
QString tempoDecorrido(qint64 milissegundos)
{
    const qint64 segundos = qMax<qint64>(0, milissegundos / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg(segundos / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

FigurasFinais CalcularFigurasFinais(const QDateTime& fim, qint64 milissegundos, qint64 registros, bool comRegistros,
                                    int threadId)
{
    const QString tempo = tempoDecorrido(milissegundos);
    // The rate over the real duration: a run shorter than a second still has one.
    const qint64 porSegundo = milissegundos > 0 ? qRound64(registros * 1000.0 / milissegundos) : registros;
    const QString quando = fim.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    FigurasFinais f;
    f.tempo = QStringLiteral("Tempo: ") + tempo;
    if (comRegistros) {
        f.registros = QStringLiteral("Registros: %1 - Registros por Segundo: %2").arg(registros).arg(porSegundo);
        f.linhaLog = QStringLiteral("Execução Finalizada Data/Hora(%1) Registros: %2 Tempo: %3 Registros por Segundo: %4 "
                                    "Thread(%5)")
                         .arg(quando)
                         .arg(registros)
                         .arg(tempo)
                         .arg(porSegundo)
                         .arg(threadId);
        f.status = QStringLiteral("Execução finalizada em %1: %2 registros em %3 (%4 registros por segundo).")
                       .arg(quando)
                       .arg(registros)
                       .arg(tempo)
                       .arg(porSegundo);
    } else {
        f.linhaLog = QStringLiteral("Execução Finalizada Data/Hora(%1) Tempo: %2 Thread(%3)").arg(quando, tempo).arg(threadId);
        f.status = QStringLiteral("Execução finalizada em %1, em %2.").arg(quando, tempo);
    }
    return f;
}

FigurasExecucao CalcularFigurasExecucao(const QTime& horaInicioTabela, const QTime& agora, int registrosProcessados)
{
    constexpr int kSegundosDia = 24 * 3600;
    int decorridos = horaInicioTabela.isValid() && agora.isValid() ? horaInicioTabela.secsTo(agora) : 0;
    if (decorridos < 0)
        decorridos += kSegundosDia;
    const QTime mostrado = QTime(0, 0).addSecs(decorridos);

    FigurasExecucao f;
    f.tempo = QStringLiteral("Tempo: ") + mostrado.toString(QStringLiteral("hh:mm:ss"));
    // Whole seconds of the time shown, as the label reads.
    const int segundos = mostrado.hour() * 3600 + mostrado.minute() * 60 + mostrado.second();
    qint64 velocidade = 0;
    if (registrosProcessados > 0 && segundos > 0)
        velocidade = static_cast<qint64>(ArredondarDecimais(static_cast<double>(registrosProcessados) / segundos, 0));
    f.velocidade = QStringLiteral("Registros por Segundo: ") + QString::number(velocidade);
    return f;
}
