// Renders the desktop program's windows offscreen into PNG files, filled from a small
// fixture knowledge base, so that they can be looked at as a user would (run through
// scripts/screenshots.sh). Not a test: it asserts nothing.
#include "common/config/config_file.h"
#include "common/kb/firebird_environment.h"
#include "desktop/app/main_window.h"
#include "desktop/app/splash_screen.h"
#include "desktop/app/tfrm_aparencia.h"
#include "desktop/app/tfrm_contato.h"
#include "desktop/app/tfrm_requisitos.h"
#include "desktop/app/tfrm_verificar_atualizacao.h"
#include "desktop/app/visual_styles.h"
#include "desktop/base/desktop_ui_hooks.h"
#include "desktop/base/desktop_windows.h"
#include "desktop/base/memo_viewer.h"
#include "desktop/base/text_gauge.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "dbaccess/repository/project_repository_tree.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/screenshots/admin_screenshots.h"
#include "tests/screenshots/code_editors_screenshots.h"
#include "tests/screenshots/docs_screenshots.h"
#include "tests/screenshots/first_steps_screenshots.h"
#include "tests/screenshots/editors_screenshots.h"
#include "tests/screenshots/mappings_screenshots.h"
#include "tests/screenshots/hooks_screenshots.h"
#include "tests/screenshots/wizard_screenshots.h"
#include "tests/screenshots/run_screenshots.h"
#include "tests/screenshots/schema_tools_screenshots.h"
#include "tests/screenshots/step4_screenshots.h"
#include "tests/screenshots/step4_tabs_screenshots.h"
#include "tests/screenshots/variables_screenshots.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/sample_record_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// The main window with one of its menus open, drawn where it would drop down.
void salvarMenu(TfrmPrincipalOstravelt& janela, const char* nomeMenu, const QString& arquivo,
                const char* subMenu = nullptr)
{
    // The title's rectangle in the menu bar gives the drop point at its bottom-left. It is mapped
    // to global coordinates for the popup and to window coordinates for the composite.
    auto* menu = janela.findChild<QMenu*>(QLatin1String(nomeMenu));
    QMenuBar* barra = janela.menuBar();
    const QRect titulo = barra->actionGeometry(menu->menuAction());
    menu->popup(barra->mapToGlobal(titulo.bottomLeft()));
    QTest::qWait(50);
    const QPixmap fundo = janela.grab();
    const QPoint origem = barra->mapTo(&janela, titulo.bottomLeft());
    QMenu* sub = subMenu ? janela.findChild<QMenu*>(QLatin1String(subMenu)) : nullptr;
    const QPixmap imagem = comMenuAberto(fundo, *menu, origem, sub);
    menu->hide();
    salvarCaptura(imagem, arquivo);
}

}  // namespace

int main(int argc, char** argv)
{
    prepararTelaDasCapturas();
    QApplication app(argc, argv);
    instalarTraducaoQt(app);
    // The first argument, when given, is the output folder. Otherwise docs/screenshots is used.
    // Either way the folder is created.
    definirPastaCapturas(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    // Prepared before any fixture connects, and closed by EncerrarFirebird once every group is
    // done.
    PrepararAmbienteFirebird();
    {
        // This fixture and its project serve only the windows inside this block. The groups called
        // after it build projects of their own.
        DesktopFixture t;
        const QString base = t.conectarBaseConhecimento();
        DbConnection& kb = t.dm.SQLConectionBaseOstravelt();
        const int projeto = InserirProjetoKb(kb, QStringLiteral("Migração Clientes ERP"));
        // Writes the knowledge-base connection into the configuration, which the main windows
        // connect from.
        t.dm.SetIni(secoes_cfg::kBaseOstravelt, QStringLiteral("Firebird"), QString(), base,
                    QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"),
                    QStringLiteral("3"), QString(), QString());
        // The caption and the current project id go into the shared context that the windows read.
        t.dm.contexto().alterar([&](ContextoExecucao& c) {
            c.CaptionConversaoSelecionada = QStringLiteral("Projeto Selecionado: Migração Clientes ERP");
            c.ConversaoAtualId = projeto;
        });

        // The main window connects the knowledge base itself at its first showing.
        kb.close();
        {
            kb.close();   // the window connects at its first showing
            TfrmPrincipalOstravelt janela(t.dm);
            assentarJanela(janela);
            // Waits up to 20 s for the connection. On failure it prints the errors that the
            // fixture's ui collected and still captures the window.
            if (!QTest::qWaitFor([&] { return kb.connected(); }, 20000))
                std::fprintf(stderr, "the main window did not connect the knowledge base: %s\n",
                             qPrintable(t.ui.erros.join(QLatin1Char('\n'))));
            salvarCaptura(janela.grab(), QStringLiteral("main_window"));
            salvarMenu(janela, "mnuArquivo", QStringLiteral("menu_arquivo"));
            salvarMenu(janela, "mnuFerramentas", QStringLiteral("menu_ferramentas"));
            salvarMenu(janela, "mnuVisao", QStringLiteral("menu_visao"));
            salvarMenu(janela, "mnuAjuda", QStringLiteral("menu_ajuda"), "Segurana1");
            // The panel is hidden for one picture, then shown again before the resize.
            janela.frmSelBaseConversor->setPainelConfiguracaoVisivel(false);
            // The layout moves the project tree up only when its pending request is handled.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            salvarCaptura(janela.grab(), QStringLiteral("main_window_panel_hidden"));
            janela.frmSelBaseConversor->setPainelConfiguracaoVisivel(true);
            janela.resize(1100, 780);
            QTest::qWait(50);
            salvarCaptura(janela.grab(), QStringLiteral("main_window_large"));
            janela.hide();
        }

        {
            DesktopWindows janelas;
            TfrmAguarde* aguarde = janelas.frmAguarde(true);
            aguarde->setTextoLinha(QStringLiteral("Aguarde Consultando Tabelas..."));
            aguarde->mostrar();
            salvarCaptura(janelas.waitWindow()->grab(), QStringLiteral("wait_window"));
            aguarde->fechar();
            AlertPopup& alerta = janelas.alertPopup(AlertaJanela::Geral);
            alerta.setTextoPrimeiraMensagem(
                QStringLiteral("<B><FONT color := \"#000080\">Base Ostravelt Conectada com Sucesso</FONT></B"));
            alerta.mostrar();
            // Set to full opacity just before the grab, so the picture does not depend on the
            // opacity the popup had.
            alerta.setWindowOpacity(1.0);
            salvarCaptura(alerta.grab(), QStringLiteral("alert"));
            alerta.hide();
        }

        // Three ignored exceptions for the project, inserted with bound values. The result of exec
        // is not checked.
        for (const char* mensagem : {"Lock conflict on no wait transaction", "violation of FOREIGN KEY constraint",
                                     "arithmetic exception, numeric overflow, or string truncation"}) {
            QSqlQuery q(kb.database());
            q.prepare(QStringLiteral("INSERT INTO VESK_EXCEPTION_IGNORE (VESK_CONVERSAO_ID, VESK_EXCEPTION_IGNORE_MESSAGE,"
                                     " VESK_EXCEPTION_IGNORE_ACTIVE) VALUES (?, ?, 'S')"));
            q.addBindValue(projeto);
            q.addBindValue(QString::fromUtf8(mensagem));
            q.exec();
        }
        {
            // Browse, then edit with the second tab, then cancel, then browse again at a larger
            // size.
            SampleRecordWindow janela(t.dm, projeto);
            janela.resize(640, 420);
            salvarJanela(janela, QStringLiteral("record_browse"));
            QTest::mouseClick(janela.findChild<QAbstractButton*>(QStringLiteral("btnAlterar")), Qt::LeftButton);
            janela.findChild<QTabWidget*>(QStringLiteral("pgcCampos"))->setCurrentIndex(1);
            salvarJanela(janela, QStringLiteral("record_edit"));
            QTest::mouseClick(janela.findChild<QAbstractButton*>(QStringLiteral("btnCancelar")), Qt::LeftButton);
            janela.resize(1000, 650);
            salvarJanela(janela, QStringLiteral("record_browse_large"));
        }
        {
            TAFrm visor(QStringLiteral("Mensagem"), QStringLiteral("Lock conflict on no wait transaction\n"
                                                                     "deadlock\nupdate conflicts with concurrent update"),
                        nullptr);
            visor.resize(300, 120);
            salvarJanela(visor, QStringLiteral("memo_viewer"));
        }
        {
            QWidget moldura;
            auto* layout = new QVBoxLayout(&moldura);
            // Three gauges at 0, 35 and 100 of 100. Only the middle one gets a custom text.
            for (int progresso : {0, 35, 100}) {
                auto* gauge = new TextGauge(&moldura);
                gauge->setMaxValue(100);
                gauge->setProgress(progresso);
                gauge->setBackColor(moldura.palette().color(QPalette::Button));
                gauge->setForeColor(QColor(128, 128, 128));
                if (progresso == 35)
                    gauge->setTexto(QStringLiteral("Tabela CLIENTES - Registro 350 de 1000"));
                layout->addWidget(gauge);
            }
            moldura.resize(420, 90);
            salvarJanela(moldura, QStringLiteral("text_gauge"));
        }
        {
            TfrmContato janela(t.dm);
            salvarJanela(janela, QStringLiteral("contato"));
        }
        {
            TfrmAparencia janela(t.dm);
            salvarJanela(janela, QStringLiteral("aparencia"));
        }
        {
            TfrmRequisitos janela(t.dm);
            salvarJanela(janela, QStringLiteral("requisitos"));
        }
        {
            TfrmVerificarAtualizacao janela(t.dm);
            salvarJanela(janela, QStringLiteral("verificar_atualizacao"));
        }
        {
            TfrmSplash splash;
            splash.iniciar();
            // Waits nine of the splash's steps before the grab.
            QTest::qWait(TfrmSplash::kPassoMs * 9);
            salvarCaptura(splash.grab(), QStringLiteral("splash"));
        }
        // salvarCaptura is passed in, so the wizard's pictures go to the same folder.
        SalvarTelasAssistente(t.dm, projeto, salvarCaptura);
        // Reconnects when the wizard's screens left the knowledge base closed, since the code
        // below reads it.
        if (!kb.connected())
            conectarBaseConhecimento(t.dm, base);

        {
            // The project tree of step 1, its menu, and the questions of its package commands,
            // answered by the real dialogs.
            DesktopUiHooks dialogos;
            // A second data module, connected to the same base file, used only for the tree and
            // its dialogs.
            TDMOstravelt dmArvore(Programa::Desktop, dialogos);
            if (!conectarBaseConhecimento(dmArvore, base))
                std::fprintf(stderr, "the project tree could not connect the knowledge base\n");
            DbConnection& kbArvore = dmArvore.SQLConectionBaseOstravelt();
            // Clientes and Financeiro sit at the root, with Sistemas legados under Clientes. The
            // projects are spread over them, and one has no folder. atual is the project selected
            // below.
            const int clientes = GravarNovaPasta(kbArvore, QStringLiteral("Clientes"), std::nullopt);
            const int legado = GravarNovaPasta(kbArvore, QStringLiteral("Sistemas legados"), clientes);
            GravarNovaPasta(kbArvore, QStringLiteral("Financeiro"), std::nullopt);
            GravarNovoProjeto(kbArvore, QString::fromUtf8("Importação de Pedidos d'Água"), clientes);
            const int atual = GravarNovoProjeto(kbArvore, QStringLiteral("Cadastro de Clientes"), clientes);
            GravarNovoProjeto(kbArvore, QStringLiteral("Clientes do ERP antigo"), legado);
            GravarNovoProjeto(kbArvore, QStringLiteral("Rascunho sem pasta"), std::nullopt);
            dmArvore.contexto().alterar([](ContextoExecucao& c) { c.IdiomaSistema = QStringLiteral("Português(Brasil)"); });

            ArvoreProjetos arvore(dmArvore);
            dialogos.setJanelaPai(&arvore);
            arvore.resize(560, 340);
            arvore.CarregarArvore();
            assentarJanela(arvore);
            VisaoArvoreProjetos* visao = arvore.visao();
            visao->expandAll();
            const ModeloArvoreProjetos& modelo = arvore.modelo();
            const QModelIndex noAtual = modelo.localizar(TipoNoArvore::Projeto, atual, 1);
            visao->setCurrentIndex(noAtual);
            arvore.SelecionarProjeto();
            QTest::qWait(50);
            salvarCaptura(arvore.grab(), QStringLiteral("project_tree"));

            // The click handler and the menu refresh run before the capture, so the menu's actions
            // match the selected node.
            arvore.lstListaConveraoClick();
            arvore.AtualizarMenu();
            // The centre of the node's rectangle, mapped from the viewport to the tree widget, is
            // where the menu opens.
            const QPoint ponto = visao->viewport()->mapTo(&arvore, visao->visualRect(noAtual).center());
            salvarMenuFlutuante(arvore, *arvore.menu(), ponto, QStringLiteral("project_tree_menu"),
                                arvore.menu()->findChild<QMenu*>(QStringLiteral("ExportarImportar1Menu")));
            const QModelIndex noPasta = modelo.localizar(TipoNoArvore::Pasta, clientes, 0);
            visao->setCurrentIndex(noPasta);
            arvore.lstListaConveraoClick();
            arvore.AtualizarMenu();
            salvarMenuFlutuante(arvore, *arvore.menu(), visao->viewport()->mapTo(&arvore, visao->visualRect(noPasta).center()),
                                QStringLiteral("project_tree_menu_folder"));

            // Export: the save dialog proposes the project's name; cancelled.
            visao->setCurrentIndex(noAtual);
            salvarDialogosDoComando([&] { arvore.item(QStringLiteral("ExportarProjeto1"))->trigger(); },
                                    {{QStringLiteral("project_export_question"), QDialog::Rejected}});
            // Import into the folder: the notice about public variables, then the question; No.
            visao->setCurrentIndex(noPasta);
            arvore.lstListaConveraoClick();
            salvarDialogosDoComando([&] { arvore.item(QStringLiteral("ImportarProjeto1"))->trigger(); },
                                    {{QStringLiteral("project_import_notice"), QMessageBox::Ok},
                                     {QStringLiteral("project_import_question"), QMessageBox::No}});
            arvore.hide();
            kbArvore.close();
        }
        // The main window under each named style, to check that every palette reads well.
        for (const QString& estilo : NomesEstilosVisuais().mid(1)) {
            const QPalette antes = app.palette();
            AplicarEstiloVisual(app, estilo);
            kb.close();   // each window connects at its first showing
            {
                TfrmPrincipalOstravelt janela(t.dm);
                assentarJanela(janela);
                // Lower case with spaces turned into underscores: "Dark Blue" becomes
                // style_dark_blue.
                QString nome = estilo.toLower();
                nome.replace(QLatin1Char(' '), QLatin1Char('_'));
                salvarCaptura(janela.grab(), QStringLiteral("style_") + nome);
                janela.hide();
            }
            app.setPalette(antes);
        }
        {
            // The administration windows go last: creating a base in step 1 rewrites the
            // configuration that the main windows above connect from.
            kb.close();   // the window connects at its first showing
            TfrmPrincipalOstravelt janela(t.dm);
            assentarJanela(janela);
            if (!QTest::qWaitFor([&] { return kb.connected(); }, 20000))
                std::fprintf(stderr, "the knowledge base is not connected for the administration windows\n");
            janela.hide();
            // The menu bar is passed in after the window is hidden, so the administration windows
            // are opened from its menus.
            salvarJanelasAdministracao(t, janela.menuBar());
        }
    }
    // Runs after the fixture above is destroyed. The run windows take the folder explicitly, while
    // the other groups use the shared one.
    salvarJanelasExecucao(pastaCapturas());
    salvarJanelasEditores();
    salvarJanelasEtapa4();
    salvarJanelasDocumentacao();
    salvarJanelasFerramentasEsquema();
    salvarAbasEtapa4();
    salvarPrimeirosPassos();
    salvarJanelasGatilhos();
    salvarJanelasVariaveis();
    salvarJanelasDepara();
    salvarJanelasEditoresCodigo();
    EncerrarFirebird();
    return 0;
}
