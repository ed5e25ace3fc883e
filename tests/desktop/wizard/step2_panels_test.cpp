// Step 2's panels: every kind of both sides read into the saved section and loaded back
// equal (the slots that hold ports, flags and the Access credentials included), loading a
// section clears what was there, and the enabling rules and pickers of the panels.
#include "common/config/config_file.h"
#include "desktop/wizard/paineis_conexao.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/odbc_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr int kProjeto = 7;

// The check uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in
// functions returning void. When the name is not found, the failure message names the missing
// object and the helper still returns nullptr. findChild searches all descendants, not just direct
// children.
template <typename T = QWidget>
T* achar(const QWidget& raiz, const QString& nome)
{
    T* w = raiz.findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
}

// Puts a value unlike the default into every control of the panel.
void preencherDiferente(TfrmFrameDataBaseOrigemDestino& frame, const PainelConexao& painel)
{
    // n counts the panel's fields so each line edit gets its own text; for example, the third
    // field gets "valor 3 ç". The non-ASCII ç checks that accents survive the save.
    int n = 0;
    for (const CampoPainel& campo : painel.campos) {
        ++n;
        QWidget* c = achar(frame, QLatin1String(campo.controle));
        // The control's type decides the value. A line edit limited to one character gets "|"
        // because the longer text would not fit. A combo box moves to its last item. A check box
        // is flipped from whatever it started as. Controls of any other type are left untouched.
        if (auto* e = qobject_cast<QLineEdit*>(c))
            e->setText(e->maxLength() == 1 ? QStringLiteral("|") : QStringLiteral("valor %1 ç").arg(n));
        else if (auto* l = qobject_cast<QComboBox*>(c))
            l->setCurrentIndex(l->count() - 1);
        else if (auto* s = qobject_cast<QSpinBox*>(c))
            s->setValue(4321);
        else if (auto* o = qobject_cast<QRadioButton*>(c))
            o->setChecked(true);
        else if (auto* b = qobject_cast<QCheckBox*>(c))
            b->setChecked(!b->isChecked());
    }
}

// Each of the nine members is compared on its own, so a mismatch reports exactly which slot
// differs instead of a single failure for the whole struct.
void esperarIguais(const ArgumentosConexao& a, const ArgumentosConexao& b)
{
    EXPECT_EQ(a._ATipoConexao, b._ATipoConexao);
    EXPECT_EQ(a._ANomeServ, b._ANomeServ);
    EXPECT_EQ(a._ACaminhoNomeBase, b._ACaminhoNomeBase);
    EXPECT_EQ(a._AUsuario, b._AUsuario);
    EXPECT_EQ(a._ASenha, b._ASenha);
    EXPECT_EQ(a._ACharSet, b._ACharSet);
    EXPECT_EQ(a._ADialeto, b._ADialeto);
    EXPECT_EQ(a._AWinAutentic, b._AWinAutentic);
    EXPECT_EQ(a._ADriverVersao, b._ADriverVersao);
}

// The constructor body runs after the fixture is built. It makes kProjeto the context's current
// conversion, so the context and the sections the tests write refer to the same project.
struct Passo2 {
    Passo2() { t.dm.contexto().alterar([](ContextoExecucao& c) { c.ConversaoAtualId = kProjeto; }); }
    DesktopFixture t;
};

}  // namespace

TEST(Step2Panels, EveryKindOfBothSidesIsSavedAndLoadedBackEqual)
{
    // One user and one system data source give the ODBC pickers items. With no items,
    // setCurrentIndex(count() - 1) in preencherDiferente would become setCurrentIndex(-1) and
    // leave nothing chosen.
    OdbcFixture odbc;
    odbc.adicionar(OdbcFixture::Escopo::Usuario, QStringLiteral("FonteUsuario"), QStringLiteral("SQLite3"));
    odbc.adicionar(OdbcFixture::Escopo::Sistema, QStringLiteral("FonteSistema"), QStringLiteral("SQLite3"));
    // Every panel returned by PaineisDoLado is tried on both sides. SCOPED_TRACE labels any
    // failure with the side and kind.
    for (TTypeConnection lado : {TTypeConnection::tcOrigem, TTypeConnection::tcDestino}) {
        for (const PainelConexao& painel : PaineisDoLado(lado)) {
            SCOPED_TRACE(std::string(lado == TTypeConnection::tcOrigem ? "source " : "target ") + painel.tipo);
            // A new Passo2 is created for each panel, so each round starts from a new fixture with
            // its own config.
            Passo2 p;
            TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
            frame.escolherTipo(lado, QLatin1String(painel.tipo));
            // ASSERT ends this round when the kind cannot be chosen, since filling would otherwise
            // go to whichever panel is showing.
            ASSERT_EQ(frame.tipoSelecionado(lado), QLatin1String(painel.tipo));
            preencherDiferente(frame, painel);
            // parametros reads the side's visible panel into the argument struct. Its kind slot
            // must carry the panel's kind name.
            const ArgumentosConexao lidos = frame.parametros(lado);
            EXPECT_EQ(lidos._ATipoConexao, QLatin1String(painel.tipo));
            // The section is named from the side and kProjeto, so the load below must use the same
            // project and side to find it.
            GravarSecaoConexao(p.t.config(), SecaoDoLado(lado, kProjeto), lidos);

            // A second frame loads from the saved section. This makes the comparison a round trip
            // through the config, not a re-read of the first frame's widgets.
            TfrmFrameDataBaseOrigemDestino outro(p.t.dm);
            outro.CarregaValoresOrigDestDataBase(kProjeto, lado);
            EXPECT_EQ(outro.tipoSelecionado(lado), QLatin1String(painel.tipo));
            esperarIguais(outro.parametros(lado), lidos);
            // Loading also records the kind in the context, in the origin or destination field
            // depending on the side.
            const ContextoExecucao c = p.t.dm.contexto().snapshot();
            EXPECT_EQ(lado == TTypeConnection::tcOrigem ? c.TipoBaseOrigem : c.TipoBaseDestino,
                      QLatin1String(painel.tipo));
            // The shown panel is the kind's.
            auto* paineis = achar<QStackedWidget>(
                outro, lado == TTypeConnection::tcOrigem ? QStringLiteral("pgPaineisOrigem") : QStringLiteral("pgPaineisDestino"));
            // The stacked widget's current page must be the one named by the panel entry, not just
            // any page holding the values.
            EXPECT_EQ(paineis->currentWidget()->objectName(), QLatin1String(painel.painel));
        }
    }
}

TEST(Step2Panels, SectionSlotsHoldPortsFlagsAndAccessCredentialsWhereTheProgramKeepsThem)
{
    Passo2 p;
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    // chave reads a raw key from the side's section. This lets the test check which slot each
    // value lands in, independent of how the frame reloads it.
    const ConfigFile cfg = p.t.config();
    auto chave = [&](TTypeConnection lado, const char* nome) {
        return cfg.valor(SecaoDoLado(lado, kProjeto), QLatin1String(nome));
    };

    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("MySQL"));
    // The MySQL port travels in the Dialeto slot: 3307 is stored as the text "3307".
    achar<QSpinBox>(frame, QStringLiteral("rxPortMySQLOr"))->setValue(3307);
    // The chosen version is stored in DriverVersao; a flag that was never set is stored as the
    // text "False".
    frame.escolherVersao(TTypeConnection::tcOrigem, QStringLiteral("4"));
    GravarSecaoConexao(cfg, SecaoDoLado(TTypeConnection::tcOrigem, kProjeto), frame.parametros(TTypeConnection::tcOrigem));
    EXPECT_EQ(chave(TTypeConnection::tcOrigem, "Dialeto"), QStringLiteral("3307"));
    EXPECT_EQ(chave(TTypeConnection::tcOrigem, "DriverVersao"), QStringLiteral("4"));
    EXPECT_EQ(chave(TTypeConnection::tcOrigem, "WindowsAuthentication"), QStringLiteral("False"));

    frame.escolherTipo(TTypeConnection::tcDestino, QStringLiteral("CSV"));
    // The path is stored trimmed: " /tmp/saida " becomes "/tmp/saida" in the Database key.
    achar<QLineEdit>(frame, QStringLiteral("edtDirectoryCSVDest"))->setText(QStringLiteral(" /tmp/saida "));
    achar<QCheckBox>(frame, QStringLiteral("chkExpCampoSQLArq"))->setChecked(true);
    GravarSecaoConexao(cfg, SecaoDoLado(TTypeConnection::tcDestino, kProjeto), frame.parametros(TTypeConnection::tcDestino));
    EXPECT_EQ(chave(TTypeConnection::tcDestino, "Database"), QStringLiteral("/tmp/saida"));
    // The CSV separator, left as it was, is saved in Dialeto as ";". The ticked chkExpCampoSQLArq
    // box is saved in WindowsAuthentication as "True".
    EXPECT_EQ(chave(TTypeConnection::tcDestino, "Dialeto"), QStringLiteral(";"));
    EXPECT_EQ(chave(TTypeConnection::tcDestino, "WindowsAuthentication"), QStringLiteral("True"));

    frame.escolherTipo(TTypeConnection::tcDestino, QStringLiteral("ODBC"));
    // On the ODBC target, unticking transaction support is saved in the CharSet slot as "False".
    achar<QCheckBox>(frame, QStringLiteral("chkSuporteTransactionDest"))->setChecked(false);
    GravarSecaoConexao(cfg, SecaoDoLado(TTypeConnection::tcDestino, kProjeto), frame.parametros(TTypeConnection::tcDestino));
    EXPECT_EQ(chave(TTypeConnection::tcDestino, "CharSet"), QStringLiteral("False"));
    EXPECT_EQ(chave(TTypeConnection::tcDestino, "WindowsAuthentication"), QStringLiteral("True"));

    // Access: a system database takes the server slot and its credentials replace the password.
    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("Access"));
    achar<QLineEdit>(frame, QStringLiteral("edtDataBaseAccess"))->setText(QStringLiteral("/b/base.mdb"));
    achar<QLineEdit>(frame, QStringLiteral("edtSystemDatabaseAccessOrg"))->setText(QStringLiteral("/b/sys.mdw"));
    achar<QLineEdit>(frame, QStringLiteral("EdiUserAccessSystemOr"))->setText(QStringLiteral("admin"));
    achar<QLineEdit>(frame, QStringLiteral("edtSenhaAccessSystemOr"))->setText(QStringLiteral("segredo"));
    const ArgumentosConexao a = frame.parametros(TTypeConnection::tcOrigem);
    EXPECT_EQ(a._ANomeServ, QStringLiteral("/b/sys.mdw"));
    EXPECT_EQ(a._AUsuario, QStringLiteral("admin"));
    EXPECT_EQ(a._ASenha, QStringLiteral("segredo"));
    EXPECT_TRUE(a._AWinAutentic);
    EXPECT_EQ(a._ADriverVersao, QStringLiteral("MDB"));
    GravarSecaoConexao(cfg, SecaoDoLado(TTypeConnection::tcOrigem, kProjeto), a);
    // The test only checks that the stored Password differs from the typed text; it does not check
    // how the value is transformed.
    EXPECT_NE(chave(TTypeConnection::tcOrigem, "Password"), QStringLiteral("segredo")) << "stored scrambled";
}

TEST(Step2Panels, LoadingASectionClearsTheFieldsAndSelectsOnlyAKnownKind)
{
    Passo2 p;
    const ConfigFile cfg = p.t.config();
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("PostgreSQL"));
    // These values are placed in another kind's fields before loading, so the load must be the
    // thing that clears them.
    achar<QLineEdit>(frame, QStringLiteral("edtServerPostgreOrig"))->setText(QStringLiteral("antigo"));
    achar<QSpinBox>(frame, QStringLiteral("rxPortMySQLOr"))->setValue(1234);

    cfg.SetIni(SecaoOrigem(kProjeto), QStringLiteral("SyBase90"), QStringLiteral("srv"), QStringLiteral("base"),
               QStringLiteral("u"), QStringLiteral("s"), QString(), QString(), QStringLiteral("False"), QString());
    frame.CarregaValoresOrigDestDataBase(kProjeto, TTypeConnection::tcOrigem);
    // SyBase90 is selected, its server field takes "srv", and its blank-password box is unticked.
    EXPECT_EQ(frame.tipoSelecionado(TTypeConnection::tcOrigem), QStringLiteral("SyBase90"));
    EXPECT_EQ(achar<QLineEdit>(frame, QStringLiteral("edServSybase9Or"))->text(), QStringLiteral("srv"));
    EXPECT_FALSE(achar<QCheckBox>(frame, QStringLiteral("chkSenhaBrancSyBase9Or"))->isChecked());
    // The PostgreSQL field is emptied. The MySQL port returns to 3306 rather than keeping 1234, so
    // clearing restores defaults, not zeros.
    EXPECT_TRUE(achar<QLineEdit>(frame, QStringLiteral("edtServerPostgreOrig"))->text().isEmpty());
    EXPECT_EQ(achar<QSpinBox>(frame, QStringLiteral("rxPortMySQLOr"))->value(), 3306);

    // DBase is stored like any other kind. The type combo is left with no selection, but the
    // context still records the raw name "DBase".
    cfg.SetIni(SecaoOrigem(kProjeto), QStringLiteral("DBase"), QStringLiteral("srv"), QStringLiteral("base"), {}, {}, {},
               {}, QStringLiteral("False"), {});
    frame.CarregaValoresOrigDestDataBase(kProjeto, TTypeConnection::tcOrigem);
    EXPECT_EQ(achar<QComboBox>(frame, QStringLiteral("cbbTipoBase"))->currentIndex(), -1);
    // The Sybase fields from the previous load are cleared, and the blank-password box goes back
    // to ticked.
    EXPECT_TRUE(achar<QLineEdit>(frame, QStringLiteral("edServSybase9Or"))->text().isEmpty());
    EXPECT_TRUE(achar<QCheckBox>(frame, QStringLiteral("chkSenhaBrancSyBase9Or"))->isChecked());
    EXPECT_EQ(p.t.dm.contexto().snapshot().TipoBaseOrigem, QStringLiteral("DBase"));

    // No section at all: nothing chosen, the kind forgotten.
    frame.CarregaValoresOrigDestDataBase(99, TTypeConnection::tcAll);
    EXPECT_EQ(achar<QComboBox>(frame, QStringLiteral("cbbFonteBasesDest"))->currentIndex(), -1);
    EXPECT_TRUE(p.t.dm.contexto().snapshot().TipoBaseOrigem.isEmpty());
    EXPECT_TRUE(p.t.dm.contexto().snapshot().TipoBaseDestino.isEmpty());
}

TEST(Step2Panels, CredentialBoxesAndOptionsEnableTheirFields)
{
    Passo2 p;
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    struct Caso {
        const char* caixa;
        const char* campo;
    };
    // Ticked at start: the user field is disabled; unticking enables it.
    for (const Caso& c : {Caso{"chkODBCSenhaBranco", "edtUsuarioODBC"}, Caso{"chkODBCSenhaBrancoDest", "edtSenhaODBCDest"},
                          Caso{"chkSenhaBrancSyBase9Or", "EdUserSyBase9Or"}, Caso{"chkParadoxSenhaBranco", "edtSenhaParadoxOrg"}}) {
        SCOPED_TRACE(c.caixa);
        auto* caixa = achar<QCheckBox>(frame, QLatin1String(c.caixa));
        auto* campo = achar(frame, QLatin1String(c.campo));
        EXPECT_TRUE(caixa->isChecked());
        EXPECT_FALSE(campo->isEnabled());
        caixa->setChecked(false);
        EXPECT_TRUE(campo->isEnabled());
    }

    // SQL Server target: both options decide; source: only choosing SQL authentication does.
    achar<QRadioButton>(frame, QStringLiteral("WindowsAutentic"))->click();
    EXPECT_FALSE(achar(frame, QStringLiteral("edtSQLServDestUser"))->isEnabled());
    achar<QRadioButton>(frame, QStringLiteral("SQLAutentic"))->click();
    EXPECT_TRUE(achar(frame, QStringLiteral("edtSQLServDestUser"))->isEnabled());
    achar<QRadioButton>(frame, QStringLiteral("WindowsAutenticOr"))->click();
    EXPECT_TRUE(achar(frame, QStringLiteral("edtSQLServOrtUser"))->isEnabled());

    // Access: a database password and a system database exclude each other.
    auto* senha = achar<QLineEdit>(frame, QStringLiteral("edtSenhaAccessOrg"));
    auto* sistema = achar<QLineEdit>(frame, QStringLiteral("edtSystemDatabaseAccessOrg"));
    auto* usuarioSistema = achar<QLineEdit>(frame, QStringLiteral("EdiUserAccessSystemOr"));
    // Any text in the database password disables the system database field. Clearing the password
    // re-enables it.
    senha->setText(QStringLiteral("x"));
    EXPECT_FALSE(sistema->isEnabled());
    senha->clear();
    EXPECT_TRUE(sistema->isEnabled());
    // A system database path disables the password field and keeps the system user editable.
    sistema->setText(QStringLiteral("/s.mdw"));
    usuarioSistema->setText(QStringLiteral("admin"));
    EXPECT_FALSE(senha->isEnabled());
    EXPECT_TRUE(usuarioSistema->isEnabled());
    // Clearing the system database re-enables the password field and also empties and disables the
    // system user field.
    sistema->clear();
    EXPECT_TRUE(senha->isEnabled());
    EXPECT_TRUE(usuarioSistema->text().isEmpty());
    EXPECT_FALSE(usuarioSistema->isEnabled());
}

TEST(Step2Panels, VersionListShowsOnlyForKindsWithVersions)
{
    Passo2 p;
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    // The frame is shown and exposed first, because isVisible stays false for widgets whose window
    // has never been shown.
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* versoes = achar<QComboBox>(frame, QStringLiteral("CbVersaoOrig"));
    struct Caso {
        const char* tipo;
        QStringList versoes;
    };
    const Caso casos[] = {{"SQLServer", {"2008", "2012", "2014"}}, {"Excel", {"XLS", "XLSX"}},
                          {"Access", {"MDB", "ACCDB"}},             {"MySQL", {"4", "5"}},
                          {"Interbase", {}},                         {"PostgreSQL", {}},
                          {"Paradox", {"3.x", "4.x", "5.x"}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        frame.escolherTipo(TTypeConnection::tcOrigem, QLatin1String(c.tipo));
        // The version list is visible only when the kind has versions, holds exactly those
        // versions in order, and selects the first one, or -1 when the list is empty.
        EXPECT_EQ(versoes->isVisible(), !c.versoes.isEmpty());
        QStringList itens;
        for (int i = 0; i < versoes->count(); ++i)
            itens << versoes->itemText(i);
        EXPECT_EQ(itens, c.versoes);
        EXPECT_EQ(versoes->currentIndex(), c.versoes.isEmpty() ? -1 : 0);
    }
    // Access ACCDB hides the system-database controls.
    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("Access"));
    // ACCDB hides the system database field and MDB shows it again, so switching versions toggles
    // visibility both ways.
    frame.escolherVersao(TTypeConnection::tcOrigem, QStringLiteral("ACCDB"));
    EXPECT_FALSE(achar(frame, QStringLiteral("edtSystemDatabaseAccessOrg"))->isVisible());
    frame.escolherVersao(TTypeConnection::tcOrigem, QStringLiteral("MDB"));
    EXPECT_TRUE(achar(frame, QStringLiteral("edtSystemDatabaseAccessOrg"))->isVisible());
}

TEST(Step2Panels, FilePickersTakeTheChosenFileAndACancelKeepsWhatWasTyped)
{
    Passo2 p;
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    auto* base = achar<QLineEdit>(frame, QStringLiteral("edtDataBase"));
    base->setText(QStringLiteral("digitado.fdb"));
    // Cancelled: the typed path stays.
    achar<QToolButton>(frame, QStringLiteral("btnSelBase"))->click();
    EXPECT_EQ(base->text(), QStringLiteral("digitado.fdb"));
    p.t.ui.arquivo = QStringLiteral("/dados/a.fdb");
    achar<QToolButton>(frame, QStringLiteral("btnSelBase"))->click();
    EXPECT_EQ(base->text(), QStringLiteral("/dados/a.fdb"));
    p.t.ui.arquivo.clear();
    base->clear();
    // Cancelling on an empty field keeps it empty. value(0) returns an empty string if no dialog
    // was recorded, so the title check fails instead of going out of range.
    achar<QToolButton>(frame, QStringLiteral("btnSelBase"))->click();
    EXPECT_TRUE(base->text().isEmpty());
    EXPECT_EQ(p.t.ui.dialogosArquivo.value(0), QStringLiteral("Selecione a Base de Dados"));
    EXPECT_TRUE(p.t.ui.dialogosNovoArquivo.isEmpty()) << "a source's file must exist";

    // The SQLite pickers: the target's takes a new name, the source's only an existing file;
    // a cancel keeps the typed path on both.
    for (const TTypeConnection lado : {TTypeConnection::tcOrigem, TTypeConnection::tcDestino}) {
        const bool origem = lado == TTypeConnection::tcOrigem;
        SCOPED_TRACE(origem ? "source" : "target");
        frame.escolherTipo(lado, QStringLiteral("SQLite"));
        auto* arquivo = achar<QLineEdit>(frame, origem ? QStringLiteral("edtSQLiteFileOrg") : QStringLiteral("edtSQLiteFileDest"));
        auto* seletor = achar<QToolButton>(frame, origem ? QStringLiteral("btnCaminhoSQLiteOrg") : QStringLiteral("btnCaminhoSQLiteDest"));
        arquivo->setText(QStringLiteral("/dados/digitado.sqlite"));
        // The record of new-file dialogs is cleared on each side, so the count below covers only
        // this side's click.
        p.t.ui.dialogosNovoArquivo.clear();
        seletor->click();
        EXPECT_EQ(arquivo->text(), QStringLiteral("/dados/digitado.sqlite"));
        // Only the target opens a new-file dialog: one for the target, none for the source. Both
        // sides take the chosen file once ui.arquivo is set.
        EXPECT_EQ(p.t.ui.dialogosNovoArquivo.size(), origem ? 0 : 1);
        p.t.ui.arquivo = QStringLiteral("/dados/nova.sqlite");
        seletor->click();
        EXPECT_EQ(arquivo->text(), QStringLiteral("/dados/nova.sqlite"));
        p.t.ui.arquivo.clear();
    }

    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("Access"));
    auto* access = achar<QLineEdit>(frame, QStringLiteral("edtDataBaseAccess"));
    access->setText(QStringLiteral("mantido.mdb"));
    // Cancelling the Access picker keeps "mantido.mdb". Each picker records its own title, and a
    // cancelled system database pick leaves that field empty.
    achar<QToolButton>(frame, QStringLiteral("btnSelAccess"))->click();
    EXPECT_EQ(access->text(), QStringLiteral("mantido.mdb"));
    EXPECT_EQ(p.t.ui.dialogosArquivo.last(), QStringLiteral("Selecione o Banco de Dados Access"));
    achar<QToolButton>(frame, QStringLiteral("btnOpenSystemDataBaseOrg"))->click();
    EXPECT_EQ(p.t.ui.dialogosArquivo.last(), QStringLiteral("Selecione o System Database Access"));
    EXPECT_TRUE(achar<QLineEdit>(frame, QStringLiteral("edtSystemDatabaseAccessOrg"))->text().isEmpty());
}
