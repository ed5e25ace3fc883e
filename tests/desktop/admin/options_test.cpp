// The options dialog over a real knowledge base: every setting read into its control and
// written back, pages saved when left, required fields refused, and the switches' rules.
#include "common/config/settings_store.h"
#include "common/users/login_usuario.h"
#include "desktop/admin/permissoes_menu.h"
#include "desktop/admin/tfrm_opcoes.h"
#include "tests/desktop/admin/admin_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using T = TTypeBaseTarget;

// Each test gets a fresh options dialog on the fixture's data module, already shown.
class OptionsTest : public AdminTest {
protected:
    OptionsTest() { janela.show(); }

    // Reads the value stored in the settings table through GetConfiguracao, not what the dialog's
    // control shows. This is what lets the tests tell saved values from values that were only
    // typed.
    QString configuracao(const char* nome) { return GetConfiguracao(QLatin1String(nome), kb(), t.ui); }
    // A missing control is reported by name through EXPECT_NE. The nullptr is still returned, and
    // the callers dereference it.
    template <typename W>
    W* controle(const char* nome)
    {
        W* w = janela.findChild<W*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Switching pages through its button saves the page being left, or refuses to leave it.
    void pagina(const char* botao) { controle<QAbstractButton>(botao)->click(); }
    // The object name of the page that pgOpcoes shows at the moment.
    QString paginaVisivel() { return controle<QStackedWidget>("pgOpcoes")->currentWidget()->objectName(); }
    void ok() { controle<QAbstractButton>("btnGravar")->click(); }
    // The group is granted every security item (and, with faltando, all but that one).
    void concederSeguranca(int grupoId, const QString& faltando = QString())
    {
        QList<LinhaPermissao> linhas;
        // Each row carries the item's name as both its name and its description.
        for (const QString& nome : ItensMenuSeguranca())
            linhas << LinhaPermissao{tipo_permissao::kMenu, nome, nome, nome != faltando};
        conceder(grupoId, linhas);
    }

    TfrmOpcoes janela{t.dm};
};

// Maps every page type to its page button. The round-trip test visits pages in this order, so Ok
// is pressed while the ODBC page is showing. Names such as "btnFibebird" must match the dialog
// exactly.
const std::pair<T, const char*> kBotoes[] = {
    {T::tbFirebird, "btnFibebird"}, {T::tbInterbase, "btnInterbase"}, {T::tbSQLServer, "btnSQLServer"},
    {T::tbMySQL, "btnMySQL"},       {T::tbPostgreSQL, "btnPostgreSQL"}, {T::tbOracle, "btnOracle"},
    {T::tbAccess, "btnAccess"},     {T::tbGeral, "btnGeral"},         {T::tbSQLite, "btnSQLite"},
    {T::tbCSV, "btnCSV"},           {T::tbODBC, "btnODBC"}};

}  // namespace

// The dialog lists 55 settings, and each setting's control must exist. The dialog opens on the
// Firebird page with its button checked.
TEST_F(OptionsTest, EverySettingOfThePartHasItsControlOnItsPage)
{
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Opções"));
    EXPECT_EQ(TfrmOpcoes::configuracoes().size(), 55);
    for (const TfrmOpcoes::ConfiguracaoTela& c : TfrmOpcoes::configuracoes()) {
        SCOPED_TRACE(c.nome);
        EXPECT_NE(janela.findChild<QWidget*>(QLatin1String(c.controle)), nullptr);
    }
    EXPECT_EQ(paginaVisivel(), QStringLiteral("pnOpcoesFb"));
    EXPECT_TRUE(controle<QAbstractButton>("btnFibebird")->isChecked());
}

// Line edits get " valor NAME " with spaces around it. Check boxes are flipped from their
// defaults. The radio and combo settings of the Geral page are changed by hand.
TEST_F(OptionsTest, DefaultsAreLoadedAndEveryPageRoundTripsThroughTheSettingsTable)
{
    // Visit every page, write a value of its own into each control, then Ok on the last.
    for (const auto& [tipo, botao] : kBotoes) {
        SCOPED_TRACE(botao);
        pagina(botao);
        for (const TfrmOpcoes::ConfiguracaoTela& c : TfrmOpcoes::configuracoes()) {
            if (c.pagina != tipo)
                continue;
            QWidget* w = janela.findChild<QWidget*>(QLatin1String(c.controle));
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                EXPECT_EQ(e->text(), PadraoConfiguracao(QLatin1String(c.nome))) << c.nome;
                e->setText(QStringLiteral(" valor %1 ").arg(QLatin1String(c.nome)));
            } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
                // A check box starts ticked exactly when the setting's default is "S".
                EXPECT_EQ(k->isChecked(), PadraoConfiguracao(QLatin1String(c.nome)) == QLatin1String("S")) << c.nome;
                k->setChecked(!k->isChecked());
            }
        }
        if (tipo == T::tbGeral) {
            EXPECT_TRUE(controle<QRadioButton>("rbValidacoesLinha")->isChecked());
            controle<QRadioButton>("rbValidacoesColuna")->setChecked(true);
            EXPECT_EQ(controle<QComboBox>("cbCharCase")->currentText(), QStringLiteral("Normal"));
            controle<QComboBox>("cbCharCase")->setCurrentIndex(2);
            // Left off so that Ok is not refused for lack of a user who reaches the security
            // windows.
            controle<QCheckBox>("chkControlLogin")->setChecked(false);   // needs a user; kept off here
        }
        // Leaves the Oracle owner box ticked, whatever the loop did to it, so Ok also has to pass
        // the owner field's required check. The loop filled that field.
        if (tipo == T::tbOracle)
            controle<QCheckBox>("chkOwnerOracle")->setChecked(true);
    }
    ok();
    EXPECT_FALSE(janela.isVisible());

    // Stored text is trimmed: " valor X " comes back as "valor X". A check box whose default is
    // "S" is stored as "N", and the other way round. ATIVA_CONTROLE_USUARIO is skipped because it
    // was forced off above.
    for (const TfrmOpcoes::ConfiguracaoTela& c : TfrmOpcoes::configuracoes()) {
        SCOPED_TRACE(c.nome);
        const QString nome = QLatin1String(c.nome);
        QWidget* w = janela.findChild<QWidget*>(QLatin1String(c.controle));
        if (qobject_cast<QLineEdit*>(w))
            EXPECT_EQ(configuracao(c.nome), QStringLiteral("valor ") + nome) << "trimmed";
        else if (qobject_cast<QCheckBox*>(w) && nome != QLatin1String("ATIVA_CONTROLE_USUARIO"))
            EXPECT_EQ(configuracao(c.nome), PadraoConfiguracao(nome) == QLatin1String("S") ? QStringLiteral("N")
                                                                                             : QStringLiteral("S"));
    }
    // The column radio button is stored as "1", and combo index 2 is stored as "UpperCase".
    EXPECT_EQ(configuracao("DEFAULT_REGIST_VALID"), QStringLiteral("1"));
    EXPECT_EQ(configuracao("CONVERT_STRING_LOWER_UPPER"), QStringLiteral("UpperCase"));
    EXPECT_EQ(configuracao("ATIVA_CONTROLE_USUARIO"), QStringLiteral("N"));

    // Shown again: it starts on Firebird with the stored values.
    janela.show();
    EXPECT_EQ(paginaVisivel(), QStringLiteral("pnOpcoesFb"));
    EXPECT_EQ(controle<QLineEdit>("edtDateFb")->text(), QStringLiteral("valor FORMATDATE_FIREBIRD"));
    pagina("btnGeral");
    EXPECT_TRUE(controle<QRadioButton>("rbValidacoesColuna")->isChecked());
    EXPECT_EQ(controle<QComboBox>("cbCharCase")->currentText(), QStringLiteral("UpperCase"));
}

// An empty required field blocks leaving the page: the warning names the focused field, the
// Firebird page and its button stay, and focus goes to the empty field. The date typed on the same
// page is not saved either.
TEST_F(OptionsTest, EmptyRequiredFieldKeepsThePageAndSavesNothingOfEither)
{
    controle<QLineEdit>("edtTimeFb")->clear();
    controle<QLineEdit>("edtDateFb")->setText(QStringLiteral("dd.mm.yyyy"));
    pagina("btnInterbase");
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Campo em Foco não pode ser Nulo.")});
    EXPECT_EQ(paginaVisivel(), QStringLiteral("pnOpcoesFb"));
    EXPECT_TRUE(controle<QAbstractButton>("btnFibebird")->isChecked());
    EXPECT_TRUE(focado(controle<QLineEdit>("edtTimeFb")));
    EXPECT_EQ(configuracao("FORMATDATE_FIREBIRD"), QStringLiteral("mm/dd/yyyy"));
    // Ok refuses in the same way. Fechar then discards the change, so the stored date keeps its
    // default.
    ok();
    EXPECT_TRUE(janela.isVisible()) << "Ok refuses too";
    controle<QAbstractButton>("btnFechar")->click();
    EXPECT_EQ(configuracao("FORMATDATE_FIREBIRD"), QStringLiteral("mm/dd/yyyy"));
}

// When several required fields on a page are blank, focus lands on the one checked first, and only
// one warning is shown. On PostgreSQL, for example, edtTimeStampPostgreSQL comes before
// edtDatePostgreSQL and EdtCamMapArqCSVPost.
TEST_F(OptionsTest, RequiredFieldsAreCheckedInThePagesOwnOrder)
{
    struct Caso {
        const char* botao;
        std::initializer_list<const char*> vazios;
        const char* foco;
    } casos[] = {
        {"btnPostgreSQL", {"edtDatePostgreSQL", "EdtCamMapArqCSVPost", "edtTimeStampPostgreSQL"}, "edtTimeStampPostgreSQL"},
        {"btnPostgreSQL", {"EdtCamFisArqCSVPost", "edtDeliminBlkInsSQLServPost"}, "edtDeliminBlkInsSQLServPost"},
        {"btnOracle", {"edtDateOracle", "edtToTimeStampOracle"}, "edtToTimeStampOracle"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.foco);
        pagina(c.botao);
        for (const char* vazio : c.vazios)
            controle<QLineEdit>(vazio)->clear();
        t.ui.avisos.clear();
        pagina("btnGeral");
        EXPECT_EQ(t.ui.avisos.size(), 1);
        EXPECT_TRUE(focado(controle<QLineEdit>(c.foco)));
        // Close and show reload the stored values, so each case starts with only its own fields
        // blank.
        janela.close();
        janela.show();
    }
}

// While the box is unticked the owner group is disabled, and an empty owner is accepted and stored
// as empty. Ticking it enables the group and makes the same empty field block leaving the page.
TEST_F(OptionsTest, OracleOwnerIsRequiredOnlyWhileTheOwnerIsWrittenOnTables)
{
    pagina("btnOracle");
    EXPECT_FALSE(controle<QCheckBox>("chkOwnerOracle")->isChecked());
    EXPECT_FALSE(controle<QGroupBox>("grpOwnerOracle")->isEnabled());
    controle<QLineEdit>("edtOwnerOracle")->clear();
    pagina("btnAccess");
    EXPECT_TRUE(t.ui.avisos.isEmpty());
    EXPECT_EQ(configuracao("SCHEMA_CREATE_TABLE_ORACLE"), QString());

    pagina("btnOracle");
    controle<QCheckBox>("chkOwnerOracle")->click();
    EXPECT_TRUE(controle<QGroupBox>("grpOwnerOracle")->isEnabled());
    pagina("btnAccess");
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Campo em Foco não pode ser Nulo.")});
    EXPECT_TRUE(focado(controle<QLineEdit>("edtOwnerOracle")));
}

// With no user, ticking the box warns and unticks it again. With a user whose group holds every
// security item, ticking is silent and Ok stores "S".
TEST_F(OptionsTest, UserControlNeedsAUserAndLoadingAStoredYesAsksNothing)
{
    pagina("btnGeral");
    controle<QCheckBox>("chkControlLogin")->click();
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral(
                               "Para Ativar o Controle de Acesso precisa-se ter pelo menos um usuário cadastro.")});
    EXPECT_FALSE(controle<QCheckBox>("chkControlLogin")->isChecked());

    const int g = grupo(QStringLiteral("G"));
    usuario(g, QStringLiteral("u"), SenhaArmazenada(QStringLiteral("p")));
    concederSeguranca(g);
    t.ui.avisos.clear();
    controle<QCheckBox>("chkControlLogin")->click();
    EXPECT_TRUE(t.ui.avisos.isEmpty());
    EXPECT_TRUE(controle<QCheckBox>("chkControlLogin")->isChecked());
    ok();
    EXPECT_EQ(configuracao("ATIVA_CONTROLE_USUARIO"), QStringLiteral("S"));

    // Deleting every user and reopening still loads the stored "S" ticked, with no warning. The
    // user check runs only when the box is clicked, not when values are loaded.
    exec(QStringLiteral("DELETE FROM VESK_USUARIO"));
    janela.show();
    pagina("btnGeral");
    EXPECT_TRUE(controle<QCheckBox>("chkControlLogin")->isChecked());
    EXPECT_TRUE(t.ui.avisos.isEmpty());
}

// Each click adds one reminder, whether it turns the switch on or off. Loading a stored "S" adds
// none, so the count stays at 2.
TEST_F(OptionsTest, ChangingTheServiceSwitchSaysThatTheServiceMustBeRestarted)
{
    pagina("btnGeral");
    controle<QCheckBox>("chkAtivarServiceOstravelt")->click();
    EXPECT_EQ(t.ui.informacoes,
              QStringList{QStringLiteral("Parâmetro Ativado. Lembre-se de reinciar o Ostravelt e o OstraveltService.")});
    controle<QCheckBox>("chkAtivarServiceOstravelt")->click();
    EXPECT_EQ(t.ui.informacoes.size(), 2);
    EXPECT_TRUE(t.ui.informacoes.last().contains(QStringLiteral("OstraveltService")));
    // Loading a stored "S" says nothing.
    exec(QStringLiteral("UPDATE VESK_CONFIGURACAO SET VESK_CONFIGURACAO_VALOR = 'S' "
                        "WHERE VESK_CONFIGURACAO_NOME = 'ATIVAR_SERVICE'"));
    janela.close();
    janela.show();
    pagina("btnGeral");
    EXPECT_TRUE(controle<QCheckBox>("chkAtivarServiceOstravelt")->isChecked());
    EXPECT_EQ(t.ui.informacoes.size(), 2);
}

// The owner field is enabled only while the default-owner box is unticked. Ticking the box again
// clears whatever was typed.
TEST_F(OptionsTest, SybaseOwnerFieldFollowsItsDefaultOwnerBox)
{
    pagina("btnGeral");
    EXPECT_TRUE(controle<QCheckBox>("chkDefOwnerSyBase")->isChecked());
    EXPECT_FALSE(controle<QLineEdit>("edtOwnerSyBase")->isEnabled());
    controle<QCheckBox>("chkDefOwnerSyBase")->click();
    EXPECT_TRUE(controle<QLineEdit>("edtOwnerSyBase")->isEnabled());
    controle<QLineEdit>("edtOwnerSyBase")->setText(QStringLiteral("dba"));
    controle<QCheckBox>("chkDefOwnerSyBase")->click();
    EXPECT_FALSE(controle<QLineEdit>("edtOwnerSyBase")->isEnabled());
    EXPECT_TRUE(controle<QLineEdit>("edtOwnerSyBase")->text().isEmpty());
}

// t.ui.arquivo plays the chosen folder. A trailing "/" is added, and only the field tied to this
// button changes. An empty choice counts as a cancel and leaves the field as it was.
TEST_F(OptionsTest, FolderPickerFillsItsOwnField)
{
    t.ui.arquivo = QStringLiteral("/dados/bulk");
    controle<QAbstractButton>("btnSelFolderMapTabExt")->click();
    EXPECT_EQ(controle<QLineEdit>("edtCamMapExtTab")->text(), QStringLiteral("/dados/bulk/"));
    EXPECT_NE(controle<QLineEdit>("edtCamFisExtTab")->text(), QStringLiteral("/dados/bulk/"));
    t.ui.arquivo.clear();
    controle<QAbstractButton>("btnSelFolderMapTabExt")->click();
    EXPECT_EQ(controle<QLineEdit>("edtCamMapExtTab")->text(), QStringLiteral("/dados/bulk/")) << "cancelled";
}

TEST_F(OptionsTest, StoredCaseMatchingNoItemIsKeptByOk)
{
    // Storing only updates a row: it is made with its default first.
    GetConfiguracao(QStringLiteral("CONVERT_STRING_LOWER_UPPER"), QStringLiteral("Normal"), kb(), t.ui);
    // A stored value that matches no combo item leaves the combo at index -1. Ok then keeps the
    // stored value instead of overwriting it.
    ASSERT_TRUE(SetConfiguracao(QStringLiteral("CONVERT_STRING_LOWER_UPPER"), QStringLiteral("Estranho"), kb(), t.ui));
    janela.close();
    janela.show();
    pagina("btnGeral");
    EXPECT_EQ(controle<QComboBox>("cbCharCase")->currentIndex(), -1);
    ok();
    EXPECT_EQ(configuracao("CONVERT_STRING_LOWER_UPPER"), QStringLiteral("Estranho"));
}

// Ticking is allowed because users exist. Ok still refuses unless some user's group reaches every
// security item: ana's group has none, bia's lacks Permisses1, and "Vazio" has all of them but no
// user.
TEST_F(OptionsTest, UserControlIsRefusedWhileNoUserCanReachTheSecurityWindows)
{
    // Users exist, but their groups would lock everybody out of the security windows.
    const int semNada = grupo(QStringLiteral("Sem permissões"));
    usuario(semNada, QStringLiteral("ana"), SenhaArmazenada(QStringLiteral("p")));
    const int quase = grupo(QStringLiteral("Quase"));
    usuario(quase, QStringLiteral("bia"), SenhaArmazenada(QStringLiteral("p")));
    concederSeguranca(quase, QStringLiteral("Permisses1"));
    // A group with every right but no user in it reaches nothing either.
    concederSeguranca(grupo(QStringLiteral("Vazio")));

    pagina("btnGeral");
    controle<QCheckBox>("chkControlLogin")->click();
    ASSERT_TRUE(controle<QCheckBox>("chkControlLogin")->isChecked());
    t.ui.avisos.clear();
    ok();
    ASSERT_EQ(t.ui.avisos.size(), 1);
    EXPECT_TRUE(t.ui.avisos.first().startsWith(QStringLiteral("Atenção o Controle de Usuário e Senha não pode ser ativado")));
    // The refusal keeps the dialog on the Geral page and stores nothing, so the setting stays "N".
    EXPECT_TRUE(janela.isVisible()) << "the window stays open with the box ticked";
    EXPECT_EQ(paginaVisivel(), QStringLiteral("pnOpcoesGeral"));
    EXPECT_EQ(configuracao("ATIVA_CONTROLE_USUARIO"), QStringLiteral("N"));

    // Once a user's group reaches them all, the same Ok switches it on.
    concederSeguranca(quase);
    t.ui.avisos.clear();
    ok();
    EXPECT_TRUE(t.ui.avisos.isEmpty());
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(configuracao("ATIVA_CONTROLE_USUARIO"), QStringLiteral("S"));
}
