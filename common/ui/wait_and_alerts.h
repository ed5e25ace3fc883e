#pragma once
// The wait message and the alerts through which the common code talks to the user
// without knowing the windows. The routines hand the request to UiHooks; the service's
// hooks do nothing with it. The desktop's hooks pass it on to AguardeEAlertasDesktop,
// which applies the rules to the windows of desktop_services.h on the GUI thread.
#include "common/ui/desktop_services.h"
#include "common/ui/uihooks.h"

#include <QString>
#include <QStringList>

// Action "A" shows the wait window with the message (a blank message keeps the line it
// showed last), "F" closes it; any other action does nothing. ANome is accepted and unused.
void MensagemAguarde(UiHooks& ui, const QString& AMensagem, QChar AAcao, const QString& ANome = QString());

// Kind 0 the general alert, 1 the source one, 2 the target one; any other kind does nothing.
void MostrarAlerta(UiHooks& ui, const QString& AMensagem, int ATipo);

// True when one of the statuses of the thread list is exactly "Running".
bool ExisteThreadExecutando(const QStringList& statusDasThreads);

// The desktop's half of the rules, over its windows.
class AguardeEAlertasDesktop {
public:
    explicit AguardeEAlertasDesktop(JanelasDesktop& janelas) : janelas_(janelas) {}
    void mensagemAguarde(const QString& texto, bool mostrar);
    // Drops the message while the alert is still visible (it fades out by itself).
    void mostrarAlerta(AlertaJanela janela, const QString& texto);

private:
    JanelasDesktop& janelas_;
};
