#pragma once
// TfrmCadUsuarios ("Cadastro de Usuários"): the users (VESK_USUARIO) on the
// record-maintenance base. Passwords are stored as hashes and never shown: editing a user
// leaves the password field blank, and a blank field then keeps the stored password. A
// login is unique without regard to case and never changes once saved. Created once by
// the main menu, shown modally. GUI thread only.
#include "desktop/base/tfrm_padrao.h"

#include <memory>

namespace Ui {
class TfrmCadUsuarios;
}

class TfrmCadUsuarios : public TfrmPadrao {
    Q_OBJECT
public:
    explicit TfrmCadUsuarios(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmCadUsuarios() override;

    static const QString kSqlGrupos;

protected:
    void showEvent(QShowEvent* event) override;
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnGravarClick() override;

private:
    bool loginExiste(const QString& login);

    std::unique_ptr<Ui::TfrmCadUsuarios> ui_;
};
