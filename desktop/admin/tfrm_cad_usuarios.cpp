/*
 * User maintenance built on TfrmPadrao over the cdsUsuarios dataset. The password fields reach the
 * record only through btnGravarClick, which validates them, hashes a typed password with
 * SenhaArmazenada into VESK_USUARIO_SENHA and then lets the base class save. A new record shows
 * the confirmation and allows the login field; editing hides the confirmation and locks the login.
 * The group combo is filled from kSqlGrupos each time the program opens the window.
 */
#include "desktop/admin/tfrm_cad_usuarios.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/users/login_usuario.h"
#include "dbaccess/catalog/catalog_count.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/base/lookup_combo.h"
#include "ui_tfrm_cad_usuarios.h"

#include <QShowEvent>

// The lookup rows: every group, id then name.
const QString TfrmCadUsuarios::kSqlGrupos =
    QStringLiteral("SELECT FG.VESK_GRUPO_ID, FG.VESK_GRUPO_NOME FROM VESK_GRUPO FG");

TfrmCadUsuarios::TfrmCadUsuarios(TDMOstravelt& dm, QWidget* parent)
    : TfrmPadrao(dm, dm.datasets().cdsUsuarios(), parent), ui_(std::make_unique<Ui::TfrmCadUsuarios>())
{
    ui_->setupUi(camposEdicao());
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    model().setColumns({QStringLiteral("VESK_USUARIO_ID"), QStringLiteral("VESK_GRUPO_ID"),
                        QStringLiteral("VESK_USUARIO_LOGIN"), QStringLiteral("VESK_USUARIO_NOME")},
                       {QStringLiteral("Código Usuário"), QStringLiteral("Código Grupo"),
                        QStringLiteral("Login Usuário"), QStringLiteral("Nome Usuário")});
    resize(560, 420);
    FormCreate();
}

TfrmCadUsuarios::~TfrmCadUsuarios() = default;

void TfrmCadUsuarios::showEvent(QShowEvent* event)
{
    TfrmPadrao::showEvent(event);
    // A non-spontaneous show is one made by the program, not a restore by the system. So the group
    // list is reloaded at each opening and picks up groups added meanwhile.
    if (!event->spontaneous())
        runGuarded(ui(), [this] { ConfigurarLookupCombo(kSqlGrupos, ui_->DBLookupComboBox1, conexao()); });
}

void TfrmCadUsuarios::btnNovoClick()
{
    // Label5 and EdConfirmeSenha form the confirmation, shown only for a new user.
    ui_->Label5->setVisible(true);
    ui_->EdConfirmeSenha->setVisible(true);
    ui_->edtSenha->clear();
    ui_->EdConfirmeSenha->clear();
    ui_->edtSenha->setPlaceholderText(QString());
    ui_->DBEdit2->setEnabled(true);
    TfrmPadrao::btnNovoClick();
    // The change mark is set to N only after the base new has made the record to hold it.
    dataset().definir(QStringLiteral("VESK_USUARIO_ALT_SENHA"), QStringLiteral("N"));
    ui_->chkAlterarSenha->setChecked(false);
    ui_->DBLookupComboBox1->setFocus();
}

void TfrmCadUsuarios::btnAlterarClick()
{
    ui_->Label5->setVisible(false);
    ui_->EdConfirmeSenha->setVisible(false);
    // DBEdit2 holds the login, which cannot change once saved.
    ui_->DBEdit2->setEnabled(false);
    TfrmPadrao::btnAlterarClick();
    // The stored password is never shown: a blank field keeps it.
    ui_->edtSenha->clear();
    ui_->EdConfirmeSenha->clear();
    ui_->edtSenha->setPlaceholderText(QStringLiteral("Em branco mantém a senha atual"));
    ui_->DBLookupComboBox1->setFocus();
}

bool TfrmCadUsuarios::loginExiste(const QString& login)
{
    // Both sides are upper-cased, so "Ana" and "ANA" clash; the cast gives the parameter a string
    // type.
    return GetQtdRegistros(QStringLiteral("VESK_USUARIO"), QStringLiteral("Firebird"), &conexao(),
                           QStringLiteral("UPPER(VESK_USUARIO_LOGIN) = UPPER(CAST(? AS VARCHAR(1000)))"), false,
                           nullptr, {login})
           > 0;
}

void TfrmCadUsuarios::btnGravarClick()
{
    // Save does nothing outside new or edit.
    if (!editando())
        return;
    const bool inserindo = dataset().estado() == KbDataset::Estado::Inserindo;
    const QString senha = ui_->edtSenha->text().trimmed();
    const QString login = ui_->DBEdit2->text().trimmed();
    // A blank password is refused only on insert; on edit it keeps the stored hash.
    if (senha.isEmpty() && inserindo) {
        ui().mostrarAviso(QStringLiteral("Informe a Senha."));
        ui_->edtSenha->setFocus();
        return;
    }
    // Duplicate logins are checked only on insert, since the login field is locked while editing.
    if (inserindo && !login.isEmpty() && loginExiste(login)) {
        ui().mostrarAviso(
            QStringLiteral("Atenção já existe o usuário cadastro com este nome: [%1]. Verifique.").arg(login));
        ui_->DBEdit2->setFocus();
        return;
    }
    if (inserindo && senha != ui_->EdConfirmeSenha->text().trimmed()) {
        ui().mostrarAviso(QStringLiteral("Senha não confere com a confirmação da Senha Verifique."));
        ui_->EdConfirmeSenha->setFocus();
        return;
    }
    if (inserindo)
        ui_->DBEdit2->setText(login);
    if (!senha.isEmpty())
        dataset().definir(QStringLiteral("VESK_USUARIO_SENHA"), SenhaArmazenada(senha));
    TfrmPadrao::btnGravarClick();
    // If the base save left the record still in edit, the typed passwords stay for another try.
    if (!editando()) {
        ui_->edtSenha->clear();
        ui_->EdConfirmeSenha->clear();
    }
}
