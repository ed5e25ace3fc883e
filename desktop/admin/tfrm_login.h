#pragma once
// TfrmLogin (frmLogin): the sign-in asked at every connection of the knowledge base while
// user control is on. Three failed attempts are allowed; the fourth, or Fechar, ends the
// program (encerramentoSolicitado). A user marked to change the password is sent to
// TfrmAutSenhaLogin and signs in again afterwards. On success the signed-in login goes to
// the run context (UsuarioLogado), the main menu's items follow the group's permissions,
// and the window is accepted. It cannot be left any other way. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <QPointer>
#include <memory>

namespace Ui {
class TfrmLogin;
}
class QMenuBar;
class TfrmAutSenhaLogin;

class TfrmLogin : public TfrmComum {
    Q_OBJECT
public:
    // menu: the main window's MainMenuPrincipal (may be null: no menu to adjust).
    TfrmLogin(TDMOstravelt& dm, QMenuBar* menu, QWidget* parent = nullptr);
    ~TfrmLogin() override;

    int iTentativa = 0;

    void btnGravarClick();
    void btnFecharClick();
    // The password-change window while it is open.
    TfrmAutSenhaLogin* janelaAlterarSenha() const;

signals:
    // The user gave up (Fechar) or failed a fourth time: the program must end.
    void encerramentoSolicitado();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void encerrar();

    std::unique_ptr<Ui::TfrmLogin> ui_;
    QMenuBar* menu_;
    QPointer<TfrmAutSenhaLogin> alterarSenha_;
    bool concluido_ = false;
};
