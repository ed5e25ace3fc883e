#pragma once
// The desktop's side of UiHooks: message boxes and the text and file questions on the GUI
// thread, each above the window that asked for it and never under the wait window
// (DialogScope), web pages and files opened with the user's programs, and the wait window and
// alerts through the core's rules (AguardeEAlertasDesktop) over DesktopWindows.
// A question asked from a worker thread is queued to the GUI thread and waits for the
// answer there; wait and alert requests from a worker are queued without waiting. Tests
// use RecordingUiHooks (tests/support) instead: no test meets a modal dialog.
#include "common/ui/uihooks.h"
#include "common/ui/wait_and_alerts.h"
#include "desktop/base/desktop_windows.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QApplication;

// Installs Qt's Portuguese translation of its own dialogs and menus, when installed.
void instalarTraducaoQt(QApplication& app);

class DesktopUiHooks : public UiHooks {
public:
    explicit DesktopUiHooks(QWidget* janelaPai = nullptr);
    ~DesktopUiHooks() override;

    // The window dialogs belong to and the wait window is centred on (the main window).
    void setJanelaPai(QWidget* pai);
    DesktopWindows& janelas();

    void mostrarErro(const QString& texto) override;
    void mostrarAviso(const QString& texto) override;
    void mostrarInformacao(const QString& texto) override;
    bool perguntar(const QString& texto) override;
    void mensagemAguarde(const QString& texto, bool mostrar) override;
    void mostrarAlerta(AlertaJanela janela, const QString& texto) override;
    std::optional<QString> perguntarTexto(const QString& titulo, const QString& rotulo,
                                          const QString& valorInicial) override;
    QString escolherArquivoAbrir(const QString& titulo, const QString& filtro, const QString& pastaInicial) override;
    QString escolherArquivoSalvar(const QString& titulo, const QString& filtro, const QString& extensaoPadrao,
                                  const QString& nomeProposto = QString()) override;
    QString escolherPasta(const QString& titulo, const QString& pastaInicial) override;
    QString escolherArquivoNovoOuExistente(const QString& titulo, const QString& filtro,
                                           const QString& caminhoInicial) override;
    bool configurarImpressora(QPrinter& impressora) override;
    void abrirExterno(const QUrl& endereco) override;
    bool respondeNestaThread() const override;

    // Texts of the core use lone carriage returns as line breaks.
    static QString textoParaJanela(const QString& texto);

private:
    QWidget* pai() const { return pai_.data(); }
    // Runs a dialog on the GUI thread inside a DialogScope (above the window that asked,
    // the wait window out of its way) and returns its answer.
    template <typename F>
    auto emDialogo(F f);

    QPointer<QWidget> pai_;
    std::unique_ptr<DesktopWindows> janelas_;
    std::unique_ptr<AguardeEAlertasDesktop> regras_;
};
