#pragma once
// TfrmConsDocPadrao ("Consulta Documento Padrão"): picks a standard document. Ok, Enter
// and a double click choose the current row; Fechar (and Esc) choose none. The choice,
// DocPadraoSelecionadoId, is read by the opener when the window finishes; the window
// frees itself afterwards. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class KbDatasetModel;
namespace Ui {
class TfrmConsDocPadrao;
}

class TfrmConsDocPadrao : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmConsDocPadrao(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmConsDocPadrao() override;

    // The chosen standard document's id; 0 for none.
    int DocPadraoSelecionadoId() const { return selecionado_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void escolher();

    std::unique_ptr<Ui::TfrmConsDocPadrao> ui_;
    KbDatasetModel* modelo_;
    int selecionado_ = 0;
};
