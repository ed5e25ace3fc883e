// The main window: start-up from the configuration file, the first showing, the menus and
// the closing questions, driven headless with the recording hooks.
#include "common/config/config_file.h"
#include "common/runtime/thread_registry.h"
#include "desktop/admin/tfrm_login.h"
#include "desktop/app/main_window.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/run/tfrm_agendar_conversao.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "editors/project/tfrm_cons_documentacao.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/gui_wait.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Returns the text of a label found by object name anywhere in the window.
QString textoDe(const QMainWindow& j, const char* nome)
{
    return j.findChild<QLabel*>(QLatin1String(nome))->text();
}

// Looks a menu action up through the window's own itemMenu and records a failure naming the item
// when it is absent; callers that go on to use the result still need their own ASSERT.
QAction* item(const TfrmPrincipalOstravelt& j, const char* nome)
{
    QAction* a = j.itemMenu(QLatin1String(nome));
    EXPECT_NE(a, nullptr) << nome;
    return a;
}

// A worker that registers itself as running in the data module's registry.
void registrarThreadRodando(TDMOstravelt& dm)
{
    // Registers a conversion worker as running, so the closing paths see a running thread and ask
    // the thread question instead of the plain one.
    dm.registroThreads().SetThreads(11, HandleTrabalhador(), kDescricaoThreadConversao, kStatusRunning,
                                    kClasseThreadConversao, [] { return QDateTime::currentDateTime(); },
                                    QStringLiteral("tpNormal"));
}

// One start-up case: what is written to the configuration file before the window is built, and
// what the window must show after its first showing.
struct Partida {
    const char* caso;
    // Runs against the fixture's configuration file before the window is constructed, so the
    // window reads it at start-up.
    std::function<void(const ConfigFile&)> escrever;
    bool maximizada;
    bool painel;
    QString titulo;
    // The expected texts of the panel and window-state menu items, which name the action each
    // would take next.
    QString itemPainel;
    QString itemJanela;
    QString observacao;
    // Whether the create-knowledge-base question must be asked; it is true only in the case with
    // no file at all.
    bool perguntaCriar;
};

const QString kTituloPainel = QStringLiteral("Etapa 1 de 6 - Selecione Base de Dados do Ostravelt");
const QString kTituloProjeto = QStringLiteral("Etapa 1 de 6 - Selecione um Projeto de Conversão/Migração");
const QString kObservacao =
    QStringLiteral("Selecione um Projeto de Conversão/Migração que Deseja Trabalhar e Clique em Avançar");
const QString kPerguntaCriar = QStringLiteral("Deseja Iniciar a Base de Conhecimento do Ostravelt?");

void gravar(const ConfigFile& c, const QString& secao, const QString& chave, const QString& valor)
{
    c.gravarValor(secao, chave, valor);
}

}  // namespace

// Each case writes some keys, then builds and shows the window and compares its state, texts and
// menu items. The maximize key is M for maximized and N or anything else for normal. MostraConfig
// N hides the panel and changes the step title. An unrecognised language leaves the step title,
// the observation and the panel item empty.
TEST(MainWindowStartUp, AppliesTheConfigurationFile)
{
    const Partida casos[] = {
        {"no configuration file", [](const ConfigFile&) {}, false, true, kTituloPainel,
         QStringLiteral("Ocultar Config. Base Conversor"), QStringLiteral("Criar Aplicação Maximizada"), kObservacao,
         true},
        {"maximized", [](const ConfigFile& c) { gravar(c, secoes_cfg::kMaxNorm, QStringLiteral("AplicacaoMaxiNorm"), QStringLiteral("M")); },
         true, true, kTituloPainel, QStringLiteral("Ocultar Config. Base Conversor"),
         QStringLiteral("Criar Aplicação Tela Normal"), kObservacao, false},
        {"normal", [](const ConfigFile& c) { gravar(c, secoes_cfg::kMaxNorm, QStringLiteral("AplicacaoMaxiNorm"), QStringLiteral("N")); },
         false, true, kTituloPainel, QStringLiteral("Ocultar Config. Base Conversor"),
         QStringLiteral("Criar Aplicação Maximizada"), kObservacao, false},
        {"any other window state", [](const ConfigFile& c) { gravar(c, secoes_cfg::kMaxNorm, QStringLiteral("AplicacaoMaxiNorm"), QStringLiteral("x")); },
         false, true, kTituloPainel, QStringLiteral("Ocultar Config. Base Conversor"),
         QStringLiteral("Criar Aplicação Maximizada"), kObservacao, false},
        {"panel hidden", [](const ConfigFile& c) { gravar(c, secoes_cfg::kConfig, QStringLiteral("MostraConfig"), QStringLiteral("N")); },
         false, false, kTituloProjeto, QStringLiteral("Mostrar Config. Base Conversor"),
         QStringLiteral("Criar Aplicação Maximizada"), kObservacao, false},
        {"panel shown", [](const ConfigFile& c) { gravar(c, secoes_cfg::kConfig, QStringLiteral("MostraConfig"), QStringLiteral("S")); },
         false, true, kTituloPainel, QStringLiteral("Ocultar Config. Base Conversor"),
         QStringLiteral("Criar Aplicação Maximizada"), kObservacao, false},
        {"English", [](const ConfigFile& c) {
             gravar(c, secoes_cfg::kLinguagem, QStringLiteral("Linguagem"), QStringLiteral("Inglês"));
             gravar(c, secoes_cfg::kMaxNorm, QStringLiteral("AplicacaoMaxiNorm"), QStringLiteral("M"));
         },
         true, true, QStringLiteral("Step 1 of 6 - Select the Database Ostravelt"),
         QStringLiteral("Hide Settings Base Converter"), QStringLiteral("Create Application Screen Normal"),
         QStringLiteral("Select a Conversion/Migration Want to Work and Click Next"), false},
        {"English, panel hidden", [](const ConfigFile& c) {
             // With English and a normal window, the window-state item is still expected in
             // Portuguese; only its maximized wording, in the case above, is in English.
             gravar(c, secoes_cfg::kLinguagem, QStringLiteral("Linguagem"), QStringLiteral("Inglês"));
             gravar(c, secoes_cfg::kConfig, QStringLiteral("MostraConfig"), QStringLiteral("N"));
         },
         false, false, QStringLiteral("Step 1 of 6 - Select a Conversion/Migration"),
         QStringLiteral("Display Settings Base Converter"), QStringLiteral("Criar Aplicação Maximizada"),
         QStringLiteral("Select a Conversion/Migration Want to Work and Click Next"), false},
        {"unknown language", [](const ConfigFile& c) { gravar(c, secoes_cfg::kLinguagem, QStringLiteral("Linguagem"), QStringLiteral("Klingon")); },
         false, true, QString(), QString(), QStringLiteral("Criar Aplicação Maximizada"), QString(), false},
    };
    for (const Partida& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh fixture per case, so each case starts from its own configuration file.
        DesktopFixture t;
        c.escrever(t.config());
        TfrmPrincipalOstravelt janela(t.dm);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        EXPECT_EQ(bool(janela.windowState() & Qt::WindowMaximized), c.maximizada);
        EXPECT_EQ(janela.frmSelBaseConversor->painelConfiguracaoVisivel(), c.painel);
        EXPECT_EQ(textoDe(janela, "lblEtapa"), c.titulo);
        EXPECT_EQ(textoDe(janela, "lblObservacao"), c.observacao);
        EXPECT_EQ(item(janela, "MostrarConfiguraes1")->text(), c.itemPainel);
        EXPECT_EQ(item(janela, "CriarAplicaoMaximizada1")->text(), c.itemJanela);
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Ostravelt Data 5.9.2"));
        // The current conversion id in the context stays 0 whatever the file holds.
        EXPECT_EQ(t.dm.contexto().snapshot().ConversaoAtualId, 0);
        auto* etapas = janela.findChild<QStackedWidget*>(QStringLiteral("pgEtapas"));
        ASSERT_EQ(etapas->count(), 6);
        // The six-step stack opens on the source-database frame in every case.
        EXPECT_EQ(etapas->currentWidget()->objectName(), QStringLiteral("frmSelBaseConversor"));
        // The question is asked only when there is no configuration file at all.
        if (c.perguntaCriar) {
            // The question arrives after the first showing, so the test waits for it instead of
            // reading at once.
            WAIT_EQ(t.ui.perguntas, QStringList{kPerguntaCriar});
        }
        // Pending events are run before the final check, so a question posted late in another case
        // would still be seen.
        QCoreApplication::processEvents();
        EXPECT_EQ(t.ui.perguntas.contains(kPerguntaCriar), c.perguntaCriar);
    }
}

// After its first showing the window lies whole in the available screen area. Its step title,
// buttons, status line and step-one fields are not squeezed below what they need, and a dialog
// opens centred on it.
TEST(MainWindowStartUp, FirstWindowShowsStepOneAndTheStatusLineWithinTheScreenAndCentresItsDialogs)
{
    DesktopFixture t;
    t.ui.resposta = false;   // no knowledge base is created here
    t.dm.contexto().alterar([](ContextoExecucao& c) {
        c.CaptionConversaoSelecionada = QStringLiteral("Projeto Selecionado: Migração Clientes ERP");
    });
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    const QRect tela = janela.screen()->availableGeometry();
    EXPECT_TRUE(tela.contains(janela.frameGeometry())) << "on the screen, whole";
    // At least 432 pixels wide, or the whole screen width where that is narrower.
    EXPECT_GE(janela.width(), qMin(432, tela.width()));
    // Nothing squeezed: the step title, the buttons and the status line keep their height.
    for (const char* nome : {"pnlEtapa", "PnlNextBack"}) {
        auto* painel = janela.findChild<QWidget*>(QLatin1String(nome));
        // Wrapped texts: the height the panel needs at the width it has.
        const int precisa = painel->hasHeightForWidth() ? painel->heightForWidth(painel->width())
                                                         : painel->sizeHint().height();
        EXPECT_GE(painel->height(), precisa) << nome;
    }
    // The status line is the QLabel named Label1 under PnlNextBack, showing the caption set in the
    // context before the window was built.
    auto* status = janela.findChild<QWidget*>(QStringLiteral("PnlNextBack"))->findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_TRUE(status->isVisible());
    EXPECT_GE(status->height(), status->fontMetrics().height());
    EXPECT_EQ(status->text(), QStringLiteral("Projeto Selecionado: Migração Clientes ERP"));
    // The step-1 panel's fields and buttons are all within the window, at their full height.
    for (const char* nome : {"edtDataBase", "edtSenha", "btnConectar", "btnCriar"}) {
        auto* w = janela.frmSelBaseConversor->findChild<QWidget*>(QLatin1String(nome));
        ASSERT_NE(w, nullptr) << nome;
        EXPECT_TRUE(w->isVisible()) << nome;
        // minimumSizeHint is the least height the widget can be drawn at, so a smaller height
        // means clipped content.
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << nome;
        // The widget's rectangle, mapped into the window's coordinates, must lie inside the
        // window.
        EXPECT_TRUE(janela.rect().contains(QRect(w->mapTo(&janela, QPoint()), w->size()))) << nome;
    }

    // A dialog of the program opens at the centre of the window it belongs to.
    TfrmLogin login(t.dm, janela.menuBar(), janela.frmSelBaseConversor);
    login.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    // The offset between the two frame centres, allowed a tolerance of 2 pixels with x and y added
    // together.
    const QPoint fora = login.frameGeometry().center() - janela.frameGeometry().center();
    EXPECT_LE(fora.manhattanLength(), 2) << fora.x() << "," << fora.y();
}

TEST(MainWindowStartUp, TheStatusStripShowsAtItsNaturalHeightAtTheFirstWindowsSizeAndOnALaptop)
{
    // Each size is checked in a fresh fixture, and the width names the case in failures.
    for (const QSize tamanho : {QSize(680, 699), QSize(1366, 768)}) {
        SCOPED_TRACE(tamanho.width());
        DesktopFixture t;
        t.ui.resposta = false;   // no knowledge base is created here
        t.dm.contexto().alterar([](ContextoExecucao& c) {
            c.CaptionConversaoSelecionada = QStringLiteral("Conversão Selecionada: 1 - Migração Clientes ERP");
        });
        TfrmPrincipalOstravelt janela(t.dm);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        // The line of the last run, under the project line.
        auto* execucao = janela.findChild<QLabel*>(QStringLiteral("lblStatusExecucao"));
        // A long run summary is put in the second status line and shown, so the strip has to hold
        // two lines at the requested size.
        execucao->setText(QStringLiteral(
            "Execução finalizada em 14/12/2026 13:40:10: 600000 registros em 00:00:12 (50000 registros por segundo)."));
        execucao->show();
        // Resized after showing; the processEvents below lets the layout settle before any height
        // is read.
        janela.resize(tamanho);
        QCoreApplication::processEvents();

        // Nothing the window holds (a hidden step's frame included) asks for more than it has.
        EXPECT_LE(janela.minimumSizeHint().height(), tamanho.height());
        // The window must take the size exactly, which it would not do if its minimum were larger.
        EXPECT_EQ(janela.size(), tamanho);
        auto* faixa = janela.findChild<QWidget*>(QStringLiteral("PnlNextBack"));
        // heightForWidth gives the height that wrapped text needs at the current width; sizeHint
        // is used only when the panel's height does not depend on its width.
        const int precisa = faixa->hasHeightForWidth() ? faixa->heightForWidth(faixa->width()) : faixa->sizeHint().height();
        EXPECT_GE(faixa->height(), precisa);
        for (QLabel* linha : {faixa->findChild<QLabel*>(QStringLiteral("Label1")), execucao}) {
            SCOPED_TRACE(linha->text().toStdString());
            EXPECT_TRUE(linha->isVisible());
            const int altura = linha->hasHeightForWidth() ? linha->heightForWidth(linha->width()) : linha->sizeHint().height();
            EXPECT_GE(linha->height(), altura);
            EXPECT_TRUE(janela.rect().contains(QRect(linha->mapTo(&janela, QPoint()), linha->size())));
        }
    }
}

// A filled knowledge-base section is read into the step-one connection fields when the window is
// built, and the first showing connects with them without any message; the help button stays
// hidden.
TEST(MainWindowStartUp, FilledKnowledgeBaseSectionConnectsAtFirstShowingAndAsksNothing)
{
    QTemporaryDir pasta;
    DesktopFixture t;
    const QString base = copyOfKnowledgeBase(pasta.path());
    // Writes the connection for the copied knowledge base into the configuration before the window
    // exists, so its constructor finds it.
    t.dm.SetIni(secoes_cfg::kBaseOstravelt, QStringLiteral("Firebird"), QString(), base, QStringLiteral("SYSDBA"),
                QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"), QStringLiteral("3"), QString(), QString());
    TfrmPrincipalOstravelt janela(t.dm);
    const TfrmFrameSourceDatabase::CamposConexao campos = janela.frmSelBaseConversor->camposConexao();
    EXPECT_EQ(campos.database, base);
    EXPECT_EQ(campos.usuario, QStringLiteral("SYSDBA"));
    EXPECT_EQ(campos.senha, QStringLiteral("masterkey"));
    EXPECT_EQ(campos.charSet, QStringLiteral("ISO8859_1"));
    EXPECT_EQ(campos.dialeto, QStringLiteral("3"));
    janela.show();
    // Connecting happens after showing, so the test waits for it.
    WAIT_UNTIL(t.dm.SQLConectionBaseOstravelt().connected());
    EXPECT_TRUE(t.ui.mensagens().isEmpty()) << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(janela.findChild<QWidget*>(QStringLiteral("btnDuvidas"))->isHidden());
}

// A configuration file that exists but holds no connection, here only a style, gets neither the
// create question nor a connection.
TEST(MainWindowStartUp, ExistingFileWithoutConnectionAsksNothing)
{
    DesktopFixture t;
    gravar(t.config(), secoes_cfg::kStyle, QStringLiteral("Style"), QStringLiteral("Windows"));
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QCoreApplication::processEvents();
    // Read after processEvents, since a question would come only after the first showing.
    EXPECT_TRUE(t.ui.perguntas.isEmpty());
    EXPECT_FALSE(t.dm.SQLConectionBaseOstravelt().connected());
}

// Each named item must exist with its text, shortcut and enabled state, and none may carry the
// not-yet-available tooltip; then the menu bar's menus and the Help menu's entries are compared in
// order.
TEST(MainWindowMenus, EveryItemIsPresentWithItsTextAndShortcut)
{
    DesktopFixture t;
    TfrmPrincipalOstravelt janela(t.dm);
    struct Item {
        const char* nome;
        const char* texto;
        const char* atalho;
        bool disponivel;
    };
    const Item itens[] = {
        {"Sair1", "&Sair", "", true},
        {"GerenciadordeThreads1", "Gerenciador de Threads", "Ctrl+Alt+T", true},
        {"Opes1", "Opções", "", true},
        {"MostrarConfiguraes1", "Ocultar Config. Base Conversor", "", true},
        {"CriarAplicaoMaximizada1", "Criar Aplicação Maximizada", "", true},
        {"Aparncia1", "&Mudar Aparência", "", true},
        {"GrupoUsurios1", "Grupo &Usuários", "", true},
        {"Permisses1", "Permissões", "", true},
        {"Usurios1", "Usuários", "", true},
        {"QuemSomos1", "&Contato", "", true},
        {"ClientesExistetntes1", "C&lientes", "", true},
        {"RequisitosdoSistema1", "&Requisitos do Sistema", "", true},
        {"Novidades1", "&Novidades", "", true},
        {"ForumdeDiscues1", "&Fórum de Discussões", "", true},
        {"VideoTutorial1", "&Videos Tutoriais", "", true},
        {"Verses1", "&Versões", "", true},
        {"Manuais1", "&Manuais", "", true},
        {"DownloadFirebird1", "Download &Firebird", "", true},
        {"VerificarVersoDisponvel1", "Verificar Versão &Disponível", "", true},
    };
    for (const Item& i : itens) {
        SCOPED_TRACE(i.nome);
        QAction* a = item(janela, i.nome);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(i.texto));
        // An empty string gives an empty key sequence, so items without a shortcut must have none
        // at all.
        EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(i.atalho)));
        EXPECT_EQ(a->isEnabled(), i.disponivel);
        EXPECT_NE(a->toolTip(), QStringLiteral("Disponível em uma próxima versão."));
    }
    // The menus in their order, with their items in theirs.
    QStringList menus;
    for (QAction* m : janela.menuBar()->actions())
        menus << m->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Ferramentas"), QStringLiteral("&Visão"),
                                  QStringLiteral("&Ajuda")}));
    auto* ajuda = janela.findChild<QMenu*>(QStringLiteral("mnuAjuda"));
    QStringList itensAjuda;
    for (QAction* a : ajuda->actions())
        itensAjuda << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->title() : a->objectName());
    EXPECT_EQ(itensAjuda,
              (QStringList{QStringLiteral("&Segurança"), QStringLiteral("QuemSomos1"),
                           QStringLiteral("ClientesExistetntes1"), QStringLiteral("RequisitosdoSistema1"),
                           QStringLiteral("Novidades1"), QStringLiteral("ForumdeDiscues1"),
                           QStringLiteral("VideoTutorial1"), QStringLiteral("Verses1"), QStringLiteral("Manuais1"),
                           QStringLiteral("-"), QStringLiteral("DownloadFirebird1"),
                           QStringLiteral("VerificarVersoDisponvel1")}));
}

// Six Help items each record one https address, the last being the database download page; the two
// pictures then record one address each.
TEST(MainWindowMenus, HelpItemsAndPicturesOpenTheirPages)
{
    DesktopFixture t;
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // Triggering runs each item's handler directly, without opening the menu.
    for (const char* nome : {"ClientesExistetntes1", "Novidades1", "ForumdeDiscues1", "VideoTutorial1", "Manuais1",
                             "DownloadFirebird1"})
        item(janela, nome)->trigger();
    ASSERT_EQ(t.ui.enderecosAbertos.size(), 6);
    for (const QUrl& u : t.ui.enderecosAbertos)
        EXPECT_EQ(u.scheme(), QStringLiteral("https")) << u.toString().toStdString();
    EXPECT_TRUE(t.ui.enderecosAbertos.last().host().contains(QStringLiteral("firebirdsql.org")));

    // Cleared so that the picture clicks are counted apart from the items.
    t.ui.enderecosAbertos.clear();
    for (const char* imagem : {"ImageFace", "ImageYouTube"})
        QTest::mouseClick(janela.findChild<QLabel*>(QLatin1String(imagem)), Qt::LeftButton);
    EXPECT_EQ(t.ui.enderecosAbertos.size(), 2);
}

// Each view item switches its setting, stores it, and renames itself to the opposite action.
TEST(MainWindowMenus, ViewItemsSwitchThePanelAndTheWindowStateAndStoreThem)
{
    DesktopFixture t;
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    const QString titulo = textoDe(janela, "lblEtapa");
    item(janela, "MostrarConfiguraes1")->trigger();
    EXPECT_FALSE(janela.frmSelBaseConversor->painelConfiguracaoVisivel());
    // Stored in the file at once, not only when the window closes.
    EXPECT_EQ(t.config().valor(secoes_cfg::kConfig, QStringLiteral("MostraConfig")), QStringLiteral("N"));
    EXPECT_EQ(item(janela, "MostrarConfiguraes1")->text(), QStringLiteral("Mostrar Config. Base Conversor"));
    EXPECT_EQ(textoDe(janela, "lblEtapa"), titulo);   // the title stays
    item(janela, "MostrarConfiguraes1")->trigger();
    EXPECT_TRUE(janela.frmSelBaseConversor->painelConfiguracaoVisivel());
    EXPECT_EQ(t.config().valor(secoes_cfg::kConfig, QStringLiteral("MostraConfig")), QStringLiteral("S"));

    item(janela, "CriarAplicaoMaximizada1")->trigger();
    EXPECT_TRUE(janela.windowState() & Qt::WindowMaximized);
    // GetConfigAplicMaxNorm gives M or N, the same letters the start-up test writes to the file.
    EXPECT_EQ(janela.GetConfigAplicMaxNorm(), QStringLiteral("M"));
    EXPECT_EQ(item(janela, "CriarAplicaoMaximizada1")->text(), QStringLiteral("Criar Aplicação Tela Normal"));
    item(janela, "CriarAplicaoMaximizada1")->trigger();
    EXPECT_FALSE(janela.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(janela.GetConfigAplicMaxNorm(), QStringLiteral("N"));
    EXPECT_EQ(item(janela, "CriarAplicaoMaximizada1")->text(), QStringLiteral("Criar Aplicação Maximizada"));
}

// The Close button and the close box each ask exactly one question; with a running thread it is
// the thread question in place of the plain one. Only a Yes closes the window, emits fechada once
// and stops TimerAgendaCnv.
TEST(MainWindowClosing, EachWayOfClosingAsksItsQuestionOnce)
{
    const QString kFechar = QStringLiteral("Deseja realmente fechar o Ostravelt?");
    const QString kThreads = QStringLiteral(
        "Atenção Existem Threads em Execução. Verifique em \"Ferramentas/Gerenciador de Threads\".\r\n"
        "Deseja Realmente Finalizar a Aplicação?");
    struct Caso {
        const char* caso;
        bool threadRodando;
        bool pelaJanela;   // the close box instead of the Close button
        bool resposta;
        QStringList perguntas;
        bool fechou;
    };
    const Caso casos[] = {
        {"button, confirmed", false, false, true, {kFechar}, true},
        {"button, refused", false, false, false, {kFechar}, false},
        {"button with a running thread, confirmed", true, false, true, {kThreads}, true},
        {"button with a running thread, refused", true, false, false, {kThreads}, false},
        {"close box, confirmed", false, true, true, {kFechar}, true},
        {"close box, refused", false, true, false, {kFechar}, false},
        {"close box with a running thread, confirmed", true, true, true, {kThreads}, true},
        {"close box with a running thread, refused", true, true, false, {kThreads}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        DesktopFixture t;
        // MostraConfig is written so that the file exists and the create question is not asked,
        // leaving only the closing question in perguntas.
        gravar(t.config(), secoes_cfg::kConfig, QStringLiteral("MostraConfig"), QStringLiteral("S"));
        if (c.threadRodando)
            registrarThreadRodando(t.dm);
        TfrmPrincipalOstravelt janela(t.dm);
        int fechadas = 0;
        QObject::connect(&janela, &TfrmPrincipalOstravelt::fechada, [&] { ++fechadas; });
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        // Start-up events are handled before the answer is set, so nothing asked during start-up
        // takes this case's answer.
        QCoreApplication::processEvents();
        t.ui.resposta = c.resposta;
        if (c.pelaJanela) {
            // What the window manager sends for Alt+F4 and the title bar's close button.
            QCloseEvent fechar;
            // Sent to the window handle, the path a close from the window manager takes; the
            // event's accepted flag tells whether the close went through.
            QCoreApplication::sendEvent(janela.windowHandle(), &fechar);
            EXPECT_EQ(fechar.isAccepted(), c.fechou);
        } else
            QTest::mouseClick(janela.findChild<QToolButton*>(QStringLiteral("btnFechar")), Qt::LeftButton);
        EXPECT_EQ(t.ui.perguntas, c.perguntas);
        // Visibility and the fechada count must agree: when the close is refused, the window stays
        // and nothing is emitted.
        EXPECT_EQ(janela.isVisible(), !c.fechou);
        EXPECT_EQ(fechadas, c.fechou ? 1 : 0);
        if (c.fechou) {
            EXPECT_FALSE(janela.TimerAgendaCnv->isActive());
        }
    }
}

// encerrarPrograma skips the plain question. Without threads it closes at once; with one it asks
// the thread question, and a No keeps the window.
TEST(MainWindowClosing, EndingForANewStyleAsksOnlyAboutRunningThreads)
{
    const QString kThreads = QStringLiteral(
        "Atenção Existem Threads em Execução. Verifique em \"Ferramentas/Gerenciador de Threads\".\r\n"
        "Deseja Realmente Finalizar a Aplicação?");
    struct Caso {
        bool threadRodando;
        bool resposta;
        QStringList perguntas;
        bool fechou;
    };
    for (const Caso& c : {Caso{false, false, {}, true}, Caso{true, false, {kThreads}, false},
                          Caso{true, true, {kThreads}, true}}) {
        // The number of expected questions tells the cases apart in failures.
        SCOPED_TRACE(c.perguntas.size());
        DesktopFixture t;
        gravar(t.config(), secoes_cfg::kConfig, QStringLiteral("MostraConfig"), QStringLiteral("S"));
        if (c.threadRodando)
            registrarThreadRodando(t.dm);
        TfrmPrincipalOstravelt janela(t.dm);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QCoreApplication::processEvents();
        t.ui.resposta = c.resposta;
        janela.encerrarPrograma();
        EXPECT_EQ(t.ui.perguntas, c.perguntas);
        EXPECT_EQ(janela.isVisible(), !c.fechou);
        // Refused once, the close box asks again what the Close button asks.
        if (!c.fechou) {
            t.ui.perguntas.clear();
            QCloseEvent fechar;
            QCoreApplication::sendEvent(janela.windowHandle(), &fechar);
            EXPECT_EQ(t.ui.perguntas, QStringList{kThreads});
        }
    }
}

// Sair goes through the same path as the Close button: it asks the plain question, and a No keeps
// the window.
TEST(MainWindowClosing, SairRunsTheCloseButton)
{
    DesktopFixture t;
    gravar(t.config(), secoes_cfg::kConfig, QStringLiteral("MostraConfig"), QStringLiteral("S"));
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QCoreApplication::processEvents();
    t.ui.resposta = false;
    item(janela, "Sair1")->trigger();
    EXPECT_EQ(t.ui.perguntas, QStringList{QStringLiteral("Deseja realmente fechar o Ostravelt?")});
    EXPECT_TRUE(janela.isVisible());
}

namespace {

// The configuration the main window connects from at its first showing.
void apontarBaseConhecimento(DesktopFixture& t, const BaseConhecimentoDeTeste& kb)
{
    // UTF8 here, unlike the copied base above; the first showing connects to the test knowledge
    // base's file.
    t.dm.SetIni(secoes_cfg::kBaseOstravelt, QStringLiteral("Firebird"), QString(), kb.arquivo(),
                QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("UTF8"), QStringLiteral("3"),
                QString(), QString());
}

}  // namespace

// With two projects listed, selecting the named one and triggering Agendar opens the schedules
// window with that project's name and sets the schedule dataset's VESK_CONVERSAO_ID parameter to
// its id, without errors.
TEST(MainWindowProjectTree, AgendarOpensTheSchedulesWindowForTheSelectedProject)
{
    DesktopFixture t;
    BaseConhecimentoDeTeste kb;
    // A name with an apostrophe and an accented letter, so the test shows that the name reaches
    // the window unaltered through any quoting or encoding on the way.
    const QString nome = QString::fromUtf8("Vendas d'Água");
    // Created first, so the wanted project is not the only id and the search below must match by
    // id.
    kb.criarProjeto(QStringLiteral("Outro"));
    const int projeto = kb.criarProjeto(nome);
    apontarBaseConhecimento(t, kb);
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    WAIT_UNTIL(t.dm.SQLConectionBaseOstravelt().connected());
    ArvoreProjetos& arvore = janela.frmSelBaseConversor->arvoreProjetos();
    // The tree fills after the connection, so its row count is waited for.
    WAIT_EQ(arvore.modelo().rowCount(), 2);

    // Found by comparing each row's id, not by position, since the tree's order is not set here.
    QModelIndex no;
    for (int linha = 0; linha < arvore.modelo().rowCount(); ++linha)
        if (arvore.modelo().id(arvore.modelo().index(linha, 0)) == projeto)
            no = arvore.modelo().index(linha, 0);
    ASSERT_TRUE(no.isValid());
    arvore.visao()->setCurrentIndex(no);
    QAction* agendar = arvore.item(QStringLiteral("AgendarConverso1"));
    ASSERT_TRUE(agendar->isEnabled()) << "the schedules window exists, so the item is offered";
    agendar->trigger();

    // The schedules window is created as a child of the main window, which is how findChild
    // reaches it.
    auto* agenda = janela.findChild<TfrmAgendarConversao*>();
    ASSERT_NE(agenda, nullptr);
    WAIT_UNTIL(agenda->isVisible());
    EXPECT_EQ(agenda->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), nome);
    EXPECT_EQ(t.dm.datasets().cdsAgendamento().parametro(QStringLiteral("VESK_CONVERSAO_ID")).toInt(), projeto);
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    agenda->close();
}

// One project with one document: Documentação opens the documents window titled with the project's
// name, holding that project's id and its one document.
TEST(MainWindowProjectTree, DocumentacaoOpensTheDocumentsOfTheSelectedProject)
{
    DesktopFixture t;
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("Vendas"));
    kb.inserir(QStringLiteral("VESK_DOCUMENTACAO"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                                     {QStringLiteral("VESK_TITULO"), QStringLiteral("Requisitos")}});
    apontarBaseConhecimento(t, kb);
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    WAIT_UNTIL(t.dm.SQLConectionBaseOstravelt().connected());
    ArvoreProjetos& arvore = janela.frmSelBaseConversor->arvoreProjetos();
    WAIT_EQ(arvore.modelo().rowCount(), 1);
    arvore.visao()->setCurrentIndex(arvore.modelo().index(0, 0));
    QAction* documentacao = arvore.item(QStringLiteral("Documentao1"));
    ASSERT_TRUE(documentacao->isEnabled()) << "the documents window exists, so the item is offered";
    EXPECT_NE(documentacao->toolTip(), QStringLiteral("Disponível em uma próxima versão."));
    documentacao->trigger();

    auto* lista = janela.findChild<TfrmConsDocumentacao*>();
    ASSERT_NE(lista, nullptr);
    WAIT_UNTIL(lista->isVisible());
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Consulta Documentação -> Vendas"));
    EXPECT_EQ(lista->iConv_id(), projeto);
    EXPECT_EQ(lista->modelo().rowCount(), 1);
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    lista->close();
}

// With projects listed but none selected, Next warns once, stays on step 1 and moves the focus to
// the project tree.
TEST(MainWindowProjectTree, NextWithoutAProjectWarnsAndPutsTheFocusOnTheTree)
{
    DesktopFixture t;
    BaseConhecimentoDeTeste kb;
    kb.criarProjeto(QStringLiteral("Vendas"));
    apontarBaseConhecimento(t, kb);
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    // The window is made active first, since the focus moves only within an active window.
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    ArvoreProjetos& arvore = janela.frmSelBaseConversor->arvoreProjetos();
    WAIT_EQ(arvore.modelo().rowCount(), 1);
    // The focus starts on Next, so the later wait shows that the refusal moved it rather than
    // finding it already on the tree.
    janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->setFocus();

    janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->click();
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral(
                               "Selecione Uma Conversão Antes de Prosseguir! \r\nDuplo Clique para Selecionar a Conversão.")});
    EXPECT_EQ(janela.etapaAtual(), 1);
    // Waited for, since the focus may move after the click's handler returns.
    WAIT_UNTIL(arvore.visao()->hasFocus());
}
