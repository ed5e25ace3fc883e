/*
 * Captures the run windows into a folder that the caller passes, through a local salvar that
 * writes there instead of the shared capture folder. The priority dialog is first saved on its
 * own. A step-6 project then gets three ignored exceptions, and a real conversion is started from
 * the step-6 frame with its priority dialog answered. Pictures are taken while it runs, of the
 * thread manager with a thread suspended, and after the threads are finished. The
 * ignored-exception list and the schedules window, with and without a new schedule, come last from
 * the same project.
 */
#include "tests/screenshots/run_screenshots.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/text_gauge.h"
#include "desktop/run/schedule_timer.h"
#include "desktop/run/tfrm_agendar_conversao.h"
#include "desktop/run/tfrm_cad_exception_ignore.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_gerenciador_threads.h"
#include "desktop/run/tfrm_prioridade.h"
#include "engine/run/conversion_thread.h"
#include "tests/support/step6_project.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <cstdio>

namespace {

// Shows the window, waits until it is exposed, and processes pending events so the paint is done
// before grab. It then prints the written path, or the failure on stderr.
void salvar(QWidget& janela, const QString& pasta, const QString& nome)
{
    janela.show();
    QTest::qWaitForWindowExposed(&janela);
    QCoreApplication::processEvents();
    const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".png"));
    if (!janela.grab().save(arquivo))
        std::fprintf(stderr, "could not write %s\n", qPrintable(arquivo));
    else
        std::printf("%s\n", qPrintable(arquivo));
}

// ExecutarConversao opens the priority dialog as a child of the frame. This waits up to 5 s for it
// to be visible and presses its btnExecutar. If no dialog was ever found, nothing is clicked.
void responderPrioridade(QWidget& dono)
{
    TfrmPrioridade* d = nullptr;
    QTest::qWaitFor([&] { return (d = dono.findChild<TfrmPrioridade*>()) != nullptr && d->isVisible(); }, 5000);
    if (d)
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
}

}  // namespace

void salvarJanelasExecucao(const QString& pasta)
{
    {
        TfrmPrioridade dialogo;
        dialogo.setWindowTitle(QStringLiteral("Selecione a Prioridade Script"));
        salvar(dialogo, pasta, QStringLiteral("priority_dialog"));
    }
    ProjetoEtapa6 p(200000, 50);
    // Each of the three messages becomes an ignored exception of the project, so the list window
    // has rows to show.
    for (const char* m : {"UNIQUE constraint failed", "CHECK constraint failed", "database is locked"})
        p.kb.incluirExcecao(p.projeto, QString::fromUtf8(m));
    {
        TfrmFrameExecConversao frame(p.dm());
        frame.resize(640, 440);
        frame.show();
        frame.entrarEtapa();
        // The progress check box is set before the run starts, so the gauge waited on below is
        // displayed.
        frame.findChild<QCheckBox*>(QStringLiteral("chboxProgresso"))->setChecked(true);
        frame.ExecutarConversao(QStringLiteral("btnExecutar"));
        responderPrioridade(frame);
        TextGauge* gauge = frame.findChild<TextGauge*>(QStringLiteral("GaugeExecCv"));
        // Waits up to 60 s for the gauge to pass 2000, so the running picture shows real progress.
        QTest::qWaitFor([&] { return gauge->isVisible() && gauge->progress() > 2000; }, 60000);
        frame.Timer1Timer();   // the figures at once, not a second later
        salvar(frame, pasta, QStringLiteral("step6_running"));

        TfrmGerenciadorThreads gerenciador(p.dm());
        gerenciador.atualizar();
        // Only selects a thread when the frame started at least one, so the suspend acts on that
        // thread.
        if (!frame.threads().empty())
            gerenciador.selecionarThread(frame.threads().front()->numero());
        gerenciador.SuspenderThreadClick();
        gerenciador.findChild<QTreeView*>(QStringLiteral("wwDBGrid1"))->expandAll();
        salvar(gerenciador, pasta, QStringLiteral("thread_manager"));
        gerenciador.FinalizarThreadClick();
        // After the threads are ended, waits up to 60 s for no active run to remain, so the
        // after-run picture shows the finished state.
        QTest::qWaitFor([&] { return frame.execucoesAtivas() == 0; }, 60000);
        salvar(frame, pasta, QStringLiteral("step6_after_run"));
        gerenciador.close();
    }
    {
        TfrmCadExceptionIgnore janela(p.dm(), p.projeto);
        janela.resize(640, 360);
        salvar(janela, pasta, QStringLiteral("ignored_exceptions"));
    }
    {
        AgendaConversoes agenda(p.dm());
        // Counting from tomorrow keeps all four dates in the future: one per day at 22:30, with
        // only the first marked "S".
        const QDate amanha = QDate::currentDate().addDays(1);
        for (int i = 0; i < 4; ++i)
            p.kb.incluirAgendamento(p.projeto, amanha.addDays(i), QTime(22, 30), i == 0 ? QStringLiteral("S") : QStringLiteral("N"));
        TfrmAgendarConversao janela(p.dm(), agenda);
        janela.abrirProjeto(p.projeto, QStringLiteral("Projeto Etapa 6"));
        salvar(janela, pasta, QStringLiteral("schedules"));
        // Opens the form for a new schedule for its picture, then cancels it so nothing is stored.
        janela.btnNovoAgendClick();
        salvar(janela, pasta, QStringLiteral("schedules_new"));
        janela.btnCancelClick();
        janela.close();
    }
}
