// Step 1 with a Firebird server named: "Criar" creates the knowledge base through the
// server (the file is the server's, made by its account), and connecting, the upgrade
// check, the login and the project tree all go through it. A wrong password and a server
// that is down are refused with the Firebird diagnostic, and nothing is connected or saved.
#include "common/config/config_file.h"
#include "common/config/settings_store.h"
#include "common/kb/kb_upgrade.h"
#include "common/users/password_hash.h"
#include "desktop/admin/tfrm_login.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "tests/desktop/wizard/step1_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/knowledge_base.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString novoCaminhoNoServidor()
{
    return firebirdServerDataFolder() + QStringLiteral("/kb_%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
}

QVariant valor(TDMOstravelt& dm, const QString& sql)
{
    QSqlQuery q(dm.SQLConectionBaseOstravelt().database());
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return q.value(0);
}

class Step1ServerTest : public Step1Test {
protected:
    void preencherServidor(const ServerCoordinates& c, const QString& caminho, const QString& senha)
    {
        campo("edtHost")->setText(firebirdServerName(c));
        campo("edtDataBase")->setText(caminho);
        campo("edtUsuario")->setText(c.user);
        campo("edtSenha")->setText(senha);
    }

    void entrar(const QString& usuario, const QString& senha)
    {
        TfrmLogin* login = frame.janelaLogin();
        ASSERT_NE(login, nullptr);
        login->findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(usuario);
        login->findChild<QLineEdit*>(QStringLiteral("edtSenha"))->setText(senha);
        login->findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    }

    // The Firebird diagnostic of a refused connection, whatever the engine's own text.
    static void esperarDiagnostico(const QStringList& erros)
    {
        ASSERT_EQ(erros.size(), 1) << erros.join(QLatin1Char('\n')).toStdString();
        const QString& texto = erros.first();
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar Base de Dados \r")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("\rPossiveis Causa.\r1 - Verifique o Usuário e Senha do Banco de Dados se "
                                                  "estão Corretos.\r2 - Verifique o Caminho da Base de Dados.\r")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Errada-77"))) << "the password is never shown";
    }
};

}  // namespace

TEST_F(Step1ServerTest, CriarWithAServerCreatesTheBaseThereAndEverythingAfterGoesThroughIt)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    const QString caminho = novoCaminhoNoServidor();
    preencherServidor(fb, caminho, fb.password);
    QSignalSpy criada(&frame, &TfrmFrameSourceDatabase::baseCriada);
    botao("btnCriar")->click();

    ASSERT_EQ(criada.count(), 1) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(conectada()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Base de Conhecimento Criada com Sucesso.")});
    EXPECT_EQ(t.ui.aguardesAbertos, 0);
    // The server made the file (it is its account's), and the program holds it through the
    // server: the attachment is a network one.
    ASSERT_TRUE(QFileInfo::exists(caminho));
    EXPECT_EQ(valor(t.dm, QStringLiteral("SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS "
                                         "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")).toString(),
              QStringLiteral("TCPv4"));
    EXPECT_EQ(valor(t.dm, QStringLiteral("SELECT COUNT(*) FROM VESK_VERSAO WHERE VESK_ERRO = 'N'")).toInt(),
              PassosVersao().size());
    EXPECT_FALSE(frame.historicoVersoes().isVisible());
    // The connection saved is the server's, read back as it was given.
    const QStringList secao = t.dm.GetIni(QStringLiteral("BaseOstravelt")).split(QStringLiteral("\r\n"));
    EXPECT_EQ(secao.value(1), firebirdServerName(fb));
    EXPECT_EQ(secao.value(2), caminho);

    // A project and user control with one user, then connecting again as a user would.
    DbConnection& kb = t.dm.SQLConectionBaseOstravelt();
    const int projeto = InserirProjetoKb(kb, QStringLiteral("No servidor"));
    {
        QSqlQuery q(kb.database());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO VESK_GRUPO (VESK_GRUPO_NOME) VALUES ('Operadores')")));
        ASSERT_TRUE(q.prepare(QStringLiteral(
            "INSERT INTO VESK_USUARIO (VESK_GRUPO_ID, VESK_USUARIO_LOGIN, VESK_USUARIO_NOME, VESK_USUARIO_SENHA, "
            "VESK_USUARIO_ALT_SENHA) SELECT MAX(VESK_GRUPO_ID), 'ana', 'Ana', ?, 'N' FROM VESK_GRUPO")));
        q.addBindValue(hashPassword(QStringLiteral("segredo")));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    GetConfiguracao(QStringLiteral("ATIVA_CONTROLE_USUARIO"), QStringLiteral("N"), kb, t.ui);
    ASSERT_TRUE(SetConfiguracao(QStringLiteral("ATIVA_CONTROLE_USUARIO"), QStringLiteral("S"), kb, t.ui));
    botao("btnConectar")->click();
    ASSERT_FALSE(conectada());

    const int conectadasAntes = conectadaSpy.count();
    botao("btnConectar")->click();
    ASSERT_TRUE(conectada()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(frame.historicoVersoes().isVisible()) << "nothing to upgrade";
    ASSERT_NE(frame.janelaLogin(), nullptr);
    EXPECT_EQ(conectadaSpy.count(), conectadasAntes) << "the tree waits for the login";
    entrar(QStringLiteral("ana"), QStringLiteral("errada"));
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Usuário ou Senha inválidos.")});
    entrar(QStringLiteral("ana"), QStringLiteral("segredo"));
    EXPECT_EQ(conectadaSpy.count(), conectadasAntes + 1);
    EXPECT_EQ(t.dm.contexto().snapshot().UsuarioLogado, QStringLiteral("ana"));
    ArvoreProjetos& arvore = frame.arvoreProjetos();
    EXPECT_TRUE(arvore.isVisibleTo(&frame));
    EXPECT_TRUE(arvore.modelo().localizar(TipoNoArvore::Projeto, projeto, 0).isValid());

    // A second creation on the same path: the server refuses it, nothing is connected.
    botao("btnConectar")->click();
    ASSERT_FALSE(conectada());
    t.ui.erros.clear();
    botao("btnCriar")->click();
    EXPECT_FALSE(conectada());
    ASSERT_EQ(t.ui.erros.size(), 1);
    EXPECT_TRUE(t.ui.erros.first().startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Criar Base de conhecimento: ")))
        << t.ui.erros.first().toStdString();
    EXPECT_EQ(criada.count(), 1);
}

TEST_F(Step1ServerTest, AWrongPasswordOrAServerThatIsDownIsRefusedWithTheDiagnosticAndNothingIsSaved)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    // A knowledge base in the server's folder (so of its group), so that only the password
    // or the server is wrong.
    const QString caminho = copyOfKnowledgeBase(firebirdServerDataFolder(),
                                                QFileInfo(novoCaminhoNoServidor()).fileName());
    const int conectadas = conectadaSpy.count();

    struct Caso {
        const char* nome;
        QString servidor;
        QString senha;
    };
    ServerCoordinates fora = fb;
    fora.port = closedLocalPort();
    const Caso casos[] = {
        {"a wrong password", firebirdServerName(fb), QStringLiteral("Errada-77")},
        {"a server that is down", firebirdServerName(fora), fb.password},
    };
    for (const Caso& c : casos) {
        for (const char* botaoNome : {"btnConectar", "btnTestar"}) {
            SCOPED_TRACE(std::string(c.nome) + " " + botaoNome);
            t.ui.erros.clear();
            t.ui.informacoes.clear();
            preencherServidor(fb, caminho, c.senha);
            campo("edtHost")->setText(c.servidor);
            botao(botaoNome)->click();
            EXPECT_FALSE(conectada());
            esperarDiagnostico(t.ui.erros);
            EXPECT_TRUE(t.ui.informacoes.isEmpty()) << "no success is reported";
            EXPECT_FALSE(campo("edtDataBase")->isReadOnly());
            EXPECT_EQ(conectadaSpy.count(), conectadas);
            EXPECT_TRUE(t.dm.GetIni(QStringLiteral("BaseOstravelt")).trimmed().isEmpty()) << "nothing saved";
        }
    }
}
