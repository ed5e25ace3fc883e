// Step 1: testing, connecting and disconnecting the knowledge base through the real frame,
// on real Firebird files: the identity check, the upgrade with its history window, the
// settings seed, the configuration section, the switches and the disconnection.
#include "common/config/config_file.h"
#include "common/config/scrambler.h"
#include "common/config/settings_store.h"
#include "common/kb/kb_creation.h"
#include "desktop/admin/kb_gate.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "tests/desktop/wizard/step1_fixture.h"
#include "tests/support/knowledge_base.h"

#include <QSqlQuery>
#include <QTreeWidget>

namespace {

// Runs a query that returns a single value on the knowledge-base connection. If the query fails or
// returns no row, the test fails and the invalid value is read as 0.
int contar(TDMOstravelt& dm, const QString& sql)
{
    QSqlQuery q(dm.SQLConectionBaseOstravelt().database());
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
    return q.value(0).toInt();
}

}  // namespace

TEST_F(Step1Test, ButtonsNeedDatabaseUserAndPasswordButNotTheServer)
{
    struct Caso {
        const char* base;
        const char* usuario;
        const char* senha;
        bool habilitados;
    } casos[] = {{"", "", "", false},       {"/x.fdb", "SYSDBA", "k", true}, {" ", "SYSDBA", "k", false},
                 {"/x.fdb", " ", "k", false}, {"/x.fdb", "SYSDBA", "  ", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.base) + "|" + c.usuario + "|" + c.senha);
        campo("edtDataBase")->setText(QString::fromUtf8(c.base));
        campo("edtUsuario")->setText(QString::fromUtf8(c.usuario));
        campo("edtSenha")->setText(QString::fromUtf8(c.senha));
        EXPECT_EQ(botao("btnTestar")->isEnabled(), c.habilitados);
        EXPECT_EQ(botao("btnConectar")->isEnabled(), c.habilitados);
    }
}

TEST_F(Step1Test, MissingFieldIsRefusedWithItsMessageAndNothingChanges)
{
    struct Caso {
        const char* base;
        const char* usuario;
        const char* senha;
        const char* mensagem;
    } casos[] = {
        {"", "SYSDBA", "k", "Atenção Informe o caminho da Base de Dados do Ostravelt!"},
        {"/x.fdb", "", "k", "Atenção Informe o Usuário da Base de Dados do Ostravelt!"},
        {"/x.fdb", "SYSDBA", "", "Atenção Informe a Senha da Base de Dados do Ostravelt!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        t.ui.informacoes.clear();
        campo("edtDataBase")->setText(QString::fromUtf8(c.base));
        campo("edtUsuario")->setText(QString::fromUtf8(c.usuario));
        campo("edtSenha")->setText(QString::fromUtf8(c.senha));
        // The command itself, guarded as the main window runs it (the button is disabled).
        runGuarded(t.ui, [&] { frame.btnConectarClick(); });
        EXPECT_EQ(t.ui.informacoes, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_FALSE(conectada());
    }
}

TEST_F(Step1Test, ConnectingAnUpToDateBaseSavesTheSectionAndShowsNoHistory)
{
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    preencher(arquivo);
    botao("btnConectar")->click();

    // The errors are printed if this fails, because a failed connection shows up only in ui.erros.
    ASSERT_TRUE(conectada()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(frame.historicoVersoes().isVisible());
    EXPECT_EQ(conectadaSpy.count(), 1);
    EXPECT_EQ(botao("btnConectar")->text(), QStringLiteral("&Desconectar"));
    EXPECT_FALSE(botao("btnTestar")->isEnabled());
    EXPECT_FALSE(botao("btnCriar")->isEnabled());
    // Once connected, the database path cannot be edited and the charset cannot be changed.
    EXPECT_TRUE(campo("edtDataBase")->isReadOnly());
    EXPECT_FALSE(frame.findChild<QComboBox*>(QStringLiteral("cbbCharSet"))->isEnabled());
    EXPECT_EQ(t.ui.alertas, QStringList{QStringLiteral(
                                 "<B><FONT color := \"#000080\">Base Ostravelt Conectada com Sucesso</FONT></B")});
    EXPECT_TRUE(estado().contains(arquivo));

    const QStringList secao = t.dm.GetIni(QStringLiteral("BaseOstravelt")).split(QStringLiteral("\r\n"));
    EXPECT_EQ(secao.value(0), QStringLiteral("Firebird"));
    EXPECT_EQ(secao.value(2), arquivo);
    EXPECT_EQ(DecodificarTexto(secao.value(3)), QStringLiteral("SYSDBA"));
    EXPECT_NE(secao.value(4), QStringLiteral("masterkey")) << "the password is stored scrambled";
    EXPECT_EQ(DecodificarTexto(secao.value(4)), QStringLiteral("masterkey"));
    const ContextoExecucao c = t.dm.contexto().snapshot();
    // The switches read from the copied base are both "N".
    EXPECT_EQ(c.ControleUsuarioAtivo, QStringLiteral("N"));
    EXPECT_EQ(c.ServicoAtivo, QStringLiteral("N"));
}

TEST_F(Step1Test, OldestBaseIsUpgradedAndTheHistoryListsEveryAppliedStepBeforeGoingOn)
{
    // A knowledge base as creation leaves it: the base schema, no step applied yet.
    const QString arquivo = pasta.filePath(QStringLiteral("antiga.fdb"));
    ASSERT_TRUE(CriarBaseConhecimento(arquivo, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
                                      QStringLiteral("8192"), QStringLiteral("ISO8859_1"), QStringLiteral("3"), t.ui));
    preencher(arquivo);
    botao("btnConectar")->click();

    TfrmMostraAtualizacoes& historico = frame.historicoVersoes();
    ASSERT_TRUE(historico.isVisible());
    EXPECT_TRUE(historico.findChild<QPushButton*>(QStringLiteral("btnFechar"))->isEnabled());
    // Every applied step leaves a row in VESK_VERSAO. The history has one line per row, and the
    // count equals PassosVersao, so every step ran.
    const int passos = contar(t.dm, QStringLiteral("SELECT COUNT(*) FROM VESK_VERSAO"));
    EXPECT_EQ(historico.quantidadeLinhas(), passos);
    EXPECT_EQ(passos, PassosVersao().size());
    // No step is recorded with VESK_ERRO = 'S'.
    EXPECT_EQ(contar(t.dm, QStringLiteral("SELECT COUNT(*) FROM VESK_VERSAO WHERE VESK_ERRO = 'S'")), 0);
    // The rest waits for the window: nothing seeded, nothing saved yet.
    EXPECT_EQ(conectadaSpy.count(), 0);
    EXPECT_TRUE(t.dm.GetIni(QStringLiteral("BaseOstravelt")).trimmed().isEmpty());

    // Closing the history window is what lets the connection go on: the signal is sent, the
    // settings are seeded and the section is saved.
    fecharHistorico();
    EXPECT_EQ(conectadaSpy.count(), 1);
    int semeadas = 0;
    for (const DefinicaoConfiguracao& d : ConfiguracoesBaseConhecimento())
        semeadas += d.semeada ? 1 : 0;
    // At least the seeded definitions, because the table may hold more rows than the seeded ones.
    EXPECT_GE(contar(t.dm, QStringLiteral("SELECT COUNT(*) FROM VESK_CONFIGURACAO")), semeadas);
    EXPECT_FALSE(t.dm.GetIni(QStringLiteral("BaseOstravelt")).trimmed().isEmpty());

    // Connecting again applies nothing and shows no history.
    botao("btnConectar")->click();
    ASSERT_FALSE(conectada());
    // The first click disconnects and this one connects again.
    botao("btnConectar")->click();
    ASSERT_TRUE(conectada());
    // The same history window object stays hidden, since no step is left to apply.
    EXPECT_FALSE(historico.isVisible());
    EXPECT_EQ(conectadaSpy.count(), 2);
}

TEST_F(Step1Test, AStepWhoseRecordWasRemovedRunsAgainAndIsListed)
{
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    // Removing only the record of step 99 makes that step run again on connection. It is the one
    // line in the history.
    execOnFirebird(arquivo, {QStringLiteral("DELETE FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 99")});
    preencher(arquivo);
    botao("btnConectar")->click();
    TfrmMostraAtualizacoes& historico = frame.historicoVersoes();
    ASSERT_TRUE(historico.isVisible());
    ASSERT_EQ(historico.quantidadeLinhas(), 1);
    EXPECT_EQ(historico.lista()->topLevelItem(0)->text(0), QStringLiteral("99"));
    fecharHistorico();
    EXPECT_TRUE(conectada());
}

TEST_F(Step1Test, EmptySettingsTableIsSeededBeforeTheSwitchesAreRead)
{
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    // The settings table is emptied so the connection has to seed it before it reads the switches.
    execOnFirebird(arquivo, {QStringLiteral("DELETE FROM VESK_CONFIGURACAO")});
    preencher(arquivo);
    botao("btnConectar")->click();
    ASSERT_TRUE(conectada());
    for (const DefinicaoConfiguracao& d : ConfiguracoesBaseConhecimento())
        if (d.semeada) {
            SCOPED_TRACE(d.nome.toStdString());
            // Each seeded definition has to appear exactly once, not just at least once.
            EXPECT_EQ(contar(t.dm, QStringLiteral("SELECT COUNT(*) FROM VESK_CONFIGURACAO WHERE "
                                                  "VESK_CONFIGURACAO_NOME = '%1'").arg(d.nome)),
                      1);
        }
}

TEST_F(Step1Test, DatabaseThatIsNotAKnowledgeBaseIsRefusedAndLeftDisconnected)
{
    // A valid Firebird file without the knowledge-base schema. It is refused with a warning, not
    // an error.
    preencher(createFirebirdFile(pasta.path(), QStringLiteral("outra.fdb")));
    botao("btnConectar")->click();
    EXPECT_FALSE(conectada());
    EXPECT_EQ(t.ui.avisos, QStringList{MensagemNaoEhBaseConhecimento()});
    EXPECT_TRUE(MensagemNaoEhBaseConhecimento().startsWith(
        QStringLiteral("Atenção a Base de dados Informada não pertence ao Ostravelt Data. \r\n")));
    EXPECT_FALSE(campo("edtDataBase")->isReadOnly());
    EXPECT_EQ(botao("btnConectar")->text(), QStringLiteral("&Conectar"));
    EXPECT_EQ(conectadaSpy.count(), 0);
    // No section is saved for a refused base.
    EXPECT_TRUE(t.dm.GetIni(QStringLiteral("BaseOstravelt")).trimmed().isEmpty());
}

TEST_F(Step1Test, UnreachableServerShowsTheDiagnosticAndStaysEditable)
{
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    // The server is given as "host/port" with a local port that is closed, so the connection fails
    // at the network.
    preencher(arquivo, QStringLiteral("127.0.0.1/%1").arg(closedLocalPort()));
    botao("btnConectar")->click();
    EXPECT_FALSE(conectada());
    ASSERT_EQ(t.ui.erros.size(), 1);
    // The diagnostic shown must not include the password.
    EXPECT_FALSE(t.ui.erros.first().contains(QStringLiteral("masterkey")));
    EXPECT_FALSE(campo("edtDataBase")->isReadOnly());
    EXPECT_TRUE(botao("btnCriar")->isEnabled());
    EXPECT_EQ(conectadaSpy.count(), 0);
}

TEST_F(Step1Test, SuccessfulTestSavesTheSectionAndLeavesTheBaseDisconnected)
{
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    preencher(arquivo);
    botao("btnTestar")->click();
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Teste Realizado Com Sucesso.")});
    // A test connection saves the section but does not leave the base connected.
    EXPECT_FALSE(conectada());
    EXPECT_EQ(t.dm.GetIni(QStringLiteral("BaseOstravelt")).split(QStringLiteral("\r\n")).value(2), arquivo);
}

TEST_F(Step1Test, DisconnectingEmptiesTheProjectStateAndStopsTheScheduleTimer)
{
    preencher(copyOfKnowledgeBase(pasta.path()));
    botao("btnConectar")->click();
    ASSERT_TRUE(conectada());
    // A project is set so that clearing it at the disconnection can be seen.
    t.dm.contexto().alterar([](ContextoExecucao& c) {
        c.ConversaoAtualId = 7;
        c.CaptionConversaoSelecionada = QStringLiteral("Projeto Selecionado: X");
    });
    QSignalSpy desconectada(&frame, &TfrmFrameSourceDatabase::baseDesconectada);

    botao("btnConectar")->click();
    EXPECT_FALSE(conectada());
    EXPECT_EQ(desconectada.count(), 1);
    const ContextoExecucao c = t.dm.contexto().snapshot();
    EXPECT_EQ(c.ConversaoAtualId, 0);
    EXPECT_TRUE(c.CaptionConversaoSelecionada.isEmpty());
    EXPECT_EQ(botao("btnConectar")->text(), QStringLiteral("&Conectar"));
    EXPECT_TRUE(botao("btnTestar")->isEnabled());
    EXPECT_TRUE(botao("btnCriar")->isEnabled());
    EXPECT_FALSE(campo("edtSenha")->isReadOnly());
    EXPECT_TRUE(estado().contains(QStringLiteral("não conectada")));
}

TEST_F(Step1Test, ScheduleTimerFollowsTodaysPendingSchedules)
{
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    preencher(arquivo);
    botao("btnConectar")->click();
    ASSERT_EQ(agendaSpy.count(), 1);
    // The first emission is false: the copied base has no pending schedule for today.
    EXPECT_FALSE(agendaSpy.takeFirst().at(0).toBool());
    // Disconnects before the file is written to directly.
    botao("btnConectar")->click();

    // The schedule points at the project just inserted through MAX(VESK_CONVERSAO_ID). It is dated
    // today, at '23:59:00', and marked not executed ('N').
    execOnFirebird(arquivo, {QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO, VESK_BLOQUEADO) VALUES ('P', 'N')"),
                             QStringLiteral("INSERT INTO VESK_AGENDAMENTO (VESK_CONVERSAO_ID, VESK_DATA_AGENDAMENTO, "
                                            "VESK_HORA_AGENDAMENTO, VESK_AGENDAMENTO_EXEC, VESK_NUM_MAX_ERRO, VESK_GRAVAR_REGISTRO, "
                                            "VESK_PRIORIDADE) SELECT MAX(VESK_CONVERSAO_ID), CURRENT_DATE, '23:59:00', "
                                            "'N', 0, 100, 3 FROM VESK_CONVERSAO")});
    botao("btnConectar")->click();
    ASSERT_EQ(agendaSpy.count(), 1);
    // After reconnecting, the one emission is true, because a pending schedule for today now
    // exists.
    EXPECT_TRUE(agendaSpy.takeFirst().at(0).toBool());
}

TEST_F(Step1Test, ConnectCaptionFollowsTheLanguage)
{
    struct Caso {
        const char* idioma;
        const char* conectado;
        const char* desconectado;
    } casos[] = {{"Klingon", "&Conectar", "&Conectar"},   // the caption as it stood
                 {"Português(Brasil)", "&Desconectar", "&Conectar"},
                 {"Inglês", "&Disconnect", "&Connect"}};
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    preencher(arquivo);
    // The language is changed before each connection. Each pass connects and then disconnects, so
    // every case starts disconnected.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        t.dm.contexto().alterar([&](ContextoExecucao& x) { x.IdiomaSistema = QString::fromUtf8(c.idioma); });
        botao("btnConectar")->click();
        ASSERT_TRUE(conectada());
        EXPECT_EQ(botao("btnConectar")->text(), QString::fromUtf8(c.conectado));
        botao("btnConectar")->click();
        EXPECT_EQ(botao("btnConectar")->text(), QString::fromUtf8(c.desconectado));
    }
}

TEST_F(Step1Test, ProjectTreeIsShownOnceConnectedAndEmptiedAndHiddenAtTheDisconnection)
{
    ArvoreProjetos& arvore = frame.arvoreProjetos();
    // The tree stays hidden until a base is connected.
    EXPECT_FALSE(arvore.isVisibleTo(&frame));

    preencher(copyOfKnowledgeBase(pasta.path()));
    botao("btnConectar")->click();
    ASSERT_TRUE(conectada());
    EXPECT_TRUE(arvore.isVisibleTo(&frame));
    // Once connected, the tree sits inside the grpProjetos group.
    EXPECT_EQ(arvore.parentWidget(), frame.findChild<QWidget*>(QStringLiteral("grpProjetos")));

    botao("btnConectar")->click();
    EXPECT_FALSE(conectada());
    EXPECT_FALSE(arvore.isVisibleTo(&frame));
    // Disconnecting both hides the tree and removes every row from its model.
    EXPECT_EQ(arvore.modelo().rowCount(), 0);
}
