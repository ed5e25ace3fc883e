// Step 1: creating a knowledge base from the panel (the local proposal and a given path),
// and the login that the connection asks for while user control is on, before the project
// tree is loaded; real Firebird files throughout.
#include "common/config/config_file.h"
#include "common/config/program_paths.h"
#include "common/config/settings_store.h"
#include "common/kb/kb_upgrade.h"
#include "common/users/password_hash.h"
#include "desktop/admin/tfrm_login.h"
#include "tests/desktop/wizard/step1_fixture.h"
#include "tests/support/knowledge_base.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Reads the MostraConfig entry from the section named by secoes_cfg::kConfig in the data module's
// configuration; the creation test expects it to be "N" once a created base has been connected.
QString mostraConfig(TDMOstravelt& dm)
{
    return dm.config().valor(secoes_cfg::kConfig, QStringLiteral("MostraConfig"));
}

}  // namespace

// Starts from the untouched panel. Pressing Criar fills host, path, user and password itself,
// creates the file in PastaDados() and connects. The test then checks that the new base needs no
// upgrade and that a second Criar on the same file is refused.
TEST_F(Step1Test, CriarWithABlankDatabaseCreatesTheLocalBaseAndConnectsInOneClick)
{
    // Counts baseCriada over the whole test. It must still be 1 after the reconnect and after the
    // refused second creation.
    QSignalSpy criada(&frame, &TfrmFrameSourceDatabase::baseCriada);
    botao("btnCriar")->click();

    // The proposal is Ostravelt.GDB in the program's data folder, written with native separators
    // so it compares equal to what the panel shows on each platform.
    const QString esperado = QDir::toNativeSeparators(QDir(PastaDados()).filePath(QStringLiteral("Ostravelt.GDB")));
    EXPECT_EQ(campo("edtDataBase")->text(), esperado);
    EXPECT_TRUE(campo("edtHost")->text().isEmpty()) << "the embedded engine opens a local base";
    EXPECT_EQ(campo("edtUsuario")->text(), QStringLiteral("SYSDBA"));
    // The creation fills in its own password, which differs from the masterkey that preencher()
    // types.
    EXPECT_EQ(campo("edtSenha")->text(), QStringLiteral("quillbarn"));
    // The recorded errors are printed on failure, so a refused creation shows the frame's own
    // message.
    ASSERT_TRUE(QFileInfo::exists(esperado)) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(conectada()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();

    // The new base is at the current schema from its creation: connected at once, with no
    // list of upgrade steps to close, and the panel says so.
    EXPECT_FALSE(frame.historicoVersoes().isVisible());
    // Zero rows means no step was applied or failed while connecting.
    EXPECT_EQ(frame.historicoVersoes().quantidadeLinhas(), 0);
    // A single baseConectada emission: creating connects and loads the tree once.
    EXPECT_EQ(conectadaSpy.count(), 1);
    EXPECT_EQ(botao("btnConectar")->text(), QStringLiteral("&Desconectar"));
    EXPECT_TRUE(estado().startsWith(QStringLiteral("Base de Conhecimento conectada")));
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Base de Conhecimento Criada com Sucesso.")});
    // Exactly one alert is raised over creation and connection together.
    EXPECT_EQ(t.ui.alertas.size(), 1);
    // Every wait window opened during creation was closed again.
    EXPECT_EQ(t.ui.aguardesAbertos, 0);
    {
        QSqlQuery q(t.dm.SQLConectionBaseOstravelt().database());
        // Only successful rows (VESK_ERRO = 'N') are counted. Their number equals the step list
        // and the highest id is the last step's number, so a fresh base records every step as
        // done.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), MAX(VESK_VERSAO_ID) FROM VESK_VERSAO WHERE VESK_ERRO = 'N'")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), PassosVersao().size()) << "it holds every step";
        EXPECT_EQ(q.value(1).toInt(), PassosVersao().constLast().numero);
    }
    // Connecting it again lists nothing either.
    botao("btnConectar")->click();
    // Connecting again toggles the same button off and then on; this second connect must not open
    // the history either.
    ASSERT_FALSE(conectada());
    botao("btnConectar")->click();
    ASSERT_TRUE(conectada());
    EXPECT_FALSE(frame.historicoVersoes().isVisible());
    // The reconnect emits baseConectada a second time, while baseCriada stays at one.
    EXPECT_EQ(conectadaSpy.count(), 2);
    EXPECT_EQ(criada.count(), 1);
    EXPECT_EQ(mostraConfig(t.dm), QStringLiteral("N"));
    // The BaseOstravelt section is split on CRLF. Its third line (index 2) holds the saved
    // database path, here the proposal.
    EXPECT_EQ(t.dm.GetIni(QStringLiteral("BaseOstravelt")).split(QStringLiteral("\r\n")).value(2), esperado);

    // A second creation over the same file is refused by the creation itself; the folder
    // made the first time is reused and nothing is connected.
    botao("btnConectar")->click();
    // Disconnects first, so that a refused creation can be told apart from a connection still left
    // open.
    ASSERT_FALSE(conectada());
    // Clears errors and warnings so the count below sees only the second creation's message.
    t.ui.erros.clear();
    t.ui.avisos.clear();
    botao("btnCriar")->click();
    EXPECT_FALSE(conectada());
    // Exactly one message, whether the refusal is reported as an error or as a warning.
    EXPECT_EQ(t.ui.erros.size() + t.ui.avisos.size(), 1);
    EXPECT_EQ(criada.count(), 1);
}

// Only UTF8 is asked about, and only when it is the creation's character set: the proposal of a
// blank database field creates in ISO8859_1 whatever the list shows. No creates nothing and
// leaves the panel as it was.
TEST_F(Step1Test, CriarAsksBeforeAUtf8BaseOnlyAndNoLeavesThePanelAsItWas)
{
    // In the blank-field case the text shown in this list is ignored: the proposal creates in
    // ISO8859_1.
    QComboBox* charSet = frame.findChild<QComboBox*>(QStringLiteral("cbbCharSet"));
    const QString proposta = QDir::toNativeSeparators(QDir(PastaDados()).filePath(QStringLiteral("Ostravelt.GDB")));
    // Each case holds the file (blank means the proposal), the character set chosen, the answer
    // given to any question, whether a question is expected, and whether the file should be made
    // and connected.
    const struct {
        const char* caso;
        QString arquivo;   // blank: the proposal
        QString charSet;
        bool resposta;
        bool pergunta;
        bool criada;
    } casos[] = {
        {"UTF8, answered No", pasta.filePath(QStringLiteral("recusada.fdb")), QStringLiteral("UTF8"), false, true, false},
        {"ISO8859_1", pasta.filePath(QStringLiteral("latin.fdb")), QStringLiteral("ISO8859_1"), false, false, true},
        {"a blank database field with UTF8 in the list", QString(), QStringLiteral("UTF8"), false, false, true},
    };
    // Each case starts disconnected and with fresh recording hooks, so counts and messages belong
    // to that case alone.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases that create leave the base connected, so it is disconnected before the next
        // one.
        if (conectada())
            botao("btnConectar")->click();
        ASSERT_FALSE(conectada());
        // Replacing the whole RecordingUiHooks resets the question, message and wait records
        // together.
        t.ui = RecordingUiHooks();
        t.ui.resposta = c.resposta;
        preencher(c.arquivo);
        charSet->setCurrentText(c.charSet);
        // Taken before the click, so the refused case can show that no new connection was
        // signalled.
        const int conexoes = conectadaSpy.count();
        const QString arquivo = c.arquivo.isEmpty() ? proposta : c.arquivo;

        botao("btnCriar")->click();

        // Only the UTF8 case with a given file asks a question; the other two ask none.
        EXPECT_EQ(t.ui.perguntas.size(), c.pergunta ? 1 : 0) << t.ui.perguntas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(QFileInfo::exists(arquivo), c.criada) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(conectada(), c.criada) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
        // The list keeps the chosen text in every case, including the blank-field case that
        // created in ISO8859_1.
        EXPECT_EQ(charSet->currentText(), c.charSet);
        EXPECT_EQ(t.ui.aguardesAbertos, 0);
        // The cases that created end here; the checks below hold only for the refused one.
        if (c.criada)
            continue;
        // Nothing happened but the question.
        EXPECT_EQ(campo("edtDataBase")->text(), c.arquivo);
        EXPECT_EQ(campo("edtUsuario")->text(), QStringLiteral("SYSDBA"));
        EXPECT_TRUE(campo("edtHost")->text().isEmpty());
        EXPECT_TRUE(botao("btnCriar")->isEnabled());
        EXPECT_FALSE(campo("edtDataBase")->isReadOnly());
        EXPECT_TRUE(t.ui.aguardes.isEmpty());
        EXPECT_TRUE(t.ui.erros.isEmpty() && t.ui.avisos.isEmpty() && t.ui.informacoes.isEmpty());
        EXPECT_EQ(conectadaSpy.count(), conexoes);
        // An empty BaseOstravelt section means nothing was saved.
        EXPECT_TRUE(t.dm.GetIni(QStringLiteral("BaseOstravelt")).trimmed().isEmpty());
    }
}

// Login fixture: a copy of the knowledge base with one group, one user ana/segredo and user
// control on. The copy is closed again so that the frame opens it itself through Conectar.
class Step1LoginTest : public Step1Test {
protected:
    Step1LoginTest()
    {
        arquivo = copyOfKnowledgeBase(pasta.path());
        // User control on and one user, put in place before the frame connects.
        EXPECT_TRUE(conectarBaseConhecimento(t.dm, arquivo));
        DbConnection& kb = t.dm.SQLConectionBaseOstravelt();
        QSqlQuery q(kb.database());
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO VESK_GRUPO (VESK_GRUPO_NOME) VALUES ('Operadores')")));
        // The user takes the largest VESK_GRUPO_ID, with its password stored through hashPassword
        // and VESK_USUARIO_ALT_SENHA set to 'N'.
        EXPECT_TRUE(q.prepare(QStringLiteral(
            "INSERT INTO VESK_USUARIO (VESK_GRUPO_ID, VESK_USUARIO_LOGIN, VESK_USUARIO_NOME, VESK_USUARIO_SENHA, "
            "VESK_USUARIO_ALT_SENHA) SELECT MAX(VESK_GRUPO_ID), 'ana', 'Ana', ?, 'N' FROM VESK_GRUPO")));
        q.addBindValue(hashPassword(QStringLiteral("segredo")));
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ligarControleUsuario(QStringLiteral("S"));
        // Closed so that the frame's own connection goes through the upgrade check and the login.
        kb.close();
        preencher(arquivo);
    }

    // The setting row is made with its default first: storing only updates an existing row.
    void ligarControleUsuario(const QString& valor)
    {
        DbConnection& kb = t.dm.SQLConectionBaseOstravelt();
        // The returned value is not used; the call matters only for the row it leaves in place.
        GetConfiguracao(QStringLiteral("ATIVA_CONTROLE_USUARIO"), QStringLiteral("N"), kb, t.ui);
        EXPECT_TRUE(SetConfiguracao(QStringLiteral("ATIVA_CONTROLE_USUARIO"), valor, kb, t.ui));
    }

    // Types the login and password into the frame's login window and presses btnGravar. It asserts
    // that the window exists, so it fails when no login was asked.
    void entrar(const QString& usuario, const QString& senha)
    {
        TfrmLogin* login = frame.janelaLogin();
        ASSERT_NE(login, nullptr);
        login->findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(usuario);
        login->findChild<QLineEdit*>(QStringLiteral("edtSenha"))->setText(senha);
        login->findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    }

    // Path of the copied base, used again when a test changes the setting.
    QString arquivo;
};

TEST_F(Step1LoginTest, LoginIsAskedAfterTheUpgradeAndNothingGoesOnWithoutAValidOne)
{
    botao("btnConectar")->click();
    ASSERT_TRUE(conectada());
    ASSERT_NE(frame.janelaLogin(), nullptr);
    EXPECT_TRUE(frame.janelaLogin()->isVisible());
    // Connected, but baseConectada is held back until a valid login.
    EXPECT_EQ(conectadaSpy.count(), 0) << "the tree waits for the login";
    EXPECT_EQ(t.dm.contexto().snapshot().ControleUsuarioAtivo, QStringLiteral("S"));
    EXPECT_TRUE(estado().contains(QStringLiteral("login")));

    // A wrong password only warns: no tree and no logged user.
    entrar(QStringLiteral("ana"), QStringLiteral("errada"));
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Usuário ou Senha inválidos.")});
    EXPECT_EQ(conectadaSpy.count(), 0);
    EXPECT_TRUE(t.dm.contexto().snapshot().UsuarioLogado.isEmpty());

    entrar(QStringLiteral("ana"), QStringLiteral("segredo"));
    EXPECT_EQ(conectadaSpy.count(), 1);
    EXPECT_EQ(t.dm.contexto().snapshot().UsuarioLogado, QStringLiteral("ana"));
    EXPECT_TRUE(estado().contains(QStringLiteral("ana")));
}

// Closing the login with btnFechar must disconnect and emit encerramentoSolicitado. The spy waits
// up to 5000 ms for it, running the event loop meanwhile.
TEST_F(Step1LoginTest, GivingUpTheLoginDisconnectsAndAsksTheProgramToEnd)
{
    QSignalSpy encerrar(&frame, &TfrmFrameSourceDatabase::encerramentoSolicitado);
    botao("btnConectar")->click();
    ASSERT_NE(frame.janelaLogin(), nullptr);
    frame.janelaLogin()->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
    ASSERT_TRUE(encerrar.wait(5000));
    EXPECT_FALSE(conectada());
    EXPECT_EQ(conectadaSpy.count(), 0);
    EXPECT_TRUE(t.dm.contexto().snapshot().UsuarioLogado.isEmpty());
}

TEST_F(Step1LoginTest, WithUserControlOffNoLoginIsAsked)
{
    // Turns the setting back to N on the base, then closes it, so the frame's connection runs with
    // user control off.
    ASSERT_TRUE(conectarBaseConhecimento(t.dm, arquivo));
    ligarControleUsuario(QStringLiteral("N"));
    t.dm.SQLConectionBaseOstravelt().close();
    botao("btnConectar")->click();
    ASSERT_TRUE(conectada());
    // No login window exists at all, and the tree is loaded at once.
    EXPECT_EQ(frame.janelaLogin(), nullptr);
    EXPECT_EQ(conectadaSpy.count(), 1);
}
