// The groups and users windows on the record-maintenance base over a real knowledge base:
// groups in use are kept, passwords are stored as hashes and never shown, a blank
// password on edit keeps the stored one, logins are unique without regard to case.
#include "common/users/login_usuario.h"
#include "common/users/password_hash.h"
#include "desktop/admin/tfrm_cad_grupo_usuarios.h"
#include "desktop/admin/tfrm_cad_usuarios.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/kb_dataset_model.h"
#include "tests/desktop/admin/admin_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Both helpers look a widget up by object name among all descendants of the window, so every test
// here depends on the window keeping these exact names.
QAbstractButton* botao(QWidget& j, const char* nome) { return j.findChild<QAbstractButton*>(QLatin1String(nome)); }
QLineEdit* edit(QWidget& j, const char* nome) { return j.findChild<QLineEdit*>(QLatin1String(nome)); }

class GroupsWindowTest : public AdminTest {};
// Each users test starts with one group, Operadores, and a users window already shown; the window
// is built after the group so that its group list can offer it.
class UsersWindowTest : public AdminTest {
protected:
    UsersWindowTest()
    {
        grupoId = grupo(QStringLiteral("Operadores"));
        janela = std::make_unique<TfrmCadUsuarios>(t.dm);
        janela->show();
    }

    // Drives one insert as a user would: New puts the window in insert state, then the group is
    // picked by id, the fields are typed with a name derived from the login, and Save runs the
    // checks.
    void novo(const QString& login, const QString& senha, const QString& confirma)
    {
        botao(*janela, "btnNovo")->click();
        auto* grupos = janela->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
        // The combo keeps each group's id as item data; findData gives -1 for an id it does not
        // hold, and index -1 clears the selection.
        grupos->setCurrentIndex(grupos->findData(grupoId));
        edit(*janela, "DBEdit2")->setText(login);
        edit(*janela, "edtSenha")->setText(senha);
        edit(*janela, "EdConfirmeSenha")->setText(confirma);
        edit(*janela, "edtNome")->setText(login + QStringLiteral(" da Silva"));
        botao(*janela, "btnGravar")->click();
    }
    // Counts rows in the table itself rather than in the window's dataset.
    int usuarios() { return valor(QStringLiteral("SELECT COUNT(*) FROM VESK_USUARIO")).toInt(); }

    int grupoId = 0;
    std::unique_ptr<TfrmCadUsuarios> janela;
};

}  // namespace

// One group is referenced by a user, one by a permission and one by nothing; deleting each must
// give its own warning and keep the row, except the free one, which goes without a warning.
TEST_F(GroupsWindowTest, GroupInUseIsNotDeleted)
{
    const int comUsuario = grupo(QStringLiteral("Com Usuário"));
    const int comPermissao = grupo(QStringLiteral("Com Permissão"));
    const int livre = grupo(QStringLiteral("Livre"));
    usuario(comUsuario, QStringLiteral("u1"), SenhaArmazenada(QStringLiteral("x")));
    conceder(comPermissao, {{tipo_permissao::kMenu, QStringLiteral("Opes1"), QStringLiteral("Opções"), true}});

    TfrmCadGrupoUsuarios janela(t.dm);
    janela.show();
    QAbstractItemModelTester tester(&janela.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro Grupo Usuários"));
    EXPECT_EQ(janela.model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome Grupo"));
    struct Caso {
        int id;
        const char* aviso;
        bool apagado;
    } casos[] = {
        {comUsuario, "Grupo não pode ser excluído pois à usuários vinculados ao mesmo.", false},
        {comPermissao, "Grupo não pode ser excluído pois já existem permissões vinculados ao mesmo.", false},
        {livre, nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        // Cleared for each case so that the comparison sees only the warnings of this one click.
        t.ui.avisos.clear();
        // localizar finds the source row holding that group id, and the grid is moved to it by
        // source row, so Delete acts on that record whatever order the view shows.
        janela.grid()->setCurrentSourceRow(janela.dataset().localizar(QStringLiteral("VESK_GRUPO_ID"), c.id));
        botao(janela, "btnExcluir")->click();
        EXPECT_EQ(t.ui.avisos, c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{});
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VESK_GRUPO WHERE VESK_GRUPO_ID = ?"), {c.id}).toInt(),
                  c.apagado ? 0 : 1);
    }
}

// Save on a new group with an empty name is refused with the null-field warning and nothing is
// stored; once the name is typed, the same Save inserts exactly one row.
TEST_F(GroupsWindowTest, NewGroupIsSavedWithTheFocusOnTheName)
{
    TfrmCadGrupoUsuarios janela(t.dm);
    janela.show();
    botao(janela, "btnNovo")->click();
    EXPECT_TRUE(focado(edit(janela, "edtNome")));
    botao(janela, "btnGravar")->click();
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("O campo em foco não pode ser nulo !")});
    edit(janela, "edtNome")->setText(QStringLiteral("Suporte"));
    botao(janela, "btnGravar")->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VESK_GRUPO WHERE VESK_GRUPO_NOME = 'Suporte'")).toInt(), 1);
}

// The login is typed with spaces around it and found without them, so it is trimmed before it is
// stored; the stored hash validates the typed password, and the change-password flag stays N
// because the box was left unticked.
TEST_F(UsersWindowTest, NewUserIsStoredWithAHashOfItsPassword)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Usuários"));
    novo(QStringLiteral(" carla "), QStringLiteral("s3nha"), QStringLiteral("s3nha"));
    ASSERT_TRUE(t.ui.avisos.isEmpty()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    const QString armazenada = senhaArmazenada(QStringLiteral("carla"));
    EXPECT_TRUE(isPasswordHash(armazenada));
    EXPECT_TRUE(ValidarLogin(QStringLiteral("carla"), QStringLiteral("s3nha"), kb()).valido);
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_USUARIO_ALT_SENHA FROM VESK_USUARIO WHERE VESK_USUARIO_LOGIN = 'carla'"))
                  .toString(),
              QStringLiteral("N"));
}

// Each refusal (no password, a login already taken in another letter case, a confirmation that
// differs) must leave the window editing and the table holding only the seeded user; Cancel
// returns to browsing before the next case.
TEST_F(UsersWindowTest, NewUserRefusalsKeepTheRowInEdit)
{
    // Seeded in mixed case so that the second case, typed in capitals, shows that the duplicate
    // check ignores case.
    usuario(grupoId, QStringLiteral("Joao"), SenhaArmazenada(QStringLiteral("x")));
    struct Caso {
        const char* login;
        const char* senha;
        const char* confirma;
        QString aviso;
    } casos[] = {
        {"maria", "", "", QStringLiteral("Informe a Senha.")},
        {"JOAO", "a", "a", QStringLiteral("Atenção já existe o usuário cadastro com este nome: [JOAO]. Verifique.")},
        {"maria", "a", "b", QStringLiteral("Senha não confere com a confirmação da Senha Verifique.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso.toStdString());
        t.ui.avisos.clear();
        novo(QString::fromUtf8(c.login), QString::fromUtf8(c.senha), QString::fromUtf8(c.confirma));
        EXPECT_EQ(t.ui.avisos, QStringList{c.aviso});
        EXPECT_TRUE(janela->editando());
        EXPECT_EQ(usuarios(), 1);
        botao(*janela, "btnCancelar")->click();
    }
}

TEST_F(UsersWindowTest, EditingNeverShowsThePasswordAndABlankFieldKeepsIt)
{
    usuario(grupoId, QStringLiteral("davi"), SenhaArmazenada(QStringLiteral("original")));
    // One window per dataset at a time, as the menu opens them: the first goes before the next.
    janela.reset();
    janela = std::make_unique<TfrmCadUsuarios>(t.dm);
    janela->show();
    // Taken before any edit; a save with the password field left blank must leave this exact
    // string, not a new hash.
    const QString antes = senhaArmazenada(QStringLiteral("davi"));

    janela->grid()->setCurrentSourceRow(0);
    botao(*janela, "btnAlterar")->click();
    EXPECT_TRUE(edit(*janela, "edtSenha")->text().isEmpty());
    EXPECT_FALSE(edit(*janela, "DBEdit2")->isEnabled()) << "a login never changes";
    EXPECT_TRUE(janela->findChild<QLabel*>(QStringLiteral("Label5"))->isHidden());
    EXPECT_TRUE(edit(*janela, "EdConfirmeSenha")->isHidden());
    // The grid never holds the password either.
    for (int c = 0; c < janela->model().columnCount(); ++c)
        EXPECT_NE(janela->model().fieldName(c), QStringLiteral("VESK_USUARIO_SENHA"));

    edit(*janela, "edtNome")->setText(QStringLiteral("Davi Souza"));
    botao(*janela, "btnGravar")->click();
    EXPECT_FALSE(janela->editando()) << (t.ui.avisos + t.ui.erros).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(senhaArmazenada(QStringLiteral("davi")), antes);
    EXPECT_TRUE(ValidarLogin(QStringLiteral("davi"), QStringLiteral("original"), kb()).valido);

    // Typing a new password and ticking chkAlterarSenha replaces the hash, so the old password
    // fails, and the ticked box comes back from ValidarLogin as alterarSenha.
    botao(*janela, "btnAlterar")->click();
    edit(*janela, "edtSenha")->setText(QStringLiteral("trocada"));
    janela->findChild<QCheckBox*>(QStringLiteral("chkAlterarSenha"))->setChecked(true);
    botao(*janela, "btnGravar")->click();
    EXPECT_FALSE(ValidarLogin(QStringLiteral("davi"), QStringLiteral("original"), kb()).valido);
    const ResultadoLogin r = ValidarLogin(QStringLiteral("davi"), QStringLiteral("trocada"), kb());
    EXPECT_TRUE(r.valido);
    EXPECT_TRUE(r.alterarSenha);
}

TEST_F(UsersWindowTest, GroupListShowsTheGroupsByName)
{
    grupo(QStringLiteral("Administradores"));
    // Rebuilt because the fixture's window was built before the second group existed; the combo
    // then holds both groups, each with its id as item data.
    janela = std::make_unique<TfrmCadUsuarios>(t.dm);
    janela->show();
    auto* grupos = janela->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
    EXPECT_EQ(grupos->count(), 2);
    EXPECT_GE(grupos->findText(QStringLiteral("Administradores")), 0);
    EXPECT_EQ(grupos->itemData(grupos->findText(QStringLiteral("Operadores"))).toInt(), grupoId);
}
