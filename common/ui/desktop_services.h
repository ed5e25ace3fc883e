#pragma once
// What the common code needs of the desktop program's windows, as small interfaces that
// the desktop implements on its GUI thread (calls from a worker are queued there by the
// implementation). The service program has no windows: code that uses these takes a
// pointer or reference it may lack and then does nothing. Nothing here is a widget, and
// these interfaces carry no logic: the rules of the wait message and of the alerts live
// in wait_and_alerts.h, the dialogs in ui_hooks.h.
#include "common/connection/type_connection.h"
#include "common/ui/uihooks.h"

#include <QString>
#include <QStringList>

// The progress gauge of the wizard's frames, which can draw a text of the caller's in
// place of the percentage. The conversion run uses exactly these members.
class TGauge {
public:
    virtual ~TGauge() = default;
    virtual void setVisible(bool visivel) = 0;
    virtual void setMaxValue(int valor) = 0;
    virtual void setProgress(int valor) = 0;
    virtual void AddProgress(int n) = 0;
    // Stores the text when it differs from the current one and repaints in every case.
    virtual void setTexto(const QString& texto) = 0;
};

// The version-history window "Atualizações" implements ObservadorVersoes (common/kb/kb_upgrade.h).

// The wait window (frmAguarde): one line of text, shown modeless, hidden when closed.
// Each show loads the animation "Aguarde.gif" from the program's folder when present.
class TfrmAguarde {
public:
    virtual ~TfrmAguarde() = default;
    virtual QString textoLinha() const = 0;                  // Label1, at first its design text
    virtual void setTextoLinha(const QString& texto) = 0;
    virtual void mostrar() = 0;   // modeless; the line is painted before the call returns
    virtual void fechar() = 0;    // hides
};

// One of the main window's alert pop-ups (AdvAlertWin, AdvAlertWinOrig, AdvAlertWinDest).
class TAdvAlertWin {
public:
    virtual ~TAdvAlertWin() = default;
    virtual bool visivel() const = 0;
    virtual int quantidadeMensagens() const = 0;
    // The text lines of the first message item, cleared and given this one line.
    virtual void setTextoPrimeiraMensagem(const QString& texto) = 0;
    virtual void mostrar() = 0;
    virtual void ocultar() = 0;   // fades out
};

// The windows that outlive any one operation: the wait window (created on first request,
// without an owner, freed by the main window when it closes) and the three alerts.
class JanelasDesktop {
public:
    virtual ~JanelasDesktop() = default;
    // The one wait window; with criar it is created when it does not exist yet,
    // without it null is returned in that case.
    virtual TfrmAguarde* frmAguarde(bool criar) = 0;
    virtual TAdvAlertWin* alerta(AlertaJanela janela) = 0;
};

// The main window's operations that the desktop's schedule runner drives.
class ServicosJanelaPrincipal {
public:
    virtual ~ServicosJanelaPrincipal() = default;
    // Fills the step-2 fields of the side(s) from the project's saved sections
    // ("BaseOstraveltOrg"/"BaseOstraveltDest" + id) and sets the run context's kind names.
    virtual void CarregaValoresOrigDestDataBase(int conversaoId, TTypeConnection lado) = 0;
    // The source and target connect commands of the step-2 frame, as a button press.
    // On failure the diagnostic has been shown and the data module's connection stays closed.
    virtual void btnConectarClick() = 0;
    virtual void btnConectDestClick() = 0;
};
