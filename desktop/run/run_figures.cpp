#include "desktop/run/run_figures.h"

#include "common/text/general_routines.h"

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
