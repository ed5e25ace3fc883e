// The main menu's administration items on a real main window: each opens its window, and
// when the knowledge base is not connected the step-1 connection runs first.
#include "common/config/config_file.h"
#include "desktop/admin/admin_menus.h"
#include "desktop/admin/tfrm_cad_grupo_usuarios.h"
#include "desktop/admin/tfrm_cad_usuarios.h"
#include "desktop/admin/tfrm_mostra_atualizacoes.h"
#include "desktop/admin/tfrm_opcoes.h"
#include "desktop/admin/tfrm_permissao.h"
#include "desktop/app/main_window.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/knowledge_base.h"

#include <QAction>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Before each test the knowledge-base connection settings are written into the data module,
// pointing at a fresh copy of the base in the temporary folder.
class AdminMenusTest : public ::testing::Test {
protected:
    AdminMenusTest()
    {
        // The connection the main window fills step 1 with; not shown, it connects nothing itself.
        t.dm.SetIni(secoes_cfg::kBaseOstravelt, QStringLiteral("Firebird"), QString(),
                    copyOfKnowledgeBase(pasta.path()), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
                    QStringLiteral("ISO8859_1"), QStringLiteral("3"), QString(), QString());
    }

    DesktopFixture t;
    // Holds the base's copy for as long as the fixture lives.
    QTemporaryDir pasta;
};

}  // namespace

// For each menu item step 1 is first disconnected, so the trigger itself must connect it; then the
// item's window must exist, be visible, and be closed before the next item.
TEST_F(AdminMenusTest, EachItemConnectsWhenNeededAndOpensItsWindow)
{
    TfrmPrincipalOstravelt janela(t.dm);
    MenusAdministracao& menus = janela.administracao();
    TfrmFrameSourceDatabase& etapa1 = *janela.frmSelBaseConversor;
    const struct {
        const char* item;
        std::function<QWidget*()> aberta;
    } casos[] = {
        {"Opes1", [&]() -> QWidget* { return menus.opcoes(); }},
        {"GrupoUsurios1", [&]() -> QWidget* { return menus.grupos(); }},
        {"Permisses1", [&]() -> QWidget* { return menus.permissoes(); }},
        {"Usurios1", [&]() -> QWidget* { return menus.usuarios(); }},
        {"Verses1", [&]() -> QWidget* { return &etapa1.historicoVersoes(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        if (etapa1.conectada())
            etapa1.btnConectarClick();   // disconnects
        ASSERT_FALSE(etapa1.conectada());
        QAction* acao = janela.itemMenu(QLatin1String(c.item));
        ASSERT_TRUE(acao->isEnabled());
        acao->trigger();
        // The trigger must have connected step 1; the UI hooks' errors are printed if it did not.
        EXPECT_TRUE(etapa1.conectada()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
        QWidget* aberta = c.aberta();
        ASSERT_NE(aberta, nullptr);
        EXPECT_TRUE(aberta->isVisible());
        // Closed so the next item opens its window afresh.
        aberta->close();
    }
    // None of the five items may have raised an error or a warning.
    EXPECT_TRUE(t.ui.erros.isEmpty());
    EXPECT_TRUE(t.ui.avisos.isEmpty());
}
