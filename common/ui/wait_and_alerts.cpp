/*
 * Turns wait-message actions and alert kinds into UiHooks calls, and applies the desktop's rules
 * to its windows. The wait window is created only when it is to be shown, and an alert is skipped
 * while it is still visible or when it has no message item.
 */
#include "common/ui/wait_and_alerts.h"

void MensagemAguarde(UiHooks& ui, const QString& AMensagem, QChar AAcao, const QString&)
{
    if (AAcao == QLatin1Char('A'))
        ui.mensagemAguarde(AMensagem, true);
    else if (AAcao == QLatin1Char('F'))
        ui.mensagemAguarde(AMensagem, false);
}

void MostrarAlerta(UiHooks& ui, const QString& AMensagem, int ATipo)
{
    switch (ATipo) {
    case 0:
        ui.mostrarAlerta(AlertaJanela::Geral, AMensagem);
        break;
    case 1:
        ui.mostrarAlerta(AlertaJanela::Origem, AMensagem);
        break;
    case 2:
        ui.mostrarAlerta(AlertaJanela::Destino, AMensagem);
        break;
    default:
        break;
    }
}

bool ExisteThreadExecutando(const QStringList& statusDasThreads)
{
    return statusDasThreads.contains(QStringLiteral("Running"), Qt::CaseSensitive);
}

void AguardeEAlertasDesktop::mensagemAguarde(const QString& texto, bool mostrar)
{
    if (!mostrar) {
        // Closing passes false so a missing window is never created just to be hidden.
        if (TfrmAguarde* janela = janelas_.frmAguarde(false))
            janela->fechar();
        return;
    }
    TfrmAguarde* janela = janelas_.frmAguarde(true);
    if (!janela)
        return;
    // A blank message leaves the line shown last in place.
    if (!texto.trimmed().isEmpty())
        janela->setTextoLinha(texto);   // the untrimmed message
    janela->mostrar();
}

void AguardeEAlertasDesktop::mostrarAlerta(AlertaJanela qual, const QString& texto)
{
    TAdvAlertWin* alerta = janelas_.alerta(qual);
    // A visible alert drops the new text, and one without a message item has nowhere to put it.
    if (!alerta || alerta->visivel() || alerta->quantidadeMensagens() < 1)
        return;
    alerta->setTextoPrimeiraMensagem(texto.trimmed());
    // Shown and at once asked to hide: it pops up and fades out by itself.
    alerta->mostrar();
    alerta->ocultar();
}
