// What a window bound to a run can rely on: the run keeps its controls alive while it
// writes, calls them only from its own thread, and the thread that answers the run's
// questions is never made to wait for it.
#include "conversion_fixture.h"

#include "engine/run/conversion_thread.h"
#include "engine/run/run_frame_controls.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>

namespace {

// Counts the calls that reach a control and those that came from the GUI thread.
struct Chamadas {
    std::atomic<int> total{0};
    std::atomic<int> naThreadDaJanela{0};
    void contar()
    {
        ++total;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++naThreadDaJanela;
    }
};

// The gauge, a label and the timer at once: every call is counted.
class ControleContado : public TGauge, public ControleVisivel, public ControleTimer {
public:
    explicit ControleContado(Chamadas& c) : c_(c) {}
    void setVisible(bool) override { c_.contar(); }
    void setMaxValue(int) override { c_.contar(); }
    void setProgress(int) override { c_.contar(); }
    void AddProgress(int) override { c_.contar(); }
    void setTexto(const QString&) override { c_.contar(); }
    void setEnabled(bool) override { c_.contar(); }

private:
    Chamadas& c_;
};

// The desktop's hooks as the run sees them: this thread answers the questions.
class RespondeNestaThread : public RecordingUiHooks {
public:
    bool respondeNestaThread() const override { return true; }
};

}  // namespace

TEST(RunFrameControls, TheRunKeepsItsControlsWhenTheWindowLetsThemGo)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    EXIGIR_BASE(t.origem());
    t.origem().executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER PRIMARY KEY)"),
                         QStringLiteral("INSERT INTO ITENS VALUES (1), (2), (3)")});
    t.destino().executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER PRIMARY KEY)")});
    t.tabela(QStringLiteral("ITENS"), QStringLiteral("ITENS"), 1);

    Chamadas chamadas;
    CamposExecutarScript c = t.campos({});
    c.ProgressBar = true;
    auto log = std::make_shared<MemoLista>();
    const std::weak_ptr<MemoLista> logDaExecucao = log;
    c.controles.MemLogs = log;
    c.controles.Label1 = std::make_shared<ControleContado>(chamadas);
    c.controles.Label4 = std::make_shared<ControleContado>(chamadas);
    c.controles.GaugeExecCv = std::make_shared<ControleContado>(chamadas);
    c.controles.Timer1 = std::make_shared<ControleContado>(chamadas);
    c.controles.progresso = std::make_shared<ProgressoConversao>();
    const std::weak_ptr<ProgressoConversao> progresso = c.controles.progresso;
    auto thread = TExecutarScript::criar(std::move(c), t.registro(), t.ui());
    log.reset();   // the window closes: it holds nothing of the run any more
    thread->iniciar();
    ASSERT_TRUE(thread->aguardarTermino(300000));

    const auto linhas = logDaExecucao.lock();
    ASSERT_TRUE(linhas) << "the run still holds the log it was given";
    EXPECT_TRUE(linhas->linhas().last().startsWith(QStringLiteral("TÉRMINO PROCESSO DATA/HORA(")))
        << linhas->linhas().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(progresso.lock());
    EXPECT_EQ(progresso.lock()->RegistrosProcessados(), 3);
    EXPECT_GT(chamadas.total.load(), 0);
    EXPECT_EQ(chamadas.naThreadDaJanela.load(), 0) << "every control is called from the run's own thread";
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM ITENS")).toInt(), 3);
}

TEST(RunFrameControls, TheThreadThatAnswersTheRunsQuestionsNeverWaitsForIt)
{
    RegistroThreads registro;
    RespondeNestaThread ui;
    // Never started: a wait would last the whole time given.
    auto thread = TExecutarScript::criar(CamposExecutarScript{}, registro, ui);
    EXPECT_FALSE(thread->aguardarTermino(24 * 60 * 60 * 1000));
}
