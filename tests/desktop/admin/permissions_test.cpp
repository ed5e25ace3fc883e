// Group permissions: the editor over the real main menu, the save that updates rows
// instead of adding them, and what a signed-in user of a restricted group can open.
#include "common/users/login_usuario.h"
#include "desktop/admin/kb_gate.h"
#include "desktop/admin/permissoes_menu.h"
#include "desktop/admin/tfrm_login.h"
#include "desktop/admin/tfrm_permissao.h"
#include "desktop/app/main_window.h"
#include "tests/desktop/admin/admin_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Each test builds the real main window and reaches its menu bar by name. Submenus are enabled and
// disabled through their menuAction(), so itemSubmenu returns that action instead of the QMenu.
class PermissionsTest : public AdminTest {
protected:
    QMenuBar* menu() { return principal.findChild<QMenuBar*>(QStringLiteral("MainMenuPrincipal")); }
    QAction* item(const char* nome) { return principal.itemMenu(QLatin1String(nome)); }
    QAction* itemSubmenu(const char* nome) { return principal.findChild<QMenu*>(QLatin1String(nome))->menuAction(); }

    TfrmPrincipalOstravelt principal{t.dm};
};

}  // namespace

// Mode 0 lists captions and mode 1 lists object names, as two lists in the same order. Captions
// are indented three spaces per level: "Ajuda" has none, "   Segurança" has 3 and its children 6.
// Each item is followed by its children before its next sibling, and separators are left out.
TEST_F(PermissionsTest, MenuIsListedDepthFirstWithCaptionsAndNames)
{
    const QStringList legendas = ListarItensMenu(menu(), 0);
    const QStringList nomes = ListarItensMenu(menu(), 1);
    ASSERT_EQ(legendas.size(), nomes.size());
    const std::pair<const char*, const char*> esperados[] = {
        {"Arquivo", "mnuArquivo"},          {"   Sair", "Sair1"},
        {"Ferramentas", "mnuFerramentas"},  {"   Gerenciador de Threads", "GerenciadordeThreads1"},
        {"   Opções", "Opes1"},             {"Ajuda", "mnuAjuda"},
        {"   Segurança", "Segurana1"},      {"      Grupo Usuários", "GrupoUsurios1"},
        {"      Permissões", "Permisses1"}, {"      Usuários", "Usurios1"},
        {"   Versões", "Verses1"},
    };
    for (const auto& [legenda, nome] : esperados) {
        SCOPED_TRACE(nome);
        const int i = nomes.indexOf(QLatin1String(nome));
        ASSERT_GE(i, 0);
        EXPECT_EQ(legendas.at(i), QString::fromUtf8(legenda));
    }
    EXPECT_LT(nomes.indexOf(QStringLiteral("Sair1")), nomes.indexOf(QStringLiteral("mnuFerramentas")));
    EXPECT_LT(nomes.indexOf(QStringLiteral("Usurios1")), nomes.indexOf(QStringLiteral("QuemSomos1")));
    EXPECT_FALSE(legendas.contains(QStringLiteral("-")));
}

// The editor lists nothing until a group is chosen, and saving without a group warns. One row is
// stored per menu item plus six step rows, and a second save updates those rows instead of adding
// more.
TEST_F(PermissionsTest, EditorSavesAGroupsChoicesAndSavingAgainUpdatesThem)
{
    const int g = grupo(QStringLiteral("Restrito"));
    TfrmPermissao janela(t.dm, menu());
    janela.show();
    auto* grupos = janela.findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
    auto* lista = janela.findChild<QListWidget*>(QStringLiteral("chkListBMenu"));
    EXPECT_EQ(lista->count(), 0) << "empty until a group is chosen";

    janela.findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Atenção selecione um grupo antes de gravar as permissões")});

    // The click handler is called directly after the group is chosen, because the list is filled
    // there. Row positions in the list follow StringListName.
    grupos->setCurrentIndex(grupos->findData(g));
    janela.DBLookupComboBox1Click();
    ASSERT_EQ(lista->count(), janela.StringListCaption.size());
    lista->item(janela.StringListName.indexOf(QStringLiteral("Opes1")))->setCheckState(Qt::Checked);
    janela.findChild<QCheckBox*>(QStringLiteral("Etapa1de6"))->setChecked(true);
    janela.findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Permissões Gravadas com Sucesso.")});
    const int linhas = valor(QStringLiteral("SELECT COUNT(*) FROM VESK_PERMISSAO WHERE VESK_GRUPO_ID = ?"), {g}).toInt();
    EXPECT_EQ(linhas, janela.StringListName.size() + 6);
    // The description stored for a menu row is its indented caption from the menu listing.
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_PERMISSAO_DESC FROM VESK_PERMISSAO WHERE VESK_GRUPO_ID = ? AND "
                                   "VESK_PERMISSAO_NAME = 'Opes1'"),
                    {g})
                  .toString(),
              QStringLiteral("   Opções"));

    // Shown again: the stored choices come back; a second save changes rows, adds none.
    janela.show();
    grupos->setCurrentIndex(grupos->findData(g));
    janela.DBLookupComboBox1Click();
    EXPECT_EQ(lista->item(janela.StringListName.indexOf(QStringLiteral("Opes1")))->checkState(), Qt::Checked);
    EXPECT_EQ(lista->item(janela.StringListName.indexOf(QStringLiteral("Sair1")))->checkState(), Qt::Unchecked);
    EXPECT_TRUE(janela.findChild<QCheckBox*>(QStringLiteral("Etapa1de6"))->isChecked());
    EXPECT_FALSE(janela.findChild<QCheckBox*>(QStringLiteral("Etapa2de6"))->isChecked());
    // After allowing everything, the second save keeps the row count. No type 1 row is left with
    // action 'N'.
    janela.PermitirTodos1Click();
    janela.findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VESK_PERMISSAO WHERE VESK_GRUPO_ID = ?"), {g}).toInt(), linhas);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VESK_PERMISSAO WHERE VESK_GRUPO_ID = ? AND "
                                   "VESK_PERMISSAO_TIPO = 1 AND VESK_PERMISSAO_ACTION = 'N'"),
                    {g})
                  .toInt(),
              0);
    janela.RetirarTodas1Click();
    for (int i = 0; i < lista->count(); ++i)
        EXPECT_EQ(lista->item(i)->checkState(), Qt::Unchecked);
}

// Signing in through a login window tied to the menu applies the group's rows. An item with a
// false row is disabled just like an item with no row at all, while top-level menus keep their
// state.
TEST_F(PermissionsTest, RestrictedUserGetsExactlyTheGrantedItemsBelowTheTopLevel)
{
    const int g = grupo(QStringLiteral("Restrito"));
    usuario(g, QStringLiteral("rita"), SenhaArmazenada(QStringLiteral("r")));
    conceder(g, {{tipo_permissao::kMenu, QStringLiteral("Sair1"), QString(), true},
                 {tipo_permissao::kMenu, QStringLiteral("Opes1"), QString(), false},
                 {tipo_permissao::kMenu, QStringLiteral("Segurana1"), QString(), true},
                 {tipo_permissao::kMenu, QStringLiteral("Usurios1"), QString(), true},
                 {tipo_permissao::kMenu, QStringLiteral("GerenciadordeThreads1"), QString(), true},
                 {tipo_permissao::kEtapa, QStringLiteral("Etapa1de6"), QString(), true},
                 {tipo_permissao::kEtapa, QStringLiteral("Etapa2de6"), QString(), true}});

    TfrmLogin login(t.dm, menu());
    login.show();
    login.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("rita"));
    login.findChild<QLineEdit*>(QStringLiteral("edtSenha"))->setText(QStringLiteral("r"));
    login.findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    ASSERT_EQ(t.dm.contexto().snapshot().UsuarioLogado, QStringLiteral("rita"));

    struct Caso {
        QAction* acao;
        bool habilitado;
    } casos[] = {
        {item("Sair1"), true},
        {item("Opes1"), false},
        {item("MostrarConfiguraes1"), false},
        {item("Aparncia1"), false},
        {itemSubmenu("Segurana1"), true},
        {item("Usurios1"), true},
        {item("GrupoUsurios1"), false},
        {item("Permisses1"), false},
        {item("Verses1"), false},
        {item("QuemSomos1"), false},
        {item("GerenciadordeThreads1"), true},
        {itemSubmenu("mnuArquivo"), true},          // top-level items never change
        {itemSubmenu("mnuFerramentas"), true},
        {itemSubmenu("mnuAjuda"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(NomeItemMenu(c.acao).toStdString());
        EXPECT_EQ(c.acao->isEnabled(), c.habilitado);
    }

    // Steps are restricted only while user control is "S". Under it rita reaches steps 1 and 2,
    // the two granted. With "N", every step opens.
    t.dm.contexto().alterar([](ContextoExecucao& c) { c.ControleUsuarioAtivo = QStringLiteral("S"); });
    for (int etapa = 1; etapa <= 6; ++etapa) {
        SCOPED_TRACE(etapa);
        EXPECT_EQ(UsuarioPodeAcessarEtapa(t.dm, etapa), etapa <= 2);
    }
    t.dm.contexto().alterar([](ContextoExecucao& c) { c.ControleUsuarioAtivo = QStringLiteral("N"); });
    EXPECT_TRUE(UsuarioPodeAcessarEtapa(t.dm, 6)) << "without user control every step is open";

    // Re-enables every item that the sign-in disabled.
    RestaurarItensMenu(menu());
    EXPECT_TRUE(item("Opes1")->isEnabled());
    EXPECT_TRUE(item("Verses1")->isEnabled());
    EXPECT_TRUE(item("GerenciadordeThreads1")->isEnabled());
}

// A group with no stored rows disables every item below the top level, including the Segurança
// submenu. Under user control, step 1 is refused both to nina and when nobody is signed in.
TEST_F(PermissionsTest, GroupNeverSavedSeesEveryItemBelowTheTopLevelDisabled)
{
    const int g = grupo(QStringLiteral("Novo"));
    usuario(g, QStringLiteral("nina"), SenhaArmazenada(QStringLiteral("n")));
    AplicarPermissoesMenu(QStringLiteral("nina"), menu(), kb());
    for (const char* nome : {"Sair1", "Opes1", "Usurios1", "Verses1", "CriarAplicaoMaximizada1"}) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(item(nome)->isEnabled());
    }
    EXPECT_FALSE(itemSubmenu("Segurana1")->isEnabled());
    EXPECT_TRUE(itemSubmenu("mnuAjuda")->isEnabled());
    t.dm.contexto().alterar([](ContextoExecucao& c) {
        c.ControleUsuarioAtivo = QStringLiteral("S");
        c.UsuarioLogado = QStringLiteral("nina");
    });
    EXPECT_FALSE(UsuarioPodeAcessarEtapa(t.dm, 1));
    t.dm.contexto().alterar([](ContextoExecucao& c) { c.UsuarioLogado.clear(); });
    EXPECT_FALSE(UsuarioPodeAcessarEtapa(t.dm, 1)) << "nobody signed in";
}
