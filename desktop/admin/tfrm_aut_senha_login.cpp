/*
 * Dialog where a login marked for a password change types the new password twice. The constructor
 * styles the title, rounds the window and wires the buttons. btnGravarClick checks the three
 * fields in order, compares the new password with the confirmation and calls AlterarSenhaUsuario.
 * The window closes only when that call succeeds.
 */
#include "desktop/admin/tfrm_aut_senha_login.h"

#include "common/config/settings_store.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/users/login_usuario.h"
#include "desktop/admin/rounded_window.h"
#include "desktop/base/guarded_slot.h"
#include "ui_tfrm_aut_senha_login.h"

#include <QShowEvent>

TfrmAutSenhaLogin::TfrmAutSenhaLogin(TDMOstravelt& dm, const QString& sSenhaAtual, const QString& sNomeLogin,
                                     QWidget* parent)
    : TfrmComum(dm, parent), sUserLogin(sNomeLogin), ui_(std::make_unique<Ui::TfrmAutSenhaLogin>())
{
    ui_->setupUi(this);
    // The title takes the palette's highlight colours for background and text.
    QPalette p = ui_->lblTitulo->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    ui_->lblTitulo->setPalette(p);
    QFont f = ui_->lblTitulo->font();
    f.setBold(true);
    ui_->lblTitulo->setFont(f);
    makeRoundedBorderless(this, 20);
    ui_->edtSenhaAtual->setText(sSenhaAtual);
    connect(ui_->btnGravar, &QPushButton::clicked, this, guarded(ui(), [this] { btnGravarClick(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);
    // Enter in the confirmation saves only when something is typed, so a stray Enter on an empty
    // field raises no warning.
    connect(ui_->EdtConfirmaNovaSenha, &QLineEdit::returnPressed, this, [this] {
        if (!ui_->EdtConfirmaNovaSenha->text().trimmed().isEmpty())
            ui_->btnGravar->click();
    });
}

TfrmAutSenhaLogin::~TfrmAutSenhaLogin() = default;

void TfrmAutSenhaLogin::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // Focus goes to the new password, since the current one is already filled in by the
    // constructor.
    ui_->EdtNovaSenha->setFocus();
}

void TfrmAutSenhaLogin::btnGravarClick()
{
    const struct {
        QLineEdit* campo;
        const char* aviso;
    } obrigatorios[] = {{ui_->edtSenhaAtual, "Informe a Senha Atual."},
                        {ui_->EdtNovaSenha, "Informe a Nova Senha."},
                        {ui_->EdtConfirmaNovaSenha, "Informe a Confirmação da Senha."}};
    // The first blank field, in the order current, new, confirmation, is reported and focused;
    // e.g. with only the confirmation blank, the third warning is shown.
    for (const auto& o : obrigatorios)
        if (o.campo->text().trimmed().isEmpty()) {
            ui().mostrarAviso(QString::fromUtf8(o.aviso));
            o.campo->setFocus();
            return;
        }
    const QString nova = ui_->EdtNovaSenha->text().trimmed();
    // Both are compared after trimming, and the trimmed new password is the one stored.
    if (nova != ui_->EdtConfirmaNovaSenha->text().trimmed()) {
        ui().mostrarAviso(QStringLiteral("Senha não confere com a confirmação."));
        ui_->EdtNovaSenha->setFocus();
        return;
    }
    QString erro;
    // An empty error text from AlterarSenhaUsuario is reported as the login not being found.
    if (!AlterarSenhaUsuario(sUserLogin, nova, dm().SQLConectionBaseOstravelt(), &erro)) {
        // Nothing was stored: the window stays, with what the user typed.
        ui().mostrarErro(MensagemFalhaScript(erro.isEmpty() ? QStringLiteral("Usuário não encontrado: [%1].").arg(sUserLogin)
                                                            : erro));
        return;
    }
    ui().mostrarInformacao(QStringLiteral("Senha Alterada Com Sucesso."));
    close();
}
