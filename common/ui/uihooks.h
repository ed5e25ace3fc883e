#pragma once
// What the core would show in a dialog, a wait window or an alert goes through this
// interface. The desktop implements it on the GUI thread; the service writes its log
// and never asks questions. Texts use lone carriage returns as line breaks; a window
// turns them into newlines when it shows them.
#include <QString>
#include <QUrl>
#include <optional>

class QPrinter;

enum class AlertaJanela { Geral, Origem, Destino };

class UiHooks {
public:
    virtual ~UiHooks() = default;
    virtual void mostrarErro(const QString& texto) = 0;         // modal error, OK only
    virtual void mostrarAviso(const QString& texto) = 0;        // modal warning, OK only
    virtual void mostrarInformacao(const QString& texto) = 0;   // modal information, OK only
    virtual bool perguntar(const QString& texto) = 0;           // Yes/No; true for Yes
    virtual void mensagemAguarde(const QString& texto, bool mostrar) = 0;
    virtual void mostrarAlerta(AlertaJanela janela, const QString& texto) = 0;
    // True on the thread that answers the questions other threads ask here (the desktop's
    // GUI thread): a worker's question waits for that thread, so it must never wait for
    // a worker.
    virtual bool respondeNestaThread() const { return false; }

    // Questions that answer with a text or a path. Without windows (the service, the core's
    // silent hooks) they are cancelled: nullopt or an empty path.
    // A line of text (the platform's InputQuery); nullopt when cancelled.
    virtual std::optional<QString> perguntarTexto(const QString& titulo, const QString& rotulo,
                                                  const QString& valorInicial)
    {
        return std::nullopt;
    }
    // A file to read or to write; filtro lists "Descrição (*.ext)" entries separated by ";;".
    // Saving adds extensaoPadrao (".xml") when the name has none, proposes nomeProposto
    // when given; an existing file is confirmed by the dialog itself.
    virtual QString escolherArquivoAbrir(const QString& titulo, const QString& filtro, const QString& pastaInicial)
    {
        return {};
    }
    virtual QString escolherArquivoSalvar(const QString& titulo, const QString& filtro, const QString& extensaoPadrao,
                                          const QString& nomeProposto = QString())
    {
        return {};
    }
    virtual QString escolherPasta(const QString& titulo, const QString& pastaInicial) { return {}; }
    // A file that may not exist yet (a database the program is to create): a new name is
    // accepted, an existing file is taken as it is, without a question about replacing it.
    // The dialog starts at caminhoInicial (a file or a folder).
    virtual QString escolherArquivoNovoOuExistente(const QString& titulo, const QString& filtro,
                                                   const QString& caminhoInicial)
    {
        return {};
    }
    // The printer set-up dialog before a print job: true when confirmed, the printer then
    // set as chosen. Only windows print; without them it is cancelled.
    virtual bool configurarImpressora(QPrinter& impressora) { return false; }
    // Opens a web address or a file with the user's own program (the shell's "open").
    virtual void abrirExterno(const QUrl& endereco) {}
};

// Shows the wait window for the life of the object and closes it however the routine ends.
class WaitGuard {
public:
    WaitGuard(UiHooks& ui, const QString& texto) : ui_(ui) { ui_.mensagemAguarde(texto, true); }
    ~WaitGuard()
    {
        for (int i = 0; i < shown_; ++i)
            ui_.mensagemAguarde(QString(), false);
    }
    WaitGuard(const WaitGuard&) = delete;
    WaitGuard& operator=(const WaitGuard&) = delete;

    // A new line in the window while the work goes on (each showing is closed at the end).
    void setText(const QString& texto)
    {
        ui_.mensagemAguarde(texto, true);
        ++shown_;
    }

private:
    UiHooks& ui_;
    int shown_ = 1;
};

// The service's hooks: errors and warnings go to the daily log, questions are answered
// No, waits and alerts do nothing. A log that cannot be written is reported on stderr.
class ServiceUiHooks : public UiHooks {
public:
    void mostrarErro(const QString& texto) override;
    void mostrarAviso(const QString& texto) override;
    void mostrarInformacao(const QString& texto) override;
    bool perguntar(const QString& texto) override;
    void mensagemAguarde(const QString&, bool) override {}
    void mostrarAlerta(AlertaJanela, const QString&) override {}
};
