#pragma once
// TfrmCadDocPadrao ("Cadastro de Documento Padrão"): the standard documents every project
// can start a document from, on the record-maintenance base over cdsCadDocPad. The
// document itself is rich text (RTF) in the edit panel; a text file can be opened into it.
// The program keeps one instance (created on first use). GUI thread only.
#include "desktop/base/tfrm_padrao.h"

#include <memory>

class EditorDocumento;
namespace Ui {
class TfrmCadDocPadrao;
}

class TfrmCadDocPadrao : public TfrmPadrao {
    Q_OBJECT
public:
    explicit TfrmCadDocPadrao(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmCadDocPadrao() override;

    EditorDocumento* editor() const { return editor_; }
    // The open-file button: an RTF or text file (at most 16 MB) replaces the document.
    void AbrirArquivo();

protected:
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnGravarClick() override;
    void btnCancelarClick() override;

private:
    std::unique_ptr<Ui::TfrmCadDocPadrao> ui_;
    EditorDocumento* editor_;
};
