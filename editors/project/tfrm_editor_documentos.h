#pragma once
// TfrmEditorDocumentos ("Editando Documento: " + title): one project document, stored as
// RTF in VESK_DOCUMENTACAO through the data module's cdsDocumento (written at each post).
// A new document is stored at its first save, without a question; an existing one only
// when it changed and the user agrees. Closing saves the same way; a save that fails
// keeps the editor open. A standard document can replace the text. The window frees
// itself when it closes and opens maximised. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class EditorDocumento;
namespace Ui {
class TfrmEditorDocumentos;
}

class TfrmEditorDocumentos : public TfrmComum {
    Q_OBJECT
public:
    // iDocumentacao_id 0: a new document of the project with this title.
    TfrmEditorDocumentos(TDMOstravelt& dm, int iConversao_id, int iDocumentacao_id, const QString& sTituto_Documento,
                         QWidget* parent = nullptr);
    ~TfrmEditorDocumentos() override;

    EditorDocumento* editor() const { return editor_; }

    // Maximised and modal (open()).
    void abrir();

    void CarregarDocumento(int iDocumentacao_id);
    void SalvarDocumento();
    // "Carregar Documento Padrão.": asks when the editor holds text, then the picker.
    void CarregarDocumentoPadrao();
    // Loads the standard document of this id (0: nothing), as a change.
    void AplicarDocumentoPadrao(int docPadraoId);
    // "Fechar Documento." and the window's close: saves, then closes; false when the save
    // failed and the window stays.
    bool FecharDocumento();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmEditorDocumentos> ui_;
    EditorDocumento* editor_;
    int iConversao_id;
    QString sTitulo_doc;
};
