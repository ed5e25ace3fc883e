#include "tests/screenshots/first_steps_screenshots.h"

#include "common/config/settings_store.h"
#include "common/kb/firebird_environment.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "desktop/admin/tfrm_login.h"
#include "desktop/app/main_window.h"
#include "desktop/base/desktop_ui_hooks.h"
#include "desktop/base/desktop_windows.h"
#include "desktop/run/run_figures.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_gerenciador_threads.h"
#include "desktop/run/tfrm_prioridade.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/real_databases.h"
#include "tests/support/step6_project.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

const QSize kTela(1366, 768);

// The desktop: every given window that is visible, drawn where it is, in the order given
// (the last on top). Offscreen windows have no frames: what is drawn is their client area.
QPixmap desenharTela(const QList<QWidget*>& janelas, bool telaInteira)
{
    QRect area;
    for (QWidget* w : janelas)
        if (w && w->isVisible())
            area = area.united(w->frameGeometry());
    if (telaInteira)
        area = QRect(QPoint(0, 0), kTela);
    else
        area.adjust(-12, -12, 12, 12);
    QPixmap imagem(area.size());
    imagem.fill(QColor(0x3a, 0x4a, 0x5a));
    QPainter p(&imagem);
    for (QWidget* w : janelas) {
        if (!w || !w->isVisible())
            continue;
        const QPoint onde = w->frameGeometry().topLeft() - area.topLeft();
        p.fillRect(QRect(onde + QPoint(3, 3), w->size()), QColor(0, 0, 0, 70));   // a shadow
        p.drawPixmap(onde, w->grab());
    }
    p.end();
    return imagem;
}

// Runs a command that opens modal dialogs one after the other; each is drawn over the window
// it belongs to (and the wait window, if it were showing) into the next file, then closed
// with the matching result. Says on the standard error where a dialog does not belong.
void capturarDialogos(const std::function<void()>& comando, const QList<QPair<QString, int>>& dialogos,
                      WaitWindow* aguarde)
{
    const int abertos = tratarDialogosDoComando(comando, int(dialogos.size()), [&](QDialog& dialogo, int ordem) {
        const QString& nome = dialogos[ordem].first;
        QWidget* dono = dialogo.parentWidget() ? dialogo.parentWidget()->window() : nullptr;
        if (aguarde && aguarde->isVisible())
            std::fprintf(stderr, "%s: the wait window is showing over the dialog\n", qPrintable(nome));
        if (!dono)
            std::fprintf(stderr, "%s: the dialog belongs to no window\n", qPrintable(nome));
        salvarCaptura(desenharTela({dono, aguarde, &dialogo}, false), nome);
        return dialogos[ordem].second;
    });
    if (abertos < dialogos.size())
        std::fprintf(stderr, "only %d of %d dialogs opened\n", abertos, int(dialogos.size()));
}

void esperar(const std::function<bool()>& condicao, const char* oQue)
{
    if (!QTest::qWaitFor(condicao, 120000))
        std::fprintf(stderr, "gave up waiting for %s\n", oQue);
}

// A new program folder: the first window, the question that offers a knowledge base, its
// creation and step 1 connected; then the project-name question and the status line.
void primeiraJanela()
{
    TempHome pasta;
    DesktopUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    TfrmPrincipalOstravelt janela(dm);
    ui.setJanelaPai(&janela);
    WaitWindow* aguarde = ui.janelas().frmAguarde(true) ? ui.janelas().waitWindow() : nullptr;
    capturarDialogos(
        [&] {
            janela.show();
            esperar([&] { return dm.SQLConectionBaseOstravelt().connected() && !QApplication::activeModalWidget(); },
                    "the new knowledge base");
            QTest::qWait(100);
        },
        {{QStringLiteral("new_user_first_question"), QMessageBox::Yes},
         {QStringLiteral("new_user_base_created"), QMessageBox::Ok}},
        aguarde);
    salvarCaptura(desenharTela({&janela}, true), QStringLiteral("new_user_step1_after_criar"));

    // The project-name question, cancelled.
    ArvoreProjetos& arvore = janela.frmSelBaseConversor->arvoreProjetos();
    capturarDialogos([&] { arvore.item(QStringLiteral("CriarUmaNovaConverso1"))->trigger(); },
                     {{QStringLiteral("new_user_project_name"), QDialog::Rejected}}, aguarde);

    // The thread manager, asked to end a thread while none runs.
    TfrmGerenciadorThreads* gerenciador = janela.gerenciadorThreads();
    gerenciador->show();
    if (!QTest::qWaitForWindowExposed(gerenciador))
        std::fprintf(stderr, "the thread manager was not exposed\n");
    gerenciador->activateWindow();
    QApplication::setActiveWindow(gerenciador);
    capturarDialogos([&] { gerenciador->findChild<QPushButton*>(QStringLiteral("cxBtnFinalizar"))->click(); },
                     {{QStringLiteral("thread_manager_message"), QMessageBox::Ok}}, aguarde);
    gerenciador->hide();

    // Connection diagnostics: a Firebird file and a SQLite source that are not there.
    QApplication::setActiveWindow(&janela);
    capturarDialogos(
        [&] {
            dm.ConectarBase(QStringLiteral("Firebird"), QString(), QDir(pasta.path()).filePath(QStringLiteral("nao-existe.fdb")),
                            QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"),
                            QStringLiteral("3"), &dm.SQLConectionBaseOrigem(), false, false, QString(), nullptr, nullptr);
            dm.ConectarBase(QStringLiteral("PostgreSQL"), QStringLiteral("127.0.0.1"), QStringLiteral("vendas"),
                            QStringLiteral("postgres"), QStringLiteral("x"), QString(), QString::number(closedLocalPort()),
                            nullptr, false, false, QString(), &dm.ZConnectionOrigem(), nullptr);
        },
        {{QStringLiteral("diagnostic_firebird"), QMessageBox::Ok}, {QStringLiteral("diagnostic_postgresql"), QMessageBox::Ok}},
        aguarde);

    // The end of a run on the status line.
    const FigurasFinais f = CalcularFigurasFinais(QDateTime::currentDateTime(), 12000, 600000, true, 3);
    emit janela.frmFrameExecConversaoP->execucaoFinalizada(f.status);
    QTest::qWait(50);
    salvarCaptura(janela.grab(), QStringLiteral("new_user_status_line"));
    // The same window at the first window's size on a laptop, and at the laptop screen's size.
    for (const QSize tamanho : {QSize(680, 699), kTela}) {
        janela.resize(tamanho);
        QTest::qWait(50);
        salvarCaptura(janela.grab(), QStringLiteral("new_user_status_line_%1x%2").arg(tamanho.width()).arg(tamanho.height()));
    }
    janela.hide();
}

// "Criar" with the character set UTF8: the question before it, and the refusal of the base
// made after Yes (its character set keeps three upgrade steps out).
void baseUtf8()
{
    TempHome pasta;
    QTemporaryDir dados;
    DesktopUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    TfrmPrincipalOstravelt janela(dm);
    ui.setJanelaPai(&janela);
    WaitWindow* aguarde = ui.janelas().frmAguarde(true) ? ui.janelas().waitWindow() : nullptr;
    // A new program folder: the offer of a local base is declined.
    tratarDialogosDoComando(
        [&] {
            janela.show();
            QTest::qWait(100);
        },
        1, [](QDialog&, int) { return int(QMessageBox::No); });
    TfrmFrameSourceDatabase& etapa1 = *janela.frmSelBaseConversor;
    etapa1.preencherConexao({QString(), QDir(dados.path()).filePath(QStringLiteral("Ostravelt.FDB")), QStringLiteral("SYSDBA"),
                             QStringLiteral("masterkey"), QStringLiteral("UTF8"), QStringLiteral("3")});
    capturarDialogos([&] { etapa1.findChild<QPushButton*>(QStringLiteral("btnCriar"))->click(); },
                     {{QStringLiteral("new_user_utf8_question"), QMessageBox::Yes},
                      {QStringLiteral("new_user_utf8_created"), QMessageBox::Ok},
                      {QStringLiteral("new_user_utf8_refused"), QMessageBox::Ok}},
                     aguarde);
    janela.hide();
}

// User control on: the main window connects at its first showing and asks for the login.
void janelaDeLogin()
{
    TempHome pasta;
    QTemporaryDir dados;
    const QString arquivo = copyOfKnowledgeBase(dados.path());
    DesktopUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    if (conectarBaseConhecimento(dm, arquivo)) {
        GetConfiguracao(QStringLiteral("ATIVA_CONTROLE_USUARIO"), QStringLiteral("N"), dm.SQLConectionBaseOstravelt(), ui);
        SetConfiguracao(QStringLiteral("ATIVA_CONTROLE_USUARIO"), QStringLiteral("S"), dm.SQLConectionBaseOstravelt(), ui);
        dm.SetIni(QStringLiteral("BaseOstravelt"), QStringLiteral("Firebird"), QString(), arquivo, QStringLiteral("SYSDBA"),
                  QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"), QStringLiteral("3"), QString(), QString());
        dm.SQLConectionBaseOstravelt().close();
    }
    TfrmPrincipalOstravelt janela(dm);
    ui.setJanelaPai(&janela);
    janela.show();
    TfrmLogin* login = nullptr;
    esperar([&] { return (login = janela.frmSelBaseConversor->janelaLogin()) != nullptr && login->isVisible(); },
            "the login window");
    if (login) {
        QTest::qWait(100);
        const QPoint meioJanela = janela.frameGeometry().center();
        const QPoint meioLogin = login->frameGeometry().center();
        if ((meioJanela - meioLogin).manhattanLength() > 2)
            std::fprintf(stderr, "the login is off the main window's centre by %d,%d\n", meioLogin.x() - meioJanela.x(),
                         meioLogin.y() - meioJanela.y());
        salvarCaptura(desenharTela({&janela, login}, true), QStringLiteral("login_over_main_window"));
        login->findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("SYSDBA"));
        login->findChild<QLineEdit*>(QStringLiteral("edtSenha"))->setText(QStringLiteral("masterkey"));
        login->findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    }
    janela.hide();
}

// Step 6 after a whole run: its figures stay, the log ends with the run's end.
void execucaoFinalizada()
{
    ProjetoEtapa6 p(20000, 5000);
    TfrmFrameExecConversao frame(p.dm());
    frame.resize(640, 440);
    assentarJanela(frame);
    frame.entrarEtapa();
    frame.ExecutarConversao(QStringLiteral("btnExecutar"));
    TfrmPrioridade* prioridade = nullptr;
    esperar([&] { return (prioridade = frame.findChild<TfrmPrioridade*>()) != nullptr && prioridade->isVisible(); },
            "the priority dialog");
    if (prioridade)
        QTest::mouseClick(prioridade->findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
    esperar([&] { return frame.execucoesAtivas() == 0; }, "the run");
    QTest::qWait(150);
    salvarCaptura(frame.grab(), QStringLiteral("step6_finished"));
}

// Step 6 after a run that its error limit stopped: the frame says so, with what the run
// left in the target and its errors.
void execucaoAbortadaPorErros()
{
    ProjetoEtapa6 p(20000, 5000);
    execOnSqlite(p.destino, {QStringLiteral("DROP TABLE PEDIDOS"),
                             QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), CHECK (ID <> 1200))")});
    TfrmFrameExecConversao frame(p.dm());
    frame.resize(640, 440);
    assentarJanela(frame);
    frame.entrarEtapa();
    if (QSpinBox* erros = frame.findChild<QSpinBox*>(QStringLiteral("SpintNumMaxErros")))
        erros->setValue(1);
    frame.ExecutarConversao(QStringLiteral("btnExecutar"));
    TfrmPrioridade* prioridade = nullptr;
    esperar([&] { return (prioridade = frame.findChild<TfrmPrioridade*>()) != nullptr && prioridade->isVisible(); },
            "the priority dialog");
    if (prioridade)
        QTest::mouseClick(prioridade->findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
    esperar([&] { return frame.execucoesAtivas() == 0; }, "the run");
    QTest::qWait(150);
    salvarCaptura(frame.grab(), QStringLiteral("step6_stopped_by_errors"));
}

// Step 6 after a bulk insert into Firebird whose load met a key the target already held:
// the log closes the table and the run, and the frame says the run ended by a failure,
// with what it left in the target and its errors.
void bulkInsertComFalha()
{
    ProjetoEtapa6 p(3, 1);
    BaseDeTeste alvo(BaseReal::Firebird);
    if (!alvo.disponivel())
        return;
    alvo.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"),
                   QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'alvo')")});
    p.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TP_EXEC = 2 WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                  {p.tabelaClientes});
    // The embedded engine reads external files under the bulk folder of the program folder.
    QTemporaryDir pasta(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kSubpastaBulkFirebird)
                        + QStringLiteral("/captura-XXXXXX"));
    for (const char* nome : {"BLKINS_CAMARQ_FISICO_FB", "BLKINS_CAMARQ_MAPEADO_FB"}) {
        GetConfiguracao(QLatin1String(nome), p.kb.conexao(), p.t.ui);
        SetConfiguracao(QLatin1String(nome), pasta.path(), p.kb.conexao(), p.t.ui);
    }
    DbConnection& destino = ConexaoDoModulo(p.dm(), *GetClasseConexao(alvo.tipoBase()), false);
    destino.open(alvo.conexao().settings());
    p.dm().contexto().alterar([&](ContextoExecucao& c) {
        c.TipoBaseDestino = alvo.tipoBase();
        c.TabelasSelecionadas = p.linhaClientes();
    });
    {
        TfrmFrameExecConversao frame(p.dm());
        frame.resize(640, 440);
        assentarJanela(frame);
        frame.entrarEtapa();
        frame.ExecutarConversao(QStringLiteral("BulkInsert1"));
        TfrmPrioridade* prioridade = nullptr;
        esperar([&] { return (prioridade = frame.findChild<TfrmPrioridade*>()) != nullptr && prioridade->isVisible(); },
                "the priority dialog");
        if (prioridade)
            QTest::mouseClick(prioridade->findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
        esperar([&] { return frame.execucoesAtivas() == 0; }, "the bulk insert");
        QTest::qWait(150);
        salvarCaptura(frame.grab(), QStringLiteral("step6_bulk_failed"));
    }
    destino.close();
}

}  // namespace

void prepararTelaDasCapturas()
{
    const QString arquivo = QDir::temp().filePath(QStringLiteral("ostravelt-tela-capturas.json"));
    QFile json(arquivo);
    if (json.open(QIODevice::WriteOnly | QIODevice::Truncate))
        json.write(QStringLiteral("{ \"screens\": [ { \"name\": \"tela\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                                  "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }")
                       .arg(kTela.width())
                       .arg(kTela.height())
                       .toUtf8());
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(arquivo));
}

void salvarPrimeirosPassos()
{
    primeiraJanela();
    baseUtf8();
    janelaDeLogin();
    execucaoFinalizada();
    execucaoAbortadaPorErros();
    bulkInsertComFalha();
}
