#pragma once
// TfrmAutSenhaLogin (frmAutSenhaLogin): the password change that a login marked for it
// must make before signing in. The current password is the one the login has just
// validated; the new one is stored as a hash and the change mark cleared, and
// "Senha Alterada Com Sucesso." is said only when that was stored. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

namespace Ui {
class TfrmAutSenhaLogin;
}

class TfrmAutSenhaLogin : public TfrmComum {
    Q_OBJECT
public:
    TfrmAutSenhaLogin(TDMOstravelt& dm, const QString& sSenhaAtual, const QString& sNomeLogin,
                      QWidget* parent = nullptr);
    ~TfrmAutSenhaLogin() override;

    const QString sUserLogin;

    void btnGravarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAutSenhaLogin> ui_;
};
