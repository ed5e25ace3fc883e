#include "engine/record/value_refusal.h"

namespace {
constexpr qsizetype kMaximoMostrado = 60;
}

QString ValorParaMensagem(const QString& texto)
{
    QString saida;
    saida.reserve(qMin(texto.size(), kMaximoMostrado) + 8);
    qsizetype mostrados = 0;
    for (const QChar c : texto) {
        if (mostrados == kMaximoMostrado) {
            saida += QStringLiteral("...");
            break;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            saida += QLatin1Char('#') + QString::number(c.unicode());
        else
            saida += c;
        ++mostrados;
    }
    return saida;
}

QString MensagemValorRecusado(const QString& campo, const QString& valor, const QString& motivo)
{
    return QStringLiteral("Registro recusado: o valor %1 do campo %2 não pode ser gravado sem alteração: %3")
        .arg(ValorParaMensagem(valor), campo, motivo);
}

QString MensagemValorNaoConvertido(const QString& campo, const QString& valor, const QString& erro)
{
    return QStringLiteral("Registro recusado: o valor %1 do campo %2 não pôde ser convertido: %3")
        .arg(ValorParaMensagem(valor), campo, erro);
}

QString MotivoFracaoFina()
{
    return QStringLiteral("a conversão leva as frações de segundo até o milésimo, e o valor tem mais casas.");
}

QString MotivoCaractereNulo()
{
    return QStringLiteral("o texto contém o caractere nulo (código 0), que não pode ser gravado.");
}
