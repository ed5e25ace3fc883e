#pragma once
// TfrmCadGrupoUsuarios ("Cadastro Grupo Usuários"): the user groups (VESK_GRUPO) on the
// record-maintenance base. A group that users or permissions still refer to is not
// deleted. Created once by the main menu, shown modally. GUI thread only.
#include "desktop/base/tfrm_padrao.h"

#include <memory>

namespace Ui {
class TfrmCadGrupoUsuarios;
}

class TfrmCadGrupoUsuarios : public TfrmPadrao {
    Q_OBJECT
public:
    explicit TfrmCadGrupoUsuarios(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmCadGrupoUsuarios() override;

protected:
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnExcluirClick() override;

private:
    std::unique_ptr<Ui::TfrmCadGrupoUsuarios> ui_;
};
