// Step 2's Testar and Conectar/Desconectar against the real databases: the side's state,
// the run context and the saved section after each, and a failed connection that leaves
// nothing half-set.
#include "common/config/config_file.h"
#include "common/connection/db_connection.h"
#include "desktop/wizard/paineis_conexao.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "tests/support/desktop_fixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Project id put into the run context. The saved connection sections are looked up by it through
// SecaoDoLado and SecaoOrigem.
constexpr int kProjeto = 7;

// Sets a line edit by object name. A failed ASSERT_NE here returns only from this helper, so the
// test goes on after a missing field.
void texto(QWidget& raiz, const char* nome, const QString& valor)
{
    auto* e = raiz.findChild<QLineEdit*>(QLatin1String(nome));
    ASSERT_NE(e, nullptr) << nome;
    e->setText(valor);
}

// No null check: the spin box must exist under that name.
void porta(QWidget& raiz, const char* nome, int valor) { raiz.findChild<QSpinBox*>(QLatin1String(nome))->setValue(valor); }

QPushButton* botao(QWidget& raiz, const char* nome) { return raiz.findChild<QPushButton*>(QLatin1String(nome)); }

// One kind on one side, with the panel filled for a reachable database.
struct Alvo {
    std::string caso;
    TTypeConnection lado;
    QString tipo;
    std::function<void(QWidget&)> preencher;
};

struct Passo2 {
    // The constructor body runs after t is built, so the run context already holds kProjeto before
    // any frame reads it.
    Passo2() { t.dm.contexto().alterar([](ContextoExecucao& c) { c.ConversaoAtualId = kProjeto; }); }
    DesktopFixture t;
    QTemporaryDir pasta;
};

// Drives one side through Conectar and then Desconectar. While connected it checks the button
// text, that Testar and the kind list are disabled, the kind in the run context, a single success
// alert, the saved section against the screen, and that the fields are read-only. Disconnecting
// must undo the button and list states and clear the kind.
void conectarEDesconectar(Passo2& p, const Alvo& alvo)
{
    SCOPED_TRACE(alvo.caso);
    // The source and target sides use different object names for the same widgets; origem picks
    // between them.
    const bool origem = alvo.lado == TTypeConnection::tcOrigem;
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    // The kind is chosen before filling, since the page shown in the side's stacked widget,
    // checked below, follows it.
    frame.escolherTipo(alvo.lado, alvo.tipo);
    alvo.preencher(frame);
    QPushButton* conectar = botao(frame, origem ? "btnConectar" : "btnConectDest");
    QPushButton* testar = botao(frame, origem ? "btnTestar" : "btnTestDest");
    auto* tipos = frame.findChild<QComboBox*>(origem ? QStringLiteral("cbbTipoBase") : QStringLiteral("cbbFonteBasesDest"));

    conectar->click();
    ASSERT_TRUE(frame.conectado(alvo.lado)) << frame.parametros(alvo.lado)._ADialeto.toStdString() << " " << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p.t.ui.erros.isEmpty());
    EXPECT_EQ(conectar->text(), QStringLiteral("&Desconectar"));
    EXPECT_FALSE(testar->isEnabled());
    EXPECT_FALSE(tipos->isEnabled());
    const ContextoExecucao c = p.t.dm.contexto().snapshot();
    EXPECT_EQ(origem ? c.TipoBaseOrigem : c.TipoBaseDestino, alvo.tipo);
    EXPECT_EQ(p.t.ui.alertas.size(), 1);
    EXPECT_TRUE(p.t.ui.alertas.value(0).contains(origem ? QStringLiteral("Base de Origem Conectada com Sucesso")
                                                        : QStringLiteral("Base de Destino Conectada com Sucesso")));
    // The section saved for this side and project is read back from the configuration and compared
    // field by field with what the frame reports.
    const ArgumentosConexao salvo = LerSecaoConexao(p.t.config(), SecaoDoLado(alvo.lado, kProjeto));
    const ArgumentosConexao tela = frame.parametros(alvo.lado);
    EXPECT_EQ(salvo._ATipoConexao, alvo.tipo);
    EXPECT_EQ(salvo._ACaminhoNomeBase, tela._ACaminhoNomeBase);
    EXPECT_EQ(salvo._ASenha, tela._ASenha);
    EXPECT_EQ(salvo._ADialeto, tela._ADialeto);
    // The connected side's fields are read-only.
    auto* paineis = frame.findChild<QStackedWidget*>(origem ? QStringLiteral("pgPaineisOrigem") : QStringLiteral("pgPaineisDestino"));
    // Only the page currently shown is checked. A field passes if it is read-only or disabled.
    for (QLineEdit* e : paineis->currentWidget()->findChildren<QLineEdit*>())
        EXPECT_TRUE(e->isReadOnly() || !e->isEnabled()) << e->objectName().toStdString();

    conectar->click();
    EXPECT_FALSE(frame.conectado(alvo.lado));
    EXPECT_EQ(conectar->text(), QStringLiteral("&Conectar"));
    EXPECT_TRUE(testar->isEnabled());
    EXPECT_TRUE(tipos->isEnabled());
    const ContextoExecucao depois = p.t.dm.contexto().snapshot();
    // After disconnecting, the side's kind in the run context is empty. Contrast the failed
    // connection test, where the kind stays.
    EXPECT_TRUE((origem ? depois.TipoBaseOrigem : depois.TipoBaseDestino).isEmpty());
}

}  // namespace

// A fresh Passo2 for each kind and side, so a section saved by one case does not reach the next.
TEST(Step2Connect, ConnectsAndDisconnectsFileDatabasesOnBothSides)
{
    for (TTypeConnection lado : {TTypeConnection::tcOrigem, TTypeConnection::tcDestino}) {
        const bool origem = lado == TTypeConnection::tcOrigem;
        {
            Passo2 p;
            const QString arquivo = createSqliteFile(p.pasta.path());
            conectarEDesconectar(p, {origem ? "SQLite source" : "SQLite target", lado, QStringLiteral("SQLite"),
                                     [&](QWidget& f) { texto(f, origem ? "edtSQLiteFileOrg" : "edtSQLiteFileDest", arquivo); }});
        }
        {
            Passo2 p;
            // Firebird also needs a user and a password besides the file.
            const QString arquivo = createFirebirdFile(p.pasta.path());
            conectarEDesconectar(p, {origem ? "Firebird source" : "Firebird target", lado, QStringLiteral("Firebird"),
                                     [&](QWidget& f) {
                                         texto(f, origem ? "edtDataBase" : "edtDataBaseDest", arquivo);
                                         texto(f, origem ? "edtUsuario" : "edtUserDest", QStringLiteral("SYSDBA"));
                                         texto(f, origem ? "edtSenha" : "edtSenhaDest", QStringLiteral("masterkey"));
                                     }});
        }
    }
}

// Both servers are required. One scratch database on each is shared by the four cases that follow.
TEST(Step2Connect, ConnectsAndDisconnectsTheServers)
{
    REQUIRE_POSTGRES(pg);
    REQUIRE_MARIADB(my);
    ScratchDatabase basePg(ScratchDatabase::Server::PostgreSQL, pg);
    ScratchDatabase baseMy(ScratchDatabase::Server::MariaDB, my);
    for (TTypeConnection lado : {TTypeConnection::tcOrigem, TTypeConnection::tcDestino}) {
        const bool origem = lado == TTypeConnection::tcOrigem;
        {
            Passo2 p;
            conectarEDesconectar(p, {origem ? "PostgreSQL source" : "PostgreSQL target", lado, QStringLiteral("PostgreSQL"),
                                     [&](QWidget& f) {
                                         texto(f, origem ? "edtServerPostgreOrig" : "edtServerPostgreDest", pg.host);
                                         texto(f, origem ? "edtBasePostgreOrig" : "edtBasePostgreDest", basePg.name());
                                         texto(f, origem ? "edtUserPostgreOrig" : "edtUserPostgreDest", pg.user);
                                         texto(f, origem ? "edtSenhaPostgreOrig" : "edtSenhaPostgreDest", pg.password);
                                         porta(f, origem ? "RxPortPostgreOrig" : "RxPortPostgreDest", pg.port);
                                     }});
        }
        {
            Passo2 p;
            // MariaDB is reached under the kind name "MySQL".
            conectarEDesconectar(p, {origem ? "MariaDB source" : "MariaDB target", lado, QStringLiteral("MySQL"),
                                     [&](QWidget& f) {
                                         texto(f, origem ? "EdServMySQLOr" : "EdServMySQLDs", my.host);
                                         texto(f, origem ? "EdtBaseMySQLOr" : "EdtBaseMySQLDs", baseMy.name());
                                         texto(f, origem ? "EdtUserMySQLOr" : "EdtUserMySQLDs", my.user);
                                         texto(f, origem ? "EdtSenhaMySQLOr" : "EdtSenhaMySQLDs", my.password);
                                         porta(f, origem ? "rxPortMySQLOr" : "rxPortMySQLDs", my.port);
                                     }});
        }
    }
}

TEST(Step2Connect, CsvFolderTargetSetsTheRunContext)
{
    Passo2 p;
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    frame.escolherTipo(TTypeConnection::tcDestino, QStringLiteral("CSV"));
    texto(frame, "edtDirectoryCSVDest", p.pasta.path());
    texto(frame, "edtDeliminatadorDest", QStringLiteral("|"));
    // Calls the click slot directly instead of pressing the button.
    frame.btnConectDestClick();
    const ContextoExecucao c = p.t.dm.contexto().snapshot();
    EXPECT_EQ(c.TipoBaseDestino, QStringLiteral("CSV"));
    EXPECT_EQ(c.DiretorioCSVDestino, p.pasta.path());
    EXPECT_EQ(c.DelimitadorCSVDestino, QStringLiteral("|"));
    EXPECT_FALSE(c.ExportarCamposSQLArquivo);
}

// Testar saves the side's section, reports success, and neither connects nor sets the kind in the
// run context.
TEST(Step2Connect, TestSavesTheSectionAndLeavesTheSideAndTheRunContextAlone)
{
    Passo2 p;
    const QString arquivo = createSqliteFile(p.pasta.path());
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("SQLite"));
    texto(frame, "edtSQLiteFileOrg", arquivo);
    frame.btnTestarClick();
    EXPECT_EQ(p.t.ui.informacoes, QStringList{QStringLiteral("Teste Realizado Com Sucesso.")});
    EXPECT_FALSE(frame.conectado(TTypeConnection::tcOrigem));
    EXPECT_TRUE(p.t.dm.contexto().snapshot().TipoBaseOrigem.isEmpty());
    EXPECT_EQ(LerSecaoConexao(p.t.config(), SecaoOrigem(kProjeto))._ACaminhoNomeBase, arquivo);
}

TEST(Step2Connect, FailedConnectionShowsTheDiagnosticAndSavesNothing)
{
    Passo2 p;
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("PostgreSQL"));
    texto(frame, "edtServerPostgreOrig", QStringLiteral("127.0.0.1"));
    texto(frame, "edtBasePostgreOrig", QStringLiteral("nenhuma"));
    texto(frame, "edtUserPostgreOrig", QStringLiteral("ninguem"));
    texto(frame, "edtSenhaPostgreOrig", QStringLiteral("segredo-do-teste"));
    // Nothing listens on this port, so the connection is refused.
    porta(frame, "RxPortPostgreOrig", closedLocalPort());
    frame.btnConectarClick();
    EXPECT_FALSE(frame.conectado(TTypeConnection::tcOrigem));
    ASSERT_EQ(p.t.ui.erros.size(), 1);
    // The single diagnostic must not contain the password typed above.
    EXPECT_FALSE(p.t.ui.erros[0].contains(QStringLiteral("segredo-do-teste")));
    EXPECT_TRUE(p.t.ui.alertas.isEmpty());
    // No section mentioning PostgreSQL was written.
    EXPECT_FALSE(p.t.config().GetIni(SecaoOrigem(kProjeto)).contains(QStringLiteral("PostgreSQL")));
    EXPECT_EQ(botao(frame, "btnConectar")->text(), QStringLiteral("&Conectar"));
    EXPECT_TRUE(frame.findChild<QComboBox*>(QStringLiteral("cbbTipoBase"))->isEnabled());
    // The kind stays in the run context although nothing is connected.
    EXPECT_EQ(p.t.dm.contexto().snapshot().TipoBaseOrigem, QStringLiteral("PostgreSQL"));
}

// Each case picks a kind on one side and fills one field, with a server address or a file path
// that does not exist. Connecting must fail with exactly one error and no success alert.
TEST(Step2Connect, KindsServedByStandInsOrMissingDriversShowTheirDiagnostic)
{
    struct Caso {
        TTypeConnection lado;
        const char* tipo;
        const char* campo;
        const char* valor;
    };
    const Caso casos[] = {
        {TTypeConnection::tcOrigem, "Oracle", "edtServerOraOrg", "127.0.0.1"},
        {TTypeConnection::tcOrigem, "SQLServer", "edtEdtSQLServOr", "127.0.0.1"},
        {TTypeConnection::tcOrigem, "SyBase90", "edServSybase9Or", "127.0.0.1"},
        {TTypeConnection::tcOrigem, "Access", "edtDataBaseAccess", "/nao/existe.mdb"},
        {TTypeConnection::tcOrigem, "Excel", "edtExcelFile", "/nao/existe.xls"},
        {TTypeConnection::tcDestino, "Oracle", "edtServerOraDest", "127.0.0.1"},
        {TTypeConnection::tcDestino, "ODBC", "edtUsuarioODBCDest", "ninguem"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Passo2 p;
        TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
        frame.escolherTipo(c.lado, QLatin1String(c.tipo));
        texto(frame, c.campo, QString::fromUtf8(c.valor));
        if (c.lado == TTypeConnection::tcOrigem)
            frame.btnConectarClick();
        else
            frame.btnConectDestClick();
        EXPECT_FALSE(frame.conectado(c.lado));
        EXPECT_EQ(p.t.ui.erros.size(), 1);
        EXPECT_TRUE(p.t.ui.alertas.isEmpty());
    }
}

// A missing SQLite target file is asked about first. Yes creates it, and Conectar also connects
// while Testar only creates; No does neither.
TEST(Step2Connect, NewSqliteTargetFileIsCreatedOnConfirmationAndASourceStillRefusesIt)
{
    struct Caso {
        const char* nome;
        const char* botao;
        bool sim;             // the answer to the question
        bool criado;
        bool conectado;
    };
    const Caso casos[] = {
        {"connect, yes", "btnConectDest", true, true, true},
        {"test, yes", "btnTestDest", true, true, false},
        {"connect, no", "btnConectDest", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Passo2 p;
        TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
        const QString arquivo = p.pasta.filePath(QStringLiteral("nova.sqlite"));
        frame.escolherTipo(TTypeConnection::tcDestino, QStringLiteral("SQLite"));
        texto(frame, "edtSQLiteFileDest", arquivo);
        p.t.ui.resposta = c.sim;
        botao(frame, c.botao)->click();
        // Exactly one question in every case, naming the file.
        ASSERT_EQ(p.t.ui.perguntas.size(), 1);
        EXPECT_TRUE(p.t.ui.perguntas.first().contains(arquivo));
        EXPECT_EQ(QFileInfo::exists(arquivo), c.criado);
        EXPECT_EQ(frame.conectado(TTypeConnection::tcDestino), c.conectado);
        EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
        // For created files the test connects when only Testar was used, then makes one table.
        // sqlite_master then counts exactly 1, so the file started empty.
        if (c.criado) {
            // An empty SQLite database: it opens, and tables can be made in it.
            if (!c.conectado)
                botao(frame, "btnConectDest")->click();
            ASSERT_TRUE(frame.conectado(TTypeConnection::tcDestino));
            QSqlQuery q(p.t.dm.ZConnectionDestino().database());
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && q.next() && q.value(0).toInt() == 1);
            // Reconnecting to the file that now exists asks no second question.
            EXPECT_EQ(p.t.ui.perguntas.size(), 1) << "an existing file is not asked about";
        }
    }

    // A folder that is not there, and a source: no question, the connection's diagnostic.
    Passo2 p;
    TfrmFrameDataBaseOrigemDestino frame(p.t.dm);
    frame.escolherTipo(TTypeConnection::tcDestino, QStringLiteral("SQLite"));
    texto(frame, "edtSQLiteFileDest", p.pasta.filePath(QStringLiteral("sem-pasta/nova.sqlite")));
    // The folder is missing, so no question is asked and an error is recorded.
    botao(frame, "btnConectDest")->click();
    // A source SQLite file that does not exist is never offered for creation.
    frame.escolherTipo(TTypeConnection::tcOrigem, QStringLiteral("SQLite"));
    const QString origem = p.pasta.filePath(QStringLiteral("origem.sqlite"));
    texto(frame, "edtSQLiteFileOrg", origem);
    botao(frame, "btnConectar")->click();
    EXPECT_TRUE(p.t.ui.perguntas.isEmpty());
    // One error for each of the two clicks.
    EXPECT_EQ(p.t.ui.erros.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(origem));
    EXPECT_FALSE(frame.conectado(TTypeConnection::tcOrigem));
    EXPECT_FALSE(frame.conectado(TTypeConnection::tcDestino));
}
