/*
 * Sign-in dialog. btnGravarClick validates the pair against the knowledge base and falls back to
 * the built-in administrator. It counts failures in iTentativa and sends a login marked for change
 * to TfrmAutSenhaLogin. On success it writes the run context, adjusts the menu and accepts.
 * closeEvent and reject keep the window open until concluido_ is set; encerrar leaves by
 * signalling and throwing CancelamentoSilencioso.
 */
#include "desktop/admin/tfrm_login.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/ui/silent_cancel.h"
#include "common/users/administrador_embutido.h"
#include "common/users/login_usuario.h"
#include "desktop/admin/permissoes_menu.h"
#include "desktop/admin/rounded_window.h"
#include "desktop/admin/tfrm_aut_senha_login.h"
#include "desktop/base/guarded_slot.h"
#include "ui_tfrm_login.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace {
// Failures allowed before the program ends: with 3, the fourth failure calls encerrar.
constexpr int kTentativasPermitidas = 3;

void pintarTitulo(QWidget* titulo)
{
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    titulo->setPalette(p);
    QFont f = titulo->font();
    f.setBold(true);
    // The title is drawn 15% larger than its current size.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    titulo->setFont(f);
}
}  // namespace

TfrmLogin::TfrmLogin(TDMOstravelt& dm, QMenuBar* menu, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmLogin>()), menu_(menu)
{
    ui_->setupUi(this);
    pintarTitulo(ui_->lblTitulo);
    makeRoundedBorderless(this, 20);
    connect(ui_->btnGravar, &QPushButton::clicked, this, guarded(ui(), [this] { btnGravarClick(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, guarded(ui(), [this] { btnFecharClick(); }));
    // Enter in the password signs in, once a password is typed.
    connect(ui_->edtSenha, &QLineEdit::returnPressed, this, [this] {
        if (!ui_->edtSenha->text().trimmed().isEmpty())
            ui_->btnGravar->click();
    });
}

TfrmLogin::~TfrmLogin() = default;

TfrmAutSenhaLogin* TfrmLogin::janelaAlterarSenha() const { return alterarSenha_.data(); }

void TfrmLogin::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    if (!event->spontaneous())
        iTentativa = 0;
    ui_->edtLogin->setFocus();
}

void TfrmLogin::btnGravarClick()
{
    const QString login = ui_->edtLogin->text().trimmed();
    const QString senha = ui_->edtSenha->text().trimmed();
    if (login.isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Informe o Usuário."));
        ui_->edtLogin->setFocus();
        return;
    }
    if (senha.isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Informe a Senha."));
        ui_->edtSenha->setFocus();
        return;
    }
    const ResultadoLogin r = ValidarLogin(login, senha, dm().SQLConectionBaseOstravelt());
    // The built-in administrator is tried only when the base rejects the pair, so a stored user
    // with the same login takes precedence.
    if (!r.valido && EhAdministradorEmbutido(login, senha, dm().SQLConectionBaseOstravelt().settings())) {
        // The built-in administrator holds every right: no group narrows the menu.
        dm().contexto().alterar([&](ContextoExecucao& c) {
            c.UsuarioLogado = login;
            c.AdministradorLogado = true;
        });
        // Menu items go back to their state from before any login, undoing a previous user's
        // group.
        RestaurarItensMenu(menu_);
        concluido_ = true;
        accept();
        return;
    }
    if (!r.valido) {
        ++iTentativa;
        // A failed attempt also signs out whoever was signed in.
        dm().contexto().alterar([](ContextoExecucao& c) { c.sairUsuario(); });
        ui().mostrarAviso(QStringLiteral("Usuário ou Senha inválidos."));
        // With 3 allowed, attempts 1 to 3 only warn; the fourth ends the program.
        if (iTentativa > kTentativasPermitidas)
            encerrar();
        return;
    }
    if (r.alterarSenha) {
        // Signed in only after the change, with the new password.
        alterarSenha_ = new TfrmAutSenhaLogin(dm(), senha, login, this);
        alterarSenha_->setAttribute(Qt::WA_DeleteOnClose);
        connect(alterarSenha_, &QDialog::finished, this, [this] {
            // The password field is emptied whatever the outcome, so the user signs in again by
            // typing the new password.
            ui_->edtSenha->clear();
            ui_->edtSenha->setFocus();
        });
        alterarSenha_->open();
        return;
    }
    dm().contexto().alterar([&](ContextoExecucao& c) {
        c.UsuarioLogado = login;
        c.AdministradorLogado = false;
    });
    // Its result is not checked.
    AplicarPermissoesMenu(login, menu_, dm().SQLConectionBaseOstravelt());
    concluido_ = true;
    accept();
}

void TfrmLogin::btnFecharClick() { encerrar(); }

void TfrmLogin::encerrar()
{
    dm().contexto().alterar([](ContextoExecucao& c) { c.sairUsuario(); });
    emit encerramentoSolicitado();
    // Throwing ends the calling slot, so nothing after encerrar runs, including the return in
    // btnGravarClick.
    throw CancelamentoSilencioso();
}

void TfrmLogin::closeEvent(QCloseEvent* event)
{
    // Only a valid login leaves the window open to the program.
    if (!concluido_)
        event->ignore();
    else
        TfrmComum::closeEvent(event);
}

void TfrmLogin::reject()
{
    // Escape does not skip the login.
}
