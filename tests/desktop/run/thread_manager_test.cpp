// The thread manager over the data module's registry: the tree of threads and their
// tables (checked by QAbstractItemModelTester), the commands by the row's status, the
// filter of finished threads. Workers here are plain controls registered as a run
// registers itself; the run-driven cases are in exec_frame_test.cpp.
#include "common/runtime/dm_ostravelt.h"
#include "common/runtime/thread_registry.h"
#include "desktop/app/main_window.h"
#include "desktop/run/thread_registry_model.h"
#include "desktop/run/tfrm_gerenciador_threads.h"
#include "engine/run/run_status.h"
#include "tests/support/desktop_fixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A fixed start time, passed uncalled to SetThreads and SetTabelasThreads, so the Inicio column
// can be compared with one exact formatted string.
QDateTime dezHoras() { return QDateTime(QDate(2026, 12, 1), QTime(10, 0)); }

// Each test gets a fresh DesktopFixture, whose dm holds the thread registry and whose ui records
// the warnings the window raises.
class GerenciadorTest : public ::testing::Test {
protected:
    // Registers a conversion-like worker with two tables, as a run does.
    std::shared_ptr<ControleExecucao> registrar(int numero, const QString& status = kStatusRunning)
    {
        // The fixture keeps every worker in trabalhadores, so each one lives to the end of the
        // test whatever the registry keeps of it.
        auto w = std::make_shared<ControleExecucao>();
        trabalhadores.push_back(w);
        RegistroThreads& r = t.dm.registroThreads();
        r.SetThreads(numero, w, kDescricaoThreadConversao, status, kClasseThreadConversao, dezHoras,
                     QStringLiteral("tpNormal"));
        // Tables are added after their thread, in order: CLIENTES as row 0 running, PEDIDOS as row
        // 1 waiting. The first test reads both rows at those positions.
        r.SetTabelasThreads(numero, 1, QStringLiteral("CLIENTES"), kStatusRunning, dezHoras);
        r.SetTabelasThreads(numero, 2, QStringLiteral("PEDIDOS"), kStatusWaiting, dezHoras);
        return w;
    }

    DesktopFixture t;
    std::vector<std::shared_ptr<ControleExecucao>> trabalhadores;
};

}  // namespace

TEST_F(GerenciadorTest, TheTreeShowsThreadsAndTheirTablesAndPassesTheModelTester)
{
    registrar(11);
    registrar(12);
    TfrmGerenciadorThreads janela(t.dm);
    // In Fatal mode the tester aborts on the first inconsistency it finds in the model. It keeps
    // checking for as long as it lives, so later updates are checked too.
    QAbstractItemModelTester verificador(&janela.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Gerenciador Threads"));
    ThreadRegistryModel& m = janela.model();
    ASSERT_EQ(m.rowCount(), 2);
    const QModelIndex primeira = m.index(0, 0);
    EXPECT_EQ(m.data(m.index(0, ThreadRegistryModel::Thread)).toInt(), 11);
    EXPECT_EQ(m.data(m.index(0, ThreadRegistryModel::Status)).toString(), kStatusRunning);
    EXPECT_EQ(m.data(m.index(0, ThreadRegistryModel::Prioridade)).toString(), QStringLiteral("tpNormal"));
    EXPECT_EQ(m.data(m.index(0, ThreadRegistryModel::Inicio)).toString(), QStringLiteral("01/12/2026 10:00:00"));
    // A thread row's children are its tables: the two registered by registrar.
    ASSERT_EQ(m.rowCount(primeira), 2);
    EXPECT_EQ(m.data(m.index(0, ThreadRegistryModel::Descricao, primeira)).toString(), QStringLiteral("CLIENTES"));
    EXPECT_EQ(m.data(m.index(1, ThreadRegistryModel::Status, primeira)).toString(), kStatusWaiting);
    // For a table row, thread() returns the owning thread's line, so its THREAD is 11, not a table
    // number.
    EXPECT_EQ(m.thread(m.index(1, 0, primeira))->THREAD, 11);
    EXPECT_EQ(m.headerData(ThreadRegistryModel::Termino, Qt::Horizontal).toString(), QStringLiteral("Término/Susp. Thread"));
}

TEST_F(GerenciadorTest, CommandsActOnlyOnTheStatusTheyExpect)
{
    const auto w = registrar(11);
    TfrmGerenciadorThreads janela(t.dm);
    // The command slots act on the selected row, so thread 11 must be selected before any click.
    ASSERT_TRUE(janela.selecionarThread(11));

    janela.ContinuarThreadClick();   // not suspended: nothing
    EXPECT_EQ(w->ThreadStatusExec(), TThreadStatusExec::tsRunningExec);
    EXPECT_EQ(t.dm.registroThreads().threads().front().STATUS, kStatusRunning);

    // Suspending changes three things: the worker's own status, the registry line, which also gets
    // an end date, and every table row of the thread.
    janela.SuspenderThreadClick();
    EXPECT_EQ(w->ThreadStatusExec(), TThreadStatusExec::tsSuspendedExec);
    EXPECT_EQ(t.dm.registroThreads().threads().front().STATUS, kStatusSuspended);
    EXPECT_TRUE(t.dm.registroThreads().threads().front().DATEFINTHREAD.isValid());
    for (const LinhaTabelaThread& l : t.dm.registroThreads().tabelas())
        EXPECT_EQ(l.STATUS, kStatusSuspended) << l.TABELA.toStdString();

    janela.SuspenderThreadClick();   // already suspended: nothing changes
    EXPECT_EQ(w->ThreadStatusExec(), TThreadStatusExec::tsSuspendedExec);

    // Continuing puts the thread back to running and clears the end date that suspending set.
    janela.ContinuarThreadClick();
    EXPECT_EQ(w->ThreadStatusExec(), TThreadStatusExec::tsRunningExec);
    EXPECT_EQ(t.dm.registroThreads().threads().front().STATUS, kStatusRunning);
    EXPECT_FALSE(t.dm.registroThreads().threads().front().DATEFINTHREAD.isValid());

    // The button is found by its objectName. Finishing does not end the line at once: it sets the
    // worker to terminated and shows a wait text in STATUS. No warning is raised because a thread
    // is selected.
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("cxBtnFinalizar")), Qt::LeftButton);
    EXPECT_EQ(w->ThreadStatusExec(), TThreadStatusExec::tsTerminatedExec);
    EXPECT_EQ(t.dm.registroThreads().threads().front().STATUS, QStringLiteral("Aguarde Finalizando."));
    EXPECT_TRUE(t.ui.avisos.isEmpty());
}

TEST_F(GerenciadorTest, FinishWithAnEmptyRegistryWarns)
{
    TfrmGerenciadorThreads janela(t.dm);
    // With no rows to finish, the command only warns, once, with kNaoHaThreadsFinalizar.
    janela.FinalizarThreadClick();
    EXPECT_EQ(t.ui.avisos, QStringList{kNaoHaThreadsFinalizar});
}

TEST_F(GerenciadorTest, FinishedThreadsAreHiddenOrRemoved)
{
    registrar(11);
    registrar(12, kStatusTerminated);
    TfrmGerenciadorThreads janela(t.dm);
    EXPECT_EQ(janela.model().rowCount(), 2);
    // The box starts in the state that shows finished threads. The first click hides thread 12 and
    // the second shows it again, without touching the registry.
    QTest::mouseClick(janela.findChild<QCheckBox*>(QStringLiteral("ChkBoxMostrarProcFinalizados")), Qt::LeftButton);
    EXPECT_EQ(janela.model().rowCount(), 1);
    QTest::mouseClick(janela.findChild<QCheckBox*>(QStringLiteral("ChkBoxMostrarProcFinalizados")), Qt::LeftButton);
    EXPECT_EQ(janela.model().rowCount(), 2);
    // Removal, unlike the filter, drops the terminated line from the model and leaves only thread
    // 11.
    janela.RemoverThreadsFinalizadasClick();
    ASSERT_EQ(janela.model().rowCount(), 1);
    EXPECT_EQ(janela.model().data(janela.model().index(0, ThreadRegistryModel::Thread)).toInt(), 11);
}

TEST_F(GerenciadorTest, ChangesFromAnotherThreadReachTheTreeWithoutAsking)
{
    TfrmGerenciadorThreads janela(t.dm);
    EXPECT_EQ(janela.model().rowCount(), 0);
    // The registration runs on another std::thread and is joined. The tree sees it only once the
    // event loop runs, so the test waits in 20 ms steps for at most 10 seconds instead of checking
    // at once.
    std::thread([this] { registrar(13); }).join();
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (janela.model().rowCount() == 0 && std::chrono::steady_clock::now() < fim)
        QTest::qWait(20);
    EXPECT_EQ(janela.model().rowCount(), 1);
}

TEST(ThreadManagerMenu, ToolsMenuShowsTheManagerCreatedWithTheMainWindow)
{
    DesktopFixture t;
    TfrmPrincipalOstravelt janela(t.dm);
    // The main window builds the manager up front and keeps it hidden until the Tools menu item is
    // triggered.
    ASSERT_NE(janela.gerenciadorThreads(), nullptr);
    EXPECT_FALSE(janela.gerenciadorThreads()->isVisible());
    janela.itemMenu(QStringLiteral("GerenciadordeThreads1"))->trigger();
    EXPECT_TRUE(janela.gerenciadorThreads()->isVisible());
    EXPECT_TRUE(janela.gerenciadorThreads()->windowFlags() & Qt::WindowStaysOnTopHint);
    // Closed so that the window does not outlive the test shown.
    janela.gerenciadorThreads()->close();
}
