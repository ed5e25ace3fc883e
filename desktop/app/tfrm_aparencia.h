#pragma once
// TfrmAparencia ("Aparência"): chooses the program's visual style. The choice is stored
// in Ostravelt.cfg and takes effect at the next start, so storing it asks to end the
// program (encerramentoSolicitado); "Default" is stored as "Windows".
#include "desktop/base/tfrm_comum.h"

#include <memory>

namespace Ui {
class TfrmAparencia;
}

class TfrmAparencia : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmAparencia(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmAparencia() override;

    void btnGravarClick();
    void btnResetaArqClick();

signals:
    // The style was stored: the program must end for it to take effect.
    void encerramentoSolicitado();

private:
    std::unique_ptr<Ui::TfrmAparencia> ui_;
};
