#pragma once
// The editor of a project document or a standard document: the program's rich-text editor
// under a note that appears when the stored document is in the old word-processor format.
// Such a document is shown as its readable text, read-only, and is never written back
// unless the user first agrees to replace it ("Editar como RTF"), so nothing is dropped or
// overwritten unasked. Everything else is RTF in, RTF out. GUI thread only.
#include <QWidget>

class QLabel;
class QPushButton;
class RichTextEditor;
class UiHooks;

class EditorDocumento : public QWidget {
    Q_OBJECT
public:
    EditorDocumento(UiHooks& ui, QWidget* parent = nullptr);

    RichTextEditor* editor() const { return editor_; }

    // Replaces the content with the stored document (empty: an empty editor), unchanged.
    void carregar(const QString& armazenado);
    // Replaces the content with a template or a file's text, as a change: the old format's
    // protection ends, since the user chose to replace the document.
    void substituir(const QString& armazenado);
    // The same with a plain text (a text file the user opened).
    void substituirTextoSimples(const QString& texto);
    void limpar();

    // The old-format document is on screen and may not be written.
    bool formatoAntigo() const { return antigo_; }
    // Changed since loaded or saved (never while the old format is protected).
    bool alterado() const;
    void marcarSalvo();
    bool vazio() const;
    // The content as RTF.
    QString rtf() const;

    // "Editar como RTF": asks, then makes the shown text editable.
    void converterFormatoAntigo();

private:
    void mostrarFormatoAntigo(bool antigo);

    UiHooks& ui_;
    RichTextEditor* editor_;
    QWidget* aviso_;
    QLabel* textoAviso_;
    QPushButton* converter_;
    bool antigo_ = false;
};
