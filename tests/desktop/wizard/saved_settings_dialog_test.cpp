// The saved connection settings dialog: which sections it lists, what it shows for an
// entry, what it returns, and the step-2 command that loads the chosen project's section.
#include "common/config/config_file.h"
#include "desktop/wizard/paineis_conexao.h"
#include "desktop/wizard/tfrm_aux_get_ini_setting_sc_tg.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "tests/desktop/wizard/wizard_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

struct DialogoFixture : WizardFixture {
    DialogoFixture()
    {
        // The second argument is the project id: the dialog lists these projects as "012 -
        // Compras" and "003 - Estoque".
        kb.criarProjeto(QStringLiteral("Compras"), 12);
        kb.criarProjeto(QStringLiteral("Estoque"), 3);
        const ConfigFile cfg = t.config();
        // Writes one saved-connection section with a fixed server, user, password, port "5433" and
        // flag "True". Only the section name, kind and database change from call to call.
        auto secao = [&](const QString& nome, const QString& tipo, const QString& base) {
            cfg.SetIni(nome, tipo, QStringLiteral("srv"), base, QStringLiteral("usuario"), QStringLiteral("segredo"),
                       QString(), QStringLiteral("5433"), QStringLiteral("True"), QString());
        };
        secao(QStringLiteral("BaseOstraveltOrg12"), QStringLiteral("PostgreSQL"), QStringLiteral("compras"));
        // The lower-case name still leads to the "007 - Vendas" entry, so section names are
        // matched without regard to case.
        secao(QStringLiteral("baseostravelTORG7"), QStringLiteral("MySQL"), QStringLiteral("vendas"));
        // Section 99 does not appear in the list, and "BaseOstravelt" has no Org or Dest suffix
        // and is not listed either.
        secao(QStringLiteral("BaseOstraveltOrg99"), QStringLiteral("MySQL"), QStringLiteral("sumiu"));
        secao(QStringLiteral("BaseOstraveltDest3"), QStringLiteral("ODBC"), QStringLiteral("FonteEstoque"));
        secao(QStringLiteral("BaseOstravelt"), QStringLiteral("Firebird"), QStringLiteral("/kb.fdb"));
    }
};

}  // namespace

TEST(SavedSettingsDialog, ListsTheSectionsOfExistingProjectsSortedById)
{
    DialogoFixture w;
    TfrmAuxGetIniSettingScTg origem(w.t.dm, QStringLiteral("Org"));
    origem.show();
    auto* lista = origem.findChild<QListWidget*>(QStringLiteral("lstConexoes"));
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
        itens << lista->item(i)->text();
    // 007 comes before 012 even though section 12 was written first: the entries are sorted by id.
    EXPECT_EQ(itens, (QStringList{QStringLiteral("007 - Vendas"), QStringLiteral("012 - Compras")}));
    EXPECT_EQ(origem.windowTitle(), QStringLiteral("Carregar Configurações Conexão [Origem]"));

    TfrmAuxGetIniSettingScTg destino(w.t.dm, QStringLiteral("Dest"));
    destino.show();
    auto* listaDestino = destino.findChild<QListWidget*>(QStringLiteral("lstConexoes"));
    ASSERT_EQ(listaDestino->count(), 1);
    EXPECT_EQ(listaDestino->item(0)->text(), QStringLiteral("003 - Estoque"));
    EXPECT_EQ(destino.windowTitle(), QStringLiteral("Carregar Configurações Conexão [Destino]"));
    listaDestino->setCurrentRow(0);
    EXPECT_EQ(destino.findChild<QLineEdit*>(QStringLiteral("edtBanco"))->text(), QStringLiteral("FonteEstoque"));
    // The ODBC section stored "True", so the flag is shown checked.
    EXPECT_TRUE(destino.findChild<QCheckBox*>(QStringLiteral("chkAutenticate"))->isChecked());
    // Looking at an entry changes no kind of the wizard.
    EXPECT_TRUE(w.t.dm.contexto().snapshot().TipoBaseDestino.isEmpty());
}

TEST(SavedSettingsDialog, ClickingAnEntryShowsItsValuesAndSelectReturnsItsId)
{
    DialogoFixture w;
    TfrmAuxGetIniSettingScTg dialogo(w.t.dm, QStringLiteral("Org"));
    dialogo.show();
    auto* lista = dialogo.findChild<QListWidget*>(QStringLiteral("lstConexoes"));
    // Row 1 is "012 - Compras", because the sorted list is 007 then 012.
    lista->setCurrentRow(1);
    auto campo = [&](const char* nome) { return dialogo.findChild<QLineEdit*>(QLatin1String(nome)); };
    EXPECT_EQ(campo("edtDriver")->text(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(campo("edtBanco")->text(), QStringLiteral("compras"));
    EXPECT_EQ(campo("edtUser")->text(), QStringLiteral("usuario"));
    EXPECT_EQ(campo("edtPassword")->text(), QStringLiteral("segredo"));
    // The password field shows the stored value but echoes it masked.
    EXPECT_EQ(campo("edtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(campo("edtPorta")->text(), QStringLiteral("5433"));
    // A PostgreSQL section keeps no flag.
    EXPECT_FALSE(dialogo.findChild<QCheckBox*>(QStringLiteral("chkAutenticate"))->isChecked());
    dialogo.findChild<QPushButton*>(QStringLiteral("buttonSelecionar"))->click();
    EXPECT_TRUE(dialogo.selecionado());
    // The id returned is the project number of the chosen entry, 12.
    EXPECT_EQ(dialogo.conversaoId(), 12);
}

TEST(SavedSettingsDialog, SelectWithoutClickingReturnsZeroAndCancelReturnsNothing)
{
    DialogoFixture w;
    TfrmAuxGetIniSettingScTg semClique(w.t.dm, QStringLiteral("Org"));
    semClique.show();
    // Selecting without clicking an entry still counts as selected, but the id returned is 0.
    semClique.findChild<QPushButton*>(QStringLiteral("buttonSelecionar"))->click();
    EXPECT_TRUE(semClique.selecionado());
    EXPECT_EQ(semClique.conversaoId(), 0);

    TfrmAuxGetIniSettingScTg cancelado(w.t.dm, QStringLiteral("Org"));
    cancelado.show();
    cancelado.findChild<QListWidget*>(QStringLiteral("lstConexoes"))->setCurrentRow(0);
    // SpeedButton1 closes the dialog without a selection.
    cancelado.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_FALSE(cancelado.selecionado());
}

TEST(SavedSettingsDialog, StepTwoLoadsTheChosenProjectsSectionAndCancelChangesNoField)
{
    DialogoFixture w;
    TfrmFrameDataBaseOrigemDestino frame(w.t.dm);
    // SQLite is chosen and a path typed in first, so the test can check that cancelling leaves
    // both as they were.
    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("SQLite"));
    frame.findChild<QLineEdit*>(QStringLiteral("edtSQLiteFileOrg"))->setText(QStringLiteral("/meu.db"));

    // Opens the dialog from step 2's button and finds it as a child of the frame.
    auto abrir = [&]() -> TfrmAuxGetIniSettingScTg* {
        frame.findChild<QToolButton*>(QStringLiteral("btnCarregarConexoesOrg"))->click();
        TfrmAuxGetIniSettingScTg* d = frame.findChild<TfrmAuxGetIniSettingScTg*>();
        EXPECT_NE(d, nullptr);
        if (d)
            EXPECT_TRUE(d->isVisible());
        return d;
    };
    TfrmAuxGetIniSettingScTg* dialogo = abrir();
    ASSERT_NE(dialogo, nullptr);
    dialogo->findChild<QListWidget*>(QStringLiteral("lstConexoes"))->setCurrentRow(1);
    dialogo->findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    // Waits until the frame has no dialog child anymore. Without this, the second opening could
    // find the old dialog instead of the new one.
    WAIT_UNTIL(frame.findChild<TfrmAuxGetIniSettingScTg*>() == nullptr);
    EXPECT_EQ(frame.tipoSelecionado(TTypeConnection::tcOrigem), QStringLiteral("SQLite"));
    EXPECT_EQ(frame.findChild<QLineEdit*>(QStringLiteral("edtSQLiteFileOrg"))->text(), QStringLiteral("/meu.db"));

    dialogo = abrir();
    ASSERT_NE(dialogo, nullptr);
    dialogo->findChild<QListWidget*>(QStringLiteral("lstConexoes"))->setCurrentRow(1);
    dialogo->findChild<QPushButton*>(QStringLiteral("buttonSelecionar"))->click();
    WAIT_UNTIL(frame.findChild<TfrmAuxGetIniSettingScTg*>() == nullptr);
    EXPECT_EQ(frame.tipoSelecionado(TTypeConnection::tcOrigem), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(frame.parametros(TTypeConnection::tcOrigem)._ACaminhoNomeBase, QStringLiteral("compras"));
    // The section's port "5433" comes back in _ADialeto.
    EXPECT_EQ(frame.parametros(TTypeConnection::tcOrigem)._ADialeto, QStringLiteral("5433"));
}
