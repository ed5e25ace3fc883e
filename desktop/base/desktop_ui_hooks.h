#pragma once
// The desktop's answer to the core's dialogs: message boxes on the GUI thread.
// Calls from a worker thread are queued to the GUI thread and wait for the answer.
#include "common/ui/uihooks.h"

#include <QObject>

class QWidget;

class DesktopUiHooks : public UiHooks {
public:
    explicit DesktopUiHooks(QWidget* janelaPai = nullptr) : pai_(janelaPai) {}
    void setJanelaPai(QWidget* pai) { pai_ = pai; }

    void mostrarErro(const QString& texto) override;
    void mostrarAviso(const QString& texto) override;
    void mostrarInformacao(const QString& texto) override;
    bool perguntar(const QString& texto) override;
    void mensagemAguarde(const QString& texto, bool mostrar) override;
    void mostrarAlerta(AlertaJanela janela, const QString& texto) override;
    bool respondeNestaThread() const override;

    // Texts of the core use lone carriage returns as line breaks.
    static QString textoParaJanela(const QString& texto);

private:
    QWidget* pai_;
};
