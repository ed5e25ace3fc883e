// The login and password-change windows on a real knowledge base: right, wrong and blank
// entries, the attempts that end the program, the old scrambled password accepted once
// and rehashed, and the forced password change.
#include "common/config/scrambler.h"
#include "common/users/login_usuario.h"
#include "common/users/password_hash.h"
#include "desktop/admin/tfrm_aut_senha_login.h"
#include "desktop/admin/kb_gate.h"
#include "desktop/admin/tfrm_login.h"
#include "tests/desktop/admin/admin_fixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each test starts with a group "Operadores", a user "ana" whose stored password is built from
// "segredo" by SenhaArmazenada, and a login window that is already shown and whose accepted and
// end-of-program signals are counted from construction on.
class LoginWindowTest : public AdminTest {
protected:
    LoginWindowTest()
    {
        grupoId = grupo(QStringLiteral("Operadores"));
        usuario(grupoId, QStringLiteral("ana"), SenhaArmazenada(QStringLiteral("segredo")));
        login.show();
    }

    // Fills both fields from scratch and clicks the confirm button, so each call runs the same
    // path as a user typing and clicking, and no text is left over from an earlier attempt.
    void entrar(const QString& usuario, const QString& senha)
    {
        edit(login, "edtLogin")->setText(usuario);
        edit(login, "edtSenha")->setText(senha);
        botao(login, "btnGravar")->click();
    }
    // Looks a control up by its object name. It returns nullptr when no child has that name, so
    // renaming a control in the window breaks every test that reaches it through these helpers.
    static QLineEdit* edit(QWidget& w, const char* nome) { return w.findChild<QLineEdit*>(QLatin1String(nome)); }
    static QPushButton* botao(QWidget& w, const char* nome) { return w.findChild<QPushButton*>(QLatin1String(nome)); }
    // Reads the signed-in login from a snapshot of the data module's shared context; an empty
    // string means nobody is signed in.
    QString logado() { return t.dm.contexto().snapshot().UsuarioLogado; }

    // Kept so that tests can add more users to the same group.
    int grupoId = 0;
    // The spies below take the window's address, so this member must stay declared before them:
    // members are built in declaration order.
    TfrmLogin login{t.dm, nullptr};
    QSignalSpy aceito{&login, &QDialog::accepted};
    QSignalSpy encerrar{&login, &TfrmLogin::encerramentoSolicitado};
};

}  // namespace

// The login is trimmed before it is looked up and before it is stored. "  ana " signs in as "ana",
// hides the window and raises no warning.
TEST_F(LoginWindowTest, RightLoginSignsInWithTheTrimmedLogin)
{
    entrar(QStringLiteral("  ana "), QStringLiteral("segredo"));
    EXPECT_EQ(aceito.count(), 1);
    EXPECT_EQ(logado(), QStringLiteral("ana"));
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(t.ui.avisos.isEmpty());
}

// Text made only of spaces counts as blank in both fields, and the login is checked before the
// password. The second case leaves both fields empty and still warns only about the user.
TEST_F(LoginWindowTest, BlankFieldsAreRefusedWithoutCountingAnAttempt)
{
    struct Caso {
        const char* usuario;
        const char* senha;
        const char* aviso;
        const char* foco;
    } casos[] = {{"", "segredo", "Informe o Usuário.", "edtLogin"},
                 {"  ", "", "Informe o Usuário.", "edtLogin"},
                 {"ana", " ", "Informe a Senha.", "edtSenha"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        // Cleared on each round, so each case expects exactly its own single warning.
        t.ui.avisos.clear();
        entrar(QString::fromUtf8(c.usuario), QString::fromUtf8(c.senha));
        EXPECT_EQ(t.ui.avisos, QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(focado(edit(login, c.foco)));
    }
    // None of the three refusals counted as an attempt.
    EXPECT_EQ(login.iTentativa, 0);
    EXPECT_EQ(aceito.count(), 0);
}

// Each wrong entry adds one to iTentativa and shows the same warning without ending the program.
// It takes a fourth wrong entry to emit encerramentoSolicitado, and the window is never accepted.
TEST_F(LoginWindowTest, ThreeWrongAttemptsAreAllowedAndTheFourthEndsTheProgram)
{
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        entrar(QStringLiteral("ana"), QStringLiteral("errada"));
        EXPECT_EQ(login.iTentativa, tentativa);
        EXPECT_EQ(encerrar.count(), 0);
        EXPECT_TRUE(logado().isEmpty());
    }
    EXPECT_EQ(t.ui.avisos.size(), 3);
    EXPECT_EQ(t.ui.avisos.first(), QStringLiteral("Usuário ou Senha inválidos."));
    entrar(QStringLiteral("ana"), QStringLiteral("errada"));
    EXPECT_EQ(encerrar.count(), 1);
    EXPECT_EQ(aceito.count(), 0);
}

// A failed attempt clears a login already present in the context. Here "antigo" is cleared by an
// attempt with a login that does not exist.
TEST_F(LoginWindowTest, AFailedAttemptForgetsAnEarlierSignedInUser)
{
    t.dm.contexto().alterar([](ContextoExecucao& c) { c.UsuarioLogado = QStringLiteral("antigo"); });
    entrar(QStringLiteral("ninguem"), QStringLiteral("segredo"));
    EXPECT_TRUE(logado().isEmpty());
}

// Neither Escape nor close() gets past the login: the window stays visible and no end is
// requested. Only the Fechar button emits encerramentoSolicitado, and it does so without
// accepting.
TEST_F(LoginWindowTest, FecharEndsTheProgramAndEscapeDoesNotSkipTheLogin)
{
    QTest::keyClick(&login, Qt::Key_Escape);
    EXPECT_TRUE(login.isVisible());
    login.close();
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(encerrar.count(), 0);
    botao(login, "btnFechar")->click();
    EXPECT_EQ(encerrar.count(), 1);
    EXPECT_EQ(aceito.count(), 0);
}

// Return in the password field does nothing while the field is empty, not even warn. Once a
// password is typed, the same key signs in just as the confirm button does.
TEST_F(LoginWindowTest, EnterInThePasswordSignsInOnceAPasswordIsTyped)
{
    edit(login, "edtLogin")->setText(QStringLiteral("ana"));
    edit(login, "edtSenha")->setFocus();
    QTest::keyClick(edit(login, "edtSenha"), Qt::Key_Return);
    EXPECT_TRUE(t.ui.avisos.isEmpty()) << "Enter with no password does nothing";
    QTest::keyClicks(edit(login, "edtSenha"), QStringLiteral("segredo"));
    QTest::keyClick(edit(login, "edtSenha"), Qt::Key_Return);
    EXPECT_EQ(aceito.count(), 1);
}

// "velho" is stored with CodificarTexto's output instead of SenhaArmazenada's. A right login
// accepts it once, and afterwards the stored value is a password hash that verifies against the
// same plain text.
TEST_F(LoginWindowTest, OldScrambledPasswordSignsInOnceAndIsReplacedByItsHash)
{
    usuario(grupoId, QStringLiteral("velho"), CodificarTexto(QStringLiteral("antiga")));
    entrar(QStringLiteral("velho"), QStringLiteral("antiga"));
    EXPECT_EQ(aceito.count(), 1);
    const QString armazenada = senhaArmazenada(QStringLiteral("velho"));
    EXPECT_TRUE(isPasswordHash(armazenada));
    EXPECT_TRUE(verifyPassword(armazenada, QStringLiteral("antiga")));
}

// The fourth argument "S" marks bia for a change. The right password then opens the change window
// instead of accepting: the current password is filled in and masked, and focus is on the new
// password.
TEST_F(LoginWindowTest, UserMarkedForChangeChangesThePasswordAndSignsInAgain)
{
    usuario(grupoId, QStringLiteral("bia"), SenhaArmazenada(QStringLiteral("provisoria")), QStringLiteral("S"));
    entrar(QStringLiteral("bia"), QStringLiteral("provisoria"));
    EXPECT_EQ(aceito.count(), 0);
    TfrmAutSenhaLogin* troca = login.janelaAlterarSenha();
    ASSERT_NE(troca, nullptr);
    EXPECT_TRUE(troca->isVisible());
    EXPECT_EQ(troca->sUserLogin, QStringLiteral("bia"));
    EXPECT_EQ(edit(*troca, "edtSenhaAtual")->text(), QStringLiteral("provisoria"));
    EXPECT_EQ(edit(*troca, "edtSenhaAtual")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(focado(edit(*troca, "EdtNovaSenha")));

    edit(*troca, "EdtNovaSenha")->setText(QStringLiteral("definitiva"));
    edit(*troca, "EdtConfirmaNovaSenha")->setText(QStringLiteral("definitiva"));
    botao(*troca, "btnGravar")->click();
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Senha Alterada Com Sucesso.")});
    // Polled with qWaitFor, letting events run until the change window no longer exists. Through
    // all of this the login window stays up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return login.janelaAlterarSenha() == nullptr; }));
    EXPECT_TRUE(login.isVisible());

    // After the change the temporary password is refused and the new one accepted. The flag column
    // now holds "N", so no second change window opens.
    entrar(QStringLiteral("bia"), QStringLiteral("provisoria"));
    EXPECT_EQ(aceito.count(), 0);
    entrar(QStringLiteral("bia"), QStringLiteral("definitiva"));
    EXPECT_EQ(aceito.count(), 1);
    EXPECT_EQ(login.janelaAlterarSenha(), nullptr) << "no second change is asked";
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_USUARIO_ALT_SENHA FROM VESK_USUARIO WHERE VESK_USUARIO_LOGIN = 'bia'"))
                  .toString(),
              QStringLiteral("N"));
}

// Runs on its own fixture with a connected knowledge base. The checks go in this order: current
// password, new password (spaces count as blank), confirmation, then a mismatch between the two,
// which puts focus back on the new password.
TEST(PasswordChangeWindow, RefusalsInOrderAndNothingStored)
{
    DesktopFixture t;
    t.conectarBaseConhecimento();
    struct Caso {
        const char* atual;
        const char* nova;
        const char* confirma;
        const char* aviso;
        const char* foco;
    } casos[] = {
        {"", "a", "a", "Informe a Senha Atual.", "edtSenhaAtual"},
        {"x", " ", "a", "Informe a Nova Senha.", "EdtNovaSenha"},
        {"x", "a", "", "Informe a Confirmação da Senha.", "EdtConfirmaNovaSenha"},
        {"x", "a", "b", "Senha não confere com a confirmação.", "EdtNovaSenha"},
    };
    TfrmAutSenhaLogin troca(t.dm, QString(), QStringLiteral("ninguem"));
    troca.show();
    // Every field is set again in each case, so only the rule under test can fail.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        t.ui.avisos.clear();
        troca.findChild<QLineEdit*>(QStringLiteral("edtSenhaAtual"))->setText(QString::fromUtf8(c.atual));
        troca.findChild<QLineEdit*>(QStringLiteral("EdtNovaSenha"))->setText(QString::fromUtf8(c.nova));
        troca.findChild<QLineEdit*>(QStringLiteral("EdtConfirmaNovaSenha"))->setText(QString::fromUtf8(c.confirma));
        troca.findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
        EXPECT_EQ(t.ui.avisos, QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(focado(troca.findChild<QLineEdit*>(QLatin1String(c.foco))));
    }
    // A login that is not there: nothing stored, so no success and the window stays.
    troca.findChild<QLineEdit*>(QStringLiteral("edtSenhaAtual"))->setText(QStringLiteral("x"));
    troca.findChild<QLineEdit*>(QStringLiteral("EdtNovaSenha"))->setText(QStringLiteral("nova"));
    troca.findChild<QLineEdit*>(QStringLiteral("EdtConfirmaNovaSenha"))->setText(QStringLiteral("nova"));
    troca.findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    EXPECT_TRUE(t.ui.informacoes.isEmpty());
    // With valid entries for the login "ninguem", which does not exist, saving reports one error
    // and no success.
    EXPECT_EQ(t.ui.erros.size(), 1);
    EXPECT_TRUE(troca.isVisible());
}

// First a normal user under user control shows the restrictions. Then the knowledge base's own
// connection account is tried.
TEST_F(LoginWindowTest, BuiltInAdministratorSignsInWithTheKnowledgeBaseAccountAndHoldsEveryRight)
{
    // User control on; ana's group is granted nothing, so she reaches no menu item and no step.
    t.dm.contexto().alterar([](ContextoExecucao& c) { c.ControleUsuarioAtivo = QStringLiteral("S"); });
    QMenuBar menu;
    QMenu* ajuda = menu.addMenu(QStringLiteral("Ajuda"));
    ajuda->setObjectName(QStringLiteral("mnuAjuda"));
    QAction* permissoes = ajuda->addAction(QStringLiteral("Permissões"));
    permissoes->setObjectName(QStringLiteral("Permisses1"));
    {
        TfrmLogin restrito(t.dm, &menu);
        restrito.show();
        edit(restrito, "edtLogin")->setText(QStringLiteral("ana"));
        edit(restrito, "edtSenha")->setText(QStringLiteral("segredo"));
        botao(restrito, "btnGravar")->click();
    }
    ASSERT_EQ(logado(), QStringLiteral("ana"));
    EXPECT_FALSE(permissoes->isEnabled());
    EXPECT_FALSE(UsuarioPodeAcessarEtapa(t.dm, 2));

    // The knowledge base's own account (its connection's user and password) holds every right.
    const ConnectionSettings base = kb().settings();
    struct Caso {
        QString usuario;
        QString senha;
        bool entra;
    };
    // Only the right user with the right password signs in. The third case pads the lowercased
    // user with spaces and still gets in, because the login is trimmed.
    const Caso casos[] = {{base.user.toLower(), QStringLiteral("errada"), false},
                          {QStringLiteral("outro"), base.password, false},
                          {QStringLiteral(" ") + base.user.toLower() + QStringLiteral(" "), base.password, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario.toStdString());
        TfrmLogin administrador(t.dm, &menu);
        QSignalSpy aceitou(&administrador, &QDialog::accepted);
        administrador.show();
        t.ui.avisos.clear();
        edit(administrador, "edtLogin")->setText(c.usuario);
        edit(administrador, "edtSenha")->setText(c.senha);
        botao(administrador, "btnGravar")->click();
        EXPECT_EQ(aceitou.count(), c.entra ? 1 : 0);
        EXPECT_EQ(t.ui.avisos.isEmpty(), c.entra);
        // AdministradorLogado is true only after the successful attempt. The failed attempts leave
        // it false.
        EXPECT_EQ(t.dm.contexto().snapshot().AdministradorLogado, c.entra);
    }
    // The administrator is stored under the lowercased connection user. Its sign-in re-enables
    // Permisses1, which ana's sign-in had disabled, and opens all six steps.
    EXPECT_EQ(logado(), base.user.toLower());
    EXPECT_TRUE(permissoes->isEnabled());
    for (int etapa = 1; etapa <= 6; ++etapa)
        EXPECT_TRUE(UsuarioPodeAcessarEtapa(t.dm, etapa)) << etapa;
}
