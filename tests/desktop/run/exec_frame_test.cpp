// Step 6 driven as a user drives it, headless, over a real knowledge base and real SQLite
// source and target: the priority dialog answered by its own buttons, the run started as
// a conversion thread, its log, figures and registry rows painted from what it stored;
// the thread manager's suspend, resume and stop; the ignored exceptions; the log's menu;
// a bulk insert into Firebird that fails, then runs again.
#include "common/config/settings_store.h"
#include "common/kb/firebird_environment.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/runtime/thread_registry.h"
#include "desktop/base/text_gauge.h"
#include "desktop/run/run_command.h"
#include "desktop/run/tfrm_cad_exception_ignore.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_gerenciador_threads.h"
#include "desktop/run/tfrm_prioridade.h"
#include "engine/run/conversion_thread.h"
#include "desktop/run/thread_registry_model.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "tests/support/real_databases.h"
#include "tests/support/step6_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
// The long limit, used both for a run to end and for a gauge to reach a figure; the dialog waits
// below use 5s instead.
constexpr auto kEspera = 120s;

// Looks a child up by object name. A missing name is reported as a non-fatal failure that names
// it, and the null pointer is still returned to the caller.
template <typename T>
T* filho(QObject& pai, const char* nome)
{
    T* w = pai.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// The priority dialog the frame opened, once it shows.
TfrmPrioridade* dialogoPrioridade(QWidget& frame)
{
    // Stays null if the dialog never shows within 5s. The lambda reassigns d on each poll and only
    // succeeds once the dialog exists and is visible, so callers check the result with ASSERT_NE.
    TfrmPrioridade* d = nullptr;
    waitUntil([&] { return (d = frame.findChild<TfrmPrioridade*>()) != nullptr && d->isVisible(); }, 5s);
    return d;
}

// Runs a command and answers the priority dialog with its Ok button (or Cancel).
void comandar(TfrmFrameExecConversao& frame, const QString& componente, bool ok = true, int prioridade = 3)
{
    // The component name picks the command. This call only opens the priority dialog; the run
    // starts when the dialog is answered.
    frame.ExecutarConversao(componente);
    TfrmPrioridade* d = dialogoPrioridade(frame);
    ASSERT_NE(d, nullptr);
    // Set before the click so that the run takes it. In the first test, 2 gives
    // campos().prioridade 2 and the registry value "tpLower".
    d->setPrioridade(prioridade);
    // ok chooses btnExecutar; false chooses btnCancel, which starts nothing.
    QTest::mouseClick(d->findChild<QPushButton*>(ok ? QStringLiteral("btnExecutar") : QStringLiteral("btnCancel")),
                      Qt::LeftButton);
    // Waits until the dialog is no longer a child of the frame, so that execucoesAtivas is read
    // after the answer took effect. An ASSERT failing here ends only this helper, not the calling
    // test.
    ASSERT_TRUE(waitUntil([&] { return frame.findChild<TfrmPrioridade*>() == nullptr; }, 5s));
}

// Polls the frame's count of live runs until it is zero, for at most kEspera. It returns false on
// timeout, so callers wrap it in ASSERT_TRUE.
bool aguardarFim(TfrmFrameExecConversao& frame)
{
    return waitUntil([&] { return frame.execucoesAtivas() == 0; }, kEspera);
}

// The run log is the plain-text memo named cxMemLogs; its first line is the header "Log´s das
// Execuções".
QString textoLog(TfrmFrameExecConversao& frame) { return frame.findChild<QPlainTextEdit*>(QStringLiteral("cxMemLogs"))->toPlainText(); }

}  // namespace

// A full run over both tables: the source holds 30 CLIENTES and 20 PEDIDOS rows, the counts
// checked on the target below.
TEST(Step6Frame, ATwoTableRunLogsCountsAndRegistersAsItRan)
{
    ProjetoEtapa6 p(30, 20);
    TfrmFrameExecConversao frame(p.dm());
    // The spy is attached before anything runs, so the single end-of-run signal is caught.
    QSignalSpy finalizada(&frame, &TfrmFrameExecConversao::execucaoFinalizada);
    frame.show();
    // Entering the step leaves the log holding only its header.
    frame.entrarEtapa();
    EXPECT_EQ(textoLog(frame), QStringLiteral("Log´s das Execuções"));

    comandar(frame, QStringLiteral("btnExecutar"), true, 2);
    ASSERT_EQ(frame.execucoesAtivas(), 1);
    // The shared_ptr keeps the thread object alive, so numero() and campos() can still be read
    // after the run ends.
    const std::shared_ptr<TExecutarScript> thread = frame.threads().front();
    // The frame's defaults reach the fields: type 1 for btnExecutar, 10 errors at most, a commit
    // every 500 records, abort on errors, no schedule id, and the project's table lines.
    EXPECT_EQ(thread->campos().TipoExecucao, 1);
    EXPECT_EQ(thread->campos().prioridade, 2);
    EXPECT_EQ(thread->campos().NumMaxErros, 10);
    EXPECT_EQ(thread->campos().CommitarCadaRegt, 500);
    EXPECT_TRUE(thread->campos().AbortScriptErros);
    EXPECT_TRUE(thread->campos().Agendamento_id.isEmpty());
    EXPECT_EQ(thread->campos().TabelasSelecionadas, p.linhasTabelas());
    ASSERT_TRUE(aguardarFim(frame));

    // Each target table holds exactly as many rows as its source.
    EXPECT_EQ(p.linhasDestino(QStringLiteral("CLIENTES")), 30);
    EXPECT_EQ(p.linhasDestino(QStringLiteral("PEDIDOS")), 20);
    const QString log = textoLog(frame);
    // The thread number as text; every per-table end line and the final log line carry it.
    const QString th = QString::number(thread->numero());
    EXPECT_TRUE(log.startsWith(QStringLiteral("Log´s das Execuções\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO CONVERSÃO/MIGRAÇÃO TABELA(CLIENTES) THREAD(") + th)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO CONVERSÃO/MIGRAÇÃO TABELA(PEDIDOS) THREAD(") + th)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO PROCESSO DATA/HORA("))) << log.toStdString();

    // One thread row for the run, marked terminated, with priority 2 stored by its name "tpLower".
    const std::vector<LinhaThread> threads = p.dm().registroThreads().threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].THREAD, thread->numero());
    EXPECT_EQ(threads[0].STATUS, kStatusTerminated);
    EXPECT_EQ(threads[0].PRIORIDADE, QStringLiteral("tpLower"));
    QStringList tabelas;
    // One table row per converted table, each tied to this thread and terminated. The names are
    // sorted because their order is not part of the check.
    for (const LinhaTabelaThread& t : p.dm().registroThreads().tabelas()) {
        EXPECT_EQ(t.THREAD, thread->numero());
        EXPECT_EQ(t.STATUS, kStatusTerminated);
        tabelas << t.TABELA;
    }
    tabelas.sort();
    EXPECT_EQ(tabelas, (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")}));
    // The progress was never asked for: no gauge. The run's last figures stay on the frame
    // after its end, and the end is the log's last line and told to the status line.
    EXPECT_FALSE(filho<TextGauge>(frame, "GaugeExecCv")->isVisible());
    // "Tempo: 00:00:" means the elapsed time is shown as hh:mm:ss and the run took under a minute.
    EXPECT_TRUE(filho<QLabel>(frame, "Label4")->isVisible());
    EXPECT_TRUE(filho<QLabel>(frame, "Label4")->text().startsWith(QStringLiteral("Tempo: 00:00:")));
    EXPECT_TRUE(filho<QLabel>(frame, "Label1")->isVisible());
    // 50 written rows is 30 CLIENTES plus 20 PEDIDOS.
    EXPECT_TRUE(filho<QLabel>(frame, "Label1")->text().startsWith(
        QStringLiteral("Execução finalizada\nRegistros gravados: 50 - Erros: 0\nRegistros por Segundo: ")))
        << filho<QLabel>(frame, "Label1")->text().toStdString();
    // section with index -1 is the text after the last newline, that is, the log's last line.
    const QString ultima = log.section(QLatin1Char('\n'), -1);
    EXPECT_TRUE(ultima.startsWith(QStringLiteral("Execução Finalizada Data/Hora("))) << ultima.toStdString();
    EXPECT_TRUE(ultima.contains(QStringLiteral(" Registros Gravados: 50 Erros: 0 Tempo: 00:00:"))) << ultima.toStdString();
    EXPECT_TRUE(ultima.endsWith(QStringLiteral("Thread(") + th + QLatin1Char(')'))) << ultima.toStdString();
    // Exactly one end signal; its first argument is the status-line text.
    ASSERT_EQ(finalizada.count(), 1);
    EXPECT_TRUE(finalizada.first().first().toString().startsWith(QStringLiteral("Execução finalizada em ")));
    EXPECT_TRUE(finalizada.first().first().toString().contains(QStringLiteral("Registros gravados: 50, erros: 0,")))
        << finalizada.first().first().toString().toStdString();
}

// Each option set on the frame before the command must arrive in the thread's fields.
TEST(Step6Frame, OptionsOfTheFrameReachTheRun)
{
    ProjetoEtapa6 p(5, 5);
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    filho<QCheckBox>(frame, "chkBoxMostrarScript")->setChecked(true);
    filho<QCheckBox>(frame, "chkAbortScriptErro")->setChecked(false);
    filho<QCheckBox>(frame, "chkIgnoreExcecao")->setChecked(true);
    filho<QSpinBox>(frame, "SpintNumMaxErros")->setValue(7);
    filho<QSpinBox>(frame, "SpindComitarReg")->setValue(3);
    // Clicked rather than set, so the frame's click handler runs. It shows the performance
    // warning, recorded by the test UI in avisos, and the box stays ticked.
    QTest::mouseClick(filho<QCheckBox>(frame, "chboxProgresso"), Qt::LeftButton);
    EXPECT_EQ(p.t.ui.avisos,
              QStringList{QStringLiteral("Atenção ao selecionar esta opção o sistema irá ter uma perca na performance do processo.")});
    EXPECT_TRUE(filho<QCheckBox>(frame, "chboxProgresso")->isChecked());

    // ExecutarScript1 takes the same options as btnExecutar.
    comandar(frame, QStringLiteral("ExecutarScript1"));
    const CamposExecutarScript c = frame.threads().front()->campos();
    EXPECT_TRUE(c.MostrarScript);
    EXPECT_FALSE(c.AbortScriptErros);
    EXPECT_TRUE(c.IgnoreExceptions);
    EXPECT_TRUE(c.ProgressBar);
    EXPECT_EQ(c.NumMaxErros, 7);
    EXPECT_EQ(c.CommitarCadaRegt, 3);
    // The run is tied to the project's conversion id, and both ends are the SQLite databases of
    // the project.
    EXPECT_EQ(c.ConversaoId, p.projeto);
    EXPECT_EQ(c.TpBaseOrg, QStringLiteral("SQLite"));
    EXPECT_EQ(c.TpBaseDest, QStringLiteral("SQLite"));
    // Each end has either a built-in or a custom connection; which one is not checked.
    EXPECT_TRUE(c.ZConnectOrig || c.CustomConectOrg);
    EXPECT_TRUE(c.ZConnectDest || c.CustomConectDest);
    // The knowledge-base connection is always handed to the run.
    EXPECT_TRUE(c.CustomConectVesk.has_value());
    ASSERT_TRUE(aguardarFim(frame));
    EXPECT_EQ(p.linhasDestino(QStringLiteral("CLIENTES")), 5);
}

// Four ways a command ends before any run starts: Cancel, Escape, a refused bulk-insert warning,
// and a preview with no file chosen.
TEST(Step6Frame, CancelOfThePriorityDialogOrARefusedWarningStartsNothing)
{
    ProjetoEtapa6 p(5, 5);
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    // ok=false answers with btnCancel.
    comandar(frame, QStringLiteral("btnExecutar"), false);
    EXPECT_EQ(frame.execucoesAtivas(), 0);

    // Escape answers Cancel too.
    frame.ExecutarConversao(QStringLiteral("btnExecutar"));
    TfrmPrioridade* d = dialogoPrioridade(frame);
    ASSERT_NE(d, nullptr);
    // Escape on the dialog closes it like Cancel.
    QTest::keyClick(d, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return frame.findChild<TfrmPrioridade*>() == nullptr; }, 5s));
    EXPECT_EQ(frame.execucoesAtivas(), 0);

    // The test UI answers "no" to the next question. Bulk insert asks kAvisoBulkInsert before the
    // dialog, so refusing means no dialog ever opens.
    p.t.ui.resposta = false;
    frame.ExecutarConversao(QStringLiteral("BulkInsert1"));
    EXPECT_EQ(frame.findChild<TfrmPrioridade*>(), nullptr);
    EXPECT_EQ(p.t.ui.perguntas, QStringList{kAvisoBulkInsert});

    // An empty file name stands for a cancelled file choice; the preview then stops before the
    // priority dialog.
    p.t.ui.arquivo.clear();
    frame.ExecutarConversao(QStringLiteral("SalvarparaArquivoTexto1"));
    EXPECT_EQ(frame.findChild<TfrmPrioridade*>(), nullptr);
    EXPECT_EQ(frame.execucoesAtivas(), 0);
    // None of these attempts left a registry row or any target row.
    EXPECT_EQ(p.dm().registroThreads().threads().size(), 0u);
    EXPECT_EQ(p.linhasDestino(QStringLiteral("CLIENTES")), 0);
}

// The dialog opens with Normal checked. Choosing Idle and pressing Return starts the run with
// priority 0.
TEST(Step6Frame, EnterInThePriorityDialogStartsWithTheChosenPriority)
{
    ProjetoEtapa6 p(5, 5);
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    frame.ExecutarConversao(QStringLiteral("btnExecutar"));
    TfrmPrioridade* d = dialogoPrioridade(frame);
    ASSERT_NE(d, nullptr);
    // Script commands title the dialog "Script"; with a CSV target the title reads "Exportação"
    // instead.
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Selecione a Prioridade Script"));
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("rbNormal"))->isChecked());
    d->findChild<QRadioButton*>(QStringLiteral("rbIdle"))->setChecked(true);
    // Return acts as Ok.
    QTest::keyClick(d, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return frame.findChild<TfrmPrioridade*>() == nullptr; }, 5s));
    ASSERT_EQ(frame.execucoesAtivas(), 1);
    EXPECT_EQ(frame.threads().front()->campos().prioridade, 0);
    ASSERT_TRUE(aguardarFim(frame));
}

// The preview command asks for a file and writes statements there instead of into the target.
TEST(Step6Frame, APreviewWritesTheStatementsIntoTheChosenTextFileAndNothingIntoTheTarget)
{
    ProjetoEtapa6 p(4, 3);
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    // The chosen name has no extension; the frame adds ".txt", as the next checks show.
    const QString base = p.t.home.file(QStringLiteral("previa"));
    p.t.ui.arquivo = base;
    comandar(frame, QStringLiteral("SalvarparaArquivoTexto1"));
    ASSERT_EQ(frame.execucoesAtivas(), 1);
    EXPECT_TRUE(frame.threads().front()->campos().Previa);
    // The thread receives the name with ".txt" appended, and the file exists after the run.
    EXPECT_EQ(frame.threads().front()->campos().ExportaArqText, base + QStringLiteral(".txt"));
    ASSERT_TRUE(aguardarFim(frame));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".txt")));
    // The target table stays empty.
    EXPECT_EQ(p.linhasDestino(QStringLiteral("CLIENTES")), 0);
}

TEST(Step6Frame, TwoRunsAtOnceEachEndWithTheirOwnTablesAndLogLines)
{
    ProjetoEtapa6 p(40, 40);
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    // Each run its own table: a run refuses a table another run is converting.
    const QStringList linhas = p.linhasTabelas().split(QLatin1Char('\r'));
    for (const QString& linha : linhas) {
        // The context is changed before each command, and each thread keeps the selection that was
        // current when it started, as the checks on campos() show.
        p.dm().contexto().alterar([&](ContextoExecucao& c) { c.TabelasSelecionadas = linha; });
        comandar(frame, QStringLiteral("btnExecutar"));
    }
    ASSERT_EQ(frame.execucoesAtivas(), 2);
    const std::vector<std::shared_ptr<TExecutarScript>> threads = frame.threads();
    // Each run gets its own thread number.
    EXPECT_NE(threads[0]->numero(), threads[1]->numero());
    EXPECT_EQ(threads[0]->campos().TabelasSelecionadas, linhas[0]);
    EXPECT_EQ(threads[1]->campos().TabelasSelecionadas, linhas[1]);
    ASSERT_TRUE(aguardarFim(frame));
    EXPECT_EQ(p.linhasDestino(QStringLiteral("CLIENTES")), 40);
    EXPECT_EQ(p.linhasDestino(QStringLiteral("PEDIDOS")), 40);
    const QString log = textoLog(frame);
    // Each table's end line carries the number of the thread that converted it.
    EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO CONVERSÃO/MIGRAÇÃO TABELA(CLIENTES) THREAD(%1)").arg(threads[0]->numero())));
    EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO CONVERSÃO/MIGRAÇÃO TABELA(PEDIDOS) THREAD(%1)").arg(threads[1]->numero())));
    EXPECT_EQ(p.dm().registroThreads().threads().size(), 2u);
}

TEST(Step6Frame, SuspendHoldsTheCountResumeGoesOnAndStopEndsLeavingTheCommittedRows)
{
    // Enough rows that the run is still going while it is suspended, resumed and stopped. Commits
    // of 100 make the committed count checkable.
    constexpr int kLinhas = 200000;
    constexpr int kCommit = 100;
    ProjetoEtapa6 p(kLinhas, 1);
    // Only the CLIENTES line is selected, so the one-row PEDIDOS table is not run.
    p.dm().contexto().alterar([&](ContextoExecucao& c) { c.TabelasSelecionadas = p.linhaClientes(); });
    TfrmFrameExecConversao frame(p.dm());
    TfrmGerenciadorThreads gerenciador(p.dm());
    frame.show();
    // Progress on, so the gauge shows and counts records.
    filho<QCheckBox>(frame, "chboxProgresso")->setChecked(true);
    filho<QSpinBox>(frame, "SpindComitarReg")->setValue(kCommit);
    comandar(frame, QStringLiteral("btnExecutar"));
    ASSERT_EQ(frame.execucoesAtivas(), 1);
    const int thread = frame.threads().front()->numero();
    TextGauge* gauge = filho<TextGauge>(frame, "GaugeExecCv");
    // Waits until the run is clearly under way before suspending it.
    ASSERT_TRUE(waitUntil([&] { return gauge->isVisible() && gauge->progress() > 10; }, kEspera));

    // The manager is refreshed so that it lists the new thread; selecionarThread fails if the
    // thread is not listed.
    gerenciador.atualizar();
    ASSERT_TRUE(gerenciador.selecionarThread(thread));
    gerenciador.SuspenderThreadClick();
    // The registry row takes the suspended status as soon as the click returns.
    EXPECT_EQ(p.dm().registroThreads().threads().front().STATUS, kStatusSuspended);
    // The run parks at its next record: give it that record, then the count stands still.
    QTest::qWait(300);
    // Two readings 500 ms apart must match while the run is suspended.
    const int parado = gauge->progress();
    QTest::qWait(500);
    EXPECT_EQ(gauge->progress(), parado);
    // Below the total, so the run had not simply finished.
    EXPECT_LT(parado, kLinhas);

    gerenciador.ContinuarThreadClick();
    EXPECT_EQ(p.dm().registroThreads().threads().front().STATUS, kStatusRunning);
    // After resuming, the count moves more than 10 records past where it stood.
    ASSERT_TRUE(waitUntil([&] { return gauge->progress() > parado + 10; }, kEspera));

    // A suspended thread can be stopped as well: it wakes, reads the stop and ends.
    gerenciador.SuspenderThreadClick();
    QTest::qWait(300);
    // The gauge figure when the stop is requested; the run is parked on the next record.
    const int noPedido = gauge->progress();
    ASSERT_TRUE(gerenciador.selecionarThread(thread));
    gerenciador.FinalizarThreadClick();
    // Until the thread ends, its row shows the waiting text rather than a final status.
    EXPECT_EQ(p.dm().registroThreads().threads().front().STATUS, QStringLiteral("Aguarde Finalizando."));
    ASSERT_TRUE(aguardarFim(frame));
    const int gravadas = p.linhasDestino(QStringLiteral("CLIENTES"));
    // At most one record past the figure seen at the stop request, namely the record the run was
    // parked on.
    EXPECT_LE(gravadas, noPedido + 1);
    EXPECT_GT(gravadas, 0);
    // Only whole batches stay and the open batch is undone: with 1,234 records read, the table
    // would hold 1,200.
    EXPECT_EQ(gravadas % kCommit, 0) << gravadas;
    EXPECT_TRUE(textoLog(frame).contains(QStringLiteral("Processo Abortado Conversão Tabela(CLIENTES) Thread (%1)").arg(thread)))
        << textoLog(frame).toStdString();
    EXPECT_EQ(p.dm().registroThreads().threads().front().STATUS, kStatusTerminated);
    // Clearing finished threads empties both the registry and the manager's model.
    gerenciador.RemoverThreadsFinalizadasClick();
    EXPECT_TRUE(p.dm().registroThreads().threads().empty());
    EXPECT_EQ(gerenciador.model().rowCount(), 0);
}

namespace {

// What the frame says of a run's end: Label1's lines, the status line's text and the log's
// last line, each beginning with how the run ended and giving its written rows and errors.
void esperarFimDito(TfrmFrameExecConversao& frame, const QSignalSpy& finalizada, const char* como, const char* comoNoLog,
                    int gravadas, int erros)
{
    // For como "Execução finalizada", 3 and 0, Label1 must begin "Execução finalizada\nRegistros
    // gravados: 3 - Erros: 0\n".
    const QString label = filho<QLabel>(frame, "Label1")->text();
    EXPECT_TRUE(filho<QLabel>(frame, "Label1")->isVisible());
    EXPECT_TRUE(label.startsWith(QStringLiteral("%1\nRegistros gravados: %2 - Erros: %3\n").arg(QString::fromUtf8(como)).arg(gravadas).arg(erros)))
        << label.toStdString();
    // The status text is the spy's first signal's first argument. This ASSERT ends only the
    // helper.
    ASSERT_EQ(finalizada.count(), 1);
    const QString status = finalizada.first().first().toString();
    // The status line reads "<como> em …. Registros gravados: N, erros: E, tempo: …".
    EXPECT_TRUE(status.startsWith(QString::fromUtf8(como) + QStringLiteral(" em "))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral(". Registros gravados: %1, erros: %2, tempo: ").arg(gravadas).arg(erros)))
        << status.toStdString();
    // The log's last line uses comoNoLog, the title-case form of the same outcome.
    const QString ultima = textoLog(frame).section(QLatin1Char('\n'), -1);
    EXPECT_TRUE(ultima.startsWith(QString::fromUtf8(comoNoLog) + QStringLiteral(" Data/Hora("))) << ultima.toStdString();
    EXPECT_TRUE(ultima.contains(QStringLiteral(" Registros Gravados: %1 Erros: %2 Tempo: ").arg(gravadas).arg(erros)))
        << ultima.toStdString();
}

}  // namespace

// One allowed error: CLIENTES converts whole, and PEDIDOS fails at its third record.
TEST(Step6Frame, ARunStoppedByItsErrorsSaysSoWithItsRowsAndErrors)
{
    ProjetoEtapa6 p(5, 10);
    // The CHECK rejects ID 3 in the target's PEDIDOS table.
    execOnSqlite(p.destino, {QStringLiteral("DROP TABLE PEDIDOS"),
                             QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), CHECK (ID <> 3))")});
    TfrmFrameExecConversao frame(p.dm());
    QSignalSpy finalizada(&frame, &TfrmFrameExecConversao::execucaoFinalizada);
    frame.show();
    // With a maximum of 1, the first error stops the run.
    filho<QSpinBox>(frame, "SpintNumMaxErros")->setValue(1);
    comandar(frame, QStringLiteral("btnExecutar"));
    ASSERT_TRUE(aguardarFim(frame));
    // CLIENTES whole; PEDIDOS ended at its third record and its open batch was undone.
    EXPECT_EQ(p.linhasDestino(QStringLiteral("CLIENTES")), 5);
    // The failure came before any commit of 500, so the two rows already written to PEDIDOS are
    // rolled back.
    EXPECT_EQ(p.linhasDestino(QStringLiteral("PEDIDOS")), 0);
    EXPECT_TRUE(textoLog(frame).contains(QStringLiteral("Operação Abortada Thread ("))) << textoLog(frame).toStdString();
    // 5 rows from CLIENTES and the single rejected record as its error.
    esperarFimDito(frame, finalizada, "Execução abortada por erros", "Execução Abortada por Erros", 5, 1);
}

// A source SQL that fails ends the run by a failure: the failure counts among its errors,
// wherever the end is told.
TEST(Step6Frame, ARunWhoseSourceSqlFailsCountsThatFailureAmongItsErrors)
{
    ProjetoEtapa6 p(5, 10);
    // Without PEDIDOS in the source, that table's select fails after CLIENTES has been converted.
    execOnSqlite(p.origem, {QStringLiteral("DROP TABLE PEDIDOS")});
    TfrmFrameExecConversao frame(p.dm());
    QSignalSpy finalizada(&frame, &TfrmFrameExecConversao::execucaoFinalizada);
    frame.show();
    comandar(frame, QStringLiteral("btnExecutar"));
    ASSERT_TRUE(aguardarFim(frame));
    EXPECT_EQ(p.linhasDestino(QStringLiteral("CLIENTES")), 5);
    EXPECT_TRUE(textoLog(frame).contains(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Origem: ")))
        << textoLog(frame).toStdString();
    // The failed select counts as 1 error beside the 5 rows written.
    esperarFimDito(frame, finalizada, "Execução interrompida por falha", "Execução Interrompida por Falha", 5, 1);
}

// A stop from the thread manager in the middle of a long single-table run.
TEST(Step6Frame, ARunStoppedByFinalizarThreadSaysSoWithTheCommittedRows)
{
    ProjetoEtapa6 p(200000, 1);
    p.dm().contexto().alterar([&](ContextoExecucao& c) { c.TabelasSelecionadas = p.linhaClientes(); });
    TfrmFrameExecConversao frame(p.dm());
    QSignalSpy finalizada(&frame, &TfrmFrameExecConversao::execucaoFinalizada);
    TfrmGerenciadorThreads gerenciador(p.dm());
    frame.show();
    filho<QCheckBox>(frame, "chboxProgresso")->setChecked(true);
    filho<QSpinBox>(frame, "SpindComitarReg")->setValue(100);
    comandar(frame, QStringLiteral("btnExecutar"));
    ASSERT_EQ(frame.execucoesAtivas(), 1);
    const int thread = frame.threads().front()->numero();
    TextGauge* gauge = filho<TextGauge>(frame, "GaugeExecCv");
    // Past 250 records with commits of 100, so whole batches are committed before the stop.
    ASSERT_TRUE(waitUntil([&] { return gauge->isVisible() && gauge->progress() > 250; }, kEspera));
    gerenciador.atualizar();
    ASSERT_TRUE(gerenciador.selecionarThread(thread));
    gerenciador.FinalizarThreadClick();
    ASSERT_TRUE(aguardarFim(frame));
    // The target's own count is the figure that every end message must report.
    const int gravadas = p.linhasDestino(QStringLiteral("CLIENTES"));
    ASSERT_GT(gravadas, 0);
    ASSERT_LT(gravadas, 200000);
    // The stop counts no errors.
    esperarFimDito(frame, finalizada, "Execução interrompida pelo usuário", "Execução Interrompida pelo Usuário", gravadas, 0);
}

TEST(Step6Frame, ARunThatLosesItsTargetServerSaysSoWithTheCommittedRows)
{
    // A MariaDB target, so that its server can drop the run's connection in the middle of the run.
    BaseDeTeste alvo(BaseReal::MariaDB);
    EXIGIR_BASE(alvo);
    alvo.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))")});
    ProjetoEtapa6 p(200000, 1);
    // The data module's target connection is opened with the test base's settings before the
    // context points at that base.
    ConexaoDoModulo(p.dm(), *GetClasseConexao(alvo.tipoBase()), false).open(alvo.conexao().settings());
    p.dm().contexto().alterar([&](ContextoExecucao& c) {
        c.TipoBaseDestino = alvo.tipoBase();
        c.TabelasSelecionadas = p.linhaClientes();
    });
    TfrmFrameExecConversao frame(p.dm());
    QSignalSpy finalizada(&frame, &TfrmFrameExecConversao::execucaoFinalizada);
    frame.show();
    filho<QCheckBox>(frame, "chboxProgresso")->setChecked(true);
    filho<QSpinBox>(frame, "SpindComitarReg")->setValue(100);
    comandar(frame, QStringLiteral("btnExecutar"));
    ASSERT_EQ(frame.execucoesAtivas(), 1);
    TextGauge* gauge = filho<TextGauge>(frame, "GaugeExecCv");
    ASSERT_TRUE(waitUntil([&] { return gauge->isVisible() && gauge->progress() > 250; }, kEspera));
    // The server ends every connection to the database but the test's own.
    const QString banco = alvo.conexao().settings().database;
    // The test's own connection id, excluded from the kill so the target can still be counted
    // afterwards.
    const qlonglong minha = alvo.valor(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    // A MariaDB compound statement that kills every other connection on the database, except the
    // one running it and the test's own connection.
    execOnMariadb(*mariadbServer(), banco,
                  {QStringLiteral("BEGIN NOT ATOMIC FOR c IN (SELECT ID FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                                  "AND ID <> CONNECTION_ID() AND ID <> %1) DO EXECUTE IMMEDIATE CONCAT('KILL ', c.ID); END FOR; END")
                       .arg(minha)});
    ASSERT_TRUE(aguardarFim(frame));
    // The module's target connection is closed before the rows are counted through the test's
    // connection.
    ConexaoDoModulo(p.dm(), *GetClasseConexao(alvo.tipoBase()), false).close();
    const int gravadas = alvo.valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt();
    ASSERT_LT(gravadas, 200000);
    EXPECT_TRUE(textoLog(frame).contains(QStringLiteral("A conexão com a base de destino foi perdida: "))) << textoLog(frame).toStdString();
    // The log reports the rows of the last commit, which must equal what the target holds.
    EXPECT_TRUE(textoLog(frame).contains(QStringLiteral("%1 registros gravados (último commit), ").arg(gravadas)));
    esperarFimDito(frame, finalizada, "Conexão com a base de destino perdida", "Conexão com a Base de Destino Perdida", gravadas, 0);
}

TEST(Step6Frame, TheNextRunsLogStartsScrolledToItsEnd)
{
    ProjetoEtapa6 p(30, 20);
    TfrmFrameExecConversao frame(p.dm());
    // A low frame, so that the log of a 50-row run overflows the memo and the scroll bar has a
    // range.
    frame.resize(640, 300);
    frame.show();
    comandar(frame, QStringLiteral("btnExecutar"));
    ASSERT_TRUE(aguardarFim(frame));
    QPlainTextEdit* memo = filho<QPlainTextEdit>(frame, "cxMemLogs");
    QScrollBar* barra = memo->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    // The user reads the first run's log from its top, then runs again.
    barra->setValue(0);
    comandar(frame, QStringLiteral("btnExecutar"));
    ASSERT_TRUE(aguardarFim(frame));
    // The second run brings the view to the log's end even though the user had scrolled to the
    // top.
    EXPECT_EQ(barra->value(), barra->maximum());
    EXPECT_GT(barra->value(), 0);
}

TEST(Step6Frame, IgnoredExceptionsHideTheirErrorsWhenTheOptionIsTicked)
{
    // The same failing run twice, without and with the option ticked, each time on a fresh
    // project.
    for (const bool ignorar : {false, true}) {
        SCOPED_TRACE(ignorar ? "ignorando" : "sem ignorar");
        ProjetoEtapa6 p(5, 10);
        execOnSqlite(p.destino, {QStringLiteral("DROP TABLE PEDIDOS"),
                                 QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), "
                                                "CHECK (ID <> 3))")});
        // Registers SQLite's CHECK-violation message as an ignored exception for the project.
        p.kb.incluirExcecao(p.projeto, QStringLiteral("CHECK constraint failed"));
        TfrmFrameExecConversao frame(p.dm());
        frame.show();
        // Abort on errors is off, so the run goes past the rejected record.
        filho<QCheckBox>(frame, "chkAbortScriptErro")->setChecked(false);
        filho<QCheckBox>(frame, "chkIgnoreExcecao")->setChecked(ignorar);
        comandar(frame, QStringLiteral("btnExecutar"));
        ASSERT_TRUE(aguardarFim(frame));
        // 9 of the 10 PEDIDOS rows: only ID 3 is rejected in both passes.
        EXPECT_EQ(p.linhasDestino(QStringLiteral("PEDIDOS")), 9);
        const QString log = textoLog(frame);
        // The error text reaches the log only when exceptions are not ignored. When they are, a
        // summary line counts the one hidden exception.
        EXPECT_EQ(log.contains(QStringLiteral("CHECK constraint failed")), !ignorar) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("Total de Exceções Geradas Ocultas 1 ")), ignorar) << log.toStdString();
    }
}

TEST(Step6Frame, CsvTargetHidesPreviewBulkAndIgnoreAndEveryCommandExports)
{
    ProjetoEtapa6 p(3, 3);
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    // With the default target, all five preview, bulk and ignore commands show.
    frame.entrarEtapa();
    for (const char* nome : {"SalvarparaArquivoTexto1", "MenuItem2", "BulkInsert1", "MenuItem3", "ListadeExceesIgnoradas1"})
        EXPECT_TRUE(filho<QAction>(frame, nome)->isVisible()) << nome;
    p.dm().contexto().alterar([](ContextoExecucao& c) { c.TipoBaseDestino = QStringLiteral("CSV"); });
    // Entering the step again applies the CSV target from the context, hiding those commands and
    // the ignore option.
    frame.entrarEtapa();
    for (const char* nome : {"SalvarparaArquivoTexto1", "MenuItem2", "BulkInsert1", "MenuItem3", "ListadeExceesIgnoradas1"})
        EXPECT_FALSE(filho<QAction>(frame, nome)->isVisible()) << nome;
    EXPECT_FALSE(filho<QCheckBox>(frame, "chkIgnoreExcecao")->isVisible());
    // The plain run command stays, and its dialog speaks of an export.
    EXPECT_TRUE(filho<QAction>(frame, "ExecutarScript1")->isVisible());
    frame.ExecutarConversao(QStringLiteral("ExecutarScript1"));
    TfrmPrioridade* d = dialogoPrioridade(frame);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Selecione a Prioridade Exportação"));
    // Cancelled, so no run is left going.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
}

TEST(Step6Frame, BulkInsertOfTheLogMenuOnATargetWithoutItOnlyWritesTwoLines)
{
    ProjetoEtapa6 p(3, 3);
    // A MySQL target, on which the bulk-insert menu command does not run.
    p.dm().contexto().alterar([](ContextoExecucao& c) { c.TipoBaseDestino = QStringLiteral("MySQL"); });
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    // The command only appends "ATENÇÃO" and the unavailable message to the log. It asks no
    // question and opens no dialog.
    filho<QAction>(frame, "MenuItem3")->trigger();
    EXPECT_EQ(textoLog(frame), QStringLiteral("Log´s das Execuções\nATENÇÃO\n") + kBulkInsertIndisponivel);
    EXPECT_TRUE(p.t.ui.perguntas.isEmpty());
    EXPECT_EQ(frame.findChild<TfrmPrioridade*>(), nullptr);
}

TEST(Step6Frame, TheLogIsSavedWithTxtAddedAndEmptiedOnRequest)
{
    ProjetoEtapa6 p(3, 3);
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    // A name without extension, so saving appends ".txt".
    const QString base = p.t.home.file(QStringLiteral("log"));
    p.t.ui.arquivo = base;
    filho<QAction>(frame, "SalvarLogsdeExecues1")->trigger();
    QFile salvo(base + QStringLiteral(".txt"));
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    // The saved file holds the log text, here only its header and a newline.
    EXPECT_EQ(QString::fromUtf8(salvo.readAll()), QStringLiteral("Log´s das Execuções\n"));
    EXPECT_EQ(p.t.ui.informacoes, QStringList{QStringLiteral("Salvo com sucesso.")});

    // A path under a folder that does not exist, so the write fails and one error message is
    // shown.
    p.t.ui.arquivo = p.t.home.file(QStringLiteral("sem-pasta/log.txt"));
    filho<QAction>(frame, "SalvarLogsdeExecues1")->trigger();
    ASSERT_EQ(p.t.ui.erros.size(), 1);
    EXPECT_TRUE(p.t.ui.erros.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo")));

    // Clearing empties the log entirely, header included.
    filho<QAction>(frame, "LimparLOGsdeExecues1")->trigger();
    EXPECT_TRUE(textoLog(frame).isEmpty());
}

TEST(Step6Frame, ListOfIgnoredExceptionsOpensForTheCurrentProject)
{
    ProjetoEtapa6 p(3, 3);
    // One ignored exception for the project, which the list window must show.
    p.kb.incluirExcecao(p.projeto, QStringLiteral("violates"));
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    filho<QAction>(frame, "ListadeExceesIgnoradas1")->trigger();
    TfrmCadExceptionIgnore* janela = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (janela = frame.findChild<TfrmCadExceptionIgnore*>()) != nullptr && janela->isVisible(); }, 5s));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Ignorar Exceções"));
    EXPECT_EQ(janela->dataset().quantidade(), 1);
    // Closed so the window does not outlive the frame.
    janela->close();
}

TEST(Step6Frame, AnOdbcTargetWithoutTransactionsDisablesTheCommitGroup)
{
    ProjetoEtapa6 p(1, 1);
    TfrmFrameExecConversao frame(p.dm());
    frame.show();
    // A target type, the tag of the module's ADO target connection, and whether the commit group
    // should be enabled.
    struct Caso {
        const char* destino;
        int tag;
        bool habilitado;
    };
    // Only ODBC with tag 1 disables the group; ODBC with tag 0 and SQLite with tag 1 keep it
    // enabled.
    const Caso casos[] = {{"ODBC", 1, false}, {"ODBC", 0, true}, {"SQLite", 1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.destino) + " tag " + std::to_string(c.tag));
        const QString destino = QString::fromUtf8(c.destino);
        p.dm().contexto().alterar([&](ContextoExecucao& x) { x.TipoBaseDestino = destino; });
        p.dm().ADOConectionDestino().setTag(c.tag);
        // The enabled state is set on entering the step, so it is re-entered after each change.
        frame.entrarEtapa();
        EXPECT_EQ(filho<QWidget>(frame, "cxGroupBox2")->isEnabled(), c.habilitado);
    }
}

namespace {

// Step 6 with a Firebird target (the embedded engine or the test server) open on the
// data module for a bulk insert of CLIENTES: a target table that already holds row 2, the
// table kept (mode 2) so that the load meets that key, and the work folders where that
// engine reads external files.
class Step6Bulk : public ::testing::TestWithParam<BaseReal> {
protected:
    // Must run before the frame is built, so that entering the step sees the Firebird target and
    // the CLIENTES selection.
    void prepararDestino(ProjetoEtapa6& p, BaseDeTeste& alvo)
    {
        // Row 2 already in the target makes the bulk load fail on its key.
        alvo.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"),
                       QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'alvo')")});
        // Sets the CLIENTES table row of the knowledge base to execution mode 2, keeping the
        // target table.
        p.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TP_EXEC = 2 "
                                     "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                      {p.tabelaClientes});
        // The embedded engine reads external files under the bulk folder of the program
        // folder it started with; the server where its configuration allows them.
        QString pasta;
        // The server takes the folder given by its test helper; the embedded engine takes a fresh
        // folder under the bulk subfolder next to the program.
        if (GetParam() == BaseReal::FirebirdServer) {
            pasta = firebirdServerWorkFolderForTest();
        } else {
            // QTemporaryDir replaces XXXXXX with a unique suffix and deletes the folder when
            // destroyed. Holding it in the fixture keeps it alive for the whole test.
            pastaTrabalho_ = std::make_unique<QTemporaryDir>(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                                             + QLatin1String(kSubpastaBulkFirebird) + QStringLiteral("/etapa6-XXXXXX"));
            pasta = pastaTrabalho_->path();
        }
        // Both path settings are read through GetConfiguracao and then set to that folder in the
        // knowledge base.
        for (const char* nome : {"BLKINS_CAMARQ_FISICO_FB", "BLKINS_CAMARQ_MAPEADO_FB"}) {
            GetConfiguracao(QLatin1String(nome), p.kb.conexao(), p.t.ui);
            SetConfiguracao(QLatin1String(nome), pasta, p.kb.conexao(), p.t.ui);
        }
        // Opens the data module's target connection on the Firebird base and points the context at
        // it with only CLIENTES selected.
        ConexaoDoModulo(p.dm(), *GetClasseConexao(alvo.tipoBase()), false).open(alvo.conexao().settings());
        p.dm().contexto().alterar([&](ContextoExecucao& c) {
            c.TipoBaseDestino = alvo.tipoBase();
            c.TabelasSelecionadas = p.linhaClientes();
        });
    }

private:
    // Null for the server case; otherwise owns the embedded engine's work folder.
    std::unique_ptr<QTemporaryDir> pastaTrabalho_;
};

// The statuses of the table rows the thread manager shows under its threads.
QStringList statusDasTabelas(TfrmGerenciadorThreads& gerenciador)
{
    // Refreshed first, so the model reflects the registry as it is now.
    gerenciador.atualizar();
    const ThreadRegistryModel& m = gerenciador.model();
    QStringList status;
    // Top-level rows are threads and their children are table rows. The Status column of every
    // table row is collected, thread by thread.
    for (int i = 0; i < m.rowCount(); ++i) {
        const QModelIndex thread = m.index(i, 0);
        for (int j = 0; j < m.rowCount(thread); ++j)
            status << m.data(m.index(j, ThreadRegistryModel::Status, thread)).toString();
    }
    return status;
}

}  // namespace

TEST_P(Step6Bulk, AFailedLoadSaysHowItEndedAndTheSameTableRunsAgainFromTheFrame)
{
    // The server case first requires the Firebird server; fb itself is not used.
    if (GetParam() == BaseReal::FirebirdServer) {
        REQUIRE_FIREBIRD_SERVER(fb);
        static_cast<void>(fb);
    }
    BaseDeTeste alvo(GetParam());
    EXIGIR_BASE(alvo);
    // Three source CLIENTES rows, loaded by bulk insert into a target that already holds ID 2.
    ProjetoEtapa6 p(3, 1);
    prepararDestino(p, alvo);
    TfrmFrameExecConversao frame(p.dm());
    TfrmGerenciadorThreads gerenciador(p.dm());
    QSignalSpy finalizada(&frame, &TfrmFrameExecConversao::execucaoFinalizada);
    frame.show();
    frame.entrarEtapa();

    comandar(frame, QStringLiteral("BulkInsert1"));
    ASSERT_TRUE(aguardarFim(frame));
    // The load met row 2: nothing of it stays, the log closes the table and the run, and the
    // frame, the status line and the log's last line say the run ended by a failure.
    EXPECT_EQ(alvo.valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 1);
    const QStringList linhas = textoLog(frame).split(QLatin1Char('\n'));
    ASSERT_GE(linhas.size(), 3);
    // mid(size-3, 2) takes the two lines before the last. With 10 lines these are indices 7 and 8,
    // while the last line tells how the run ended.
    EXPECT_EQ(linhas.mid(linhas.size() - 3, 2),
              (QStringList{QStringLiteral("Tabela (CLIENTES) Abortada."), QStringLiteral("PROCESSO ABORTADO")}))
        << textoLog(frame).toStdString();
    // No rows and one error, the failed load.
    esperarFimDito(frame, finalizada, "Execução interrompida por falha", "Execução Interrompida por Falha", 0, 1);
    // The thread manager shows the table ended.
    EXPECT_EQ(statusDasTabelas(gerenciador), QStringList{kStatusTerminated});

    // The cause gone, the same table runs again at once.
    alvo.executar({QStringLiteral("DELETE FROM CLIENTES")});
    // Cleared so that esperarFimDito's count of one concerns only the second run.
    finalizada.clear();
    comandar(frame, QStringLiteral("BulkInsert1"));
    ASSERT_TRUE(aguardarFim(frame));
    // The first run released its table, so the second run is not refused as running in another
    // process.
    EXPECT_FALSE(textoLog(frame).contains(QStringLiteral("já estão sendo executadas em outro processo")))
        << textoLog(frame).toStdString();
    EXPECT_EQ(alvo.valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 3) << textoLog(frame).toStdString();
    esperarFimDito(frame, finalizada, "Execução finalizada", "Execução Finalizada", 3, 0);
    // Each run left one terminated table row.
    EXPECT_EQ(statusDasTabelas(gerenciador), (QStringList{kStatusTerminated, kStatusTerminated}));
    ConexaoDoModulo(p.dm(), *GetClasseConexao(alvo.tipoBase()), false).close();
}

// Runs the bulk test on the embedded engine and on the server, with NomeBaseReal naming each case.
INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, Step6Bulk, ::testing::Values(BaseReal::Firebird, BaseReal::FirebirdServer),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });
