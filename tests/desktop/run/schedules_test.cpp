// Schedules on a real knowledge base: creation over a range of days and its refusals,
// the priority dialog's Cancel, removal, the run log; "&Executar" and the main window's
// schedule timer running a project end to end on connections of their own while the
// user's open step-2 connections and run context stay as they were.
#include "common/config/config_file.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/app/main_window.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/run/schedule_creation.h"
#include "desktop/run/schedule_timer.h"
#include "desktop/run/tfrm_agendar_conversao.h"
#include "desktop/run/tfrm_cons_log_agendamento.h"
#include "desktop/run/tfrm_prioridade.h"
#include "engine/run/conversion_thread.h"
#include "tests/support/step6_project.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Fixture on a real test knowledge base. Members initialise in declaration order, so t, and with
// it t.dm, exists before agenda is built on it.
class AgendamentosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connects the data module to the knowledge base file. projeto receives the schedules;
        // outro only occupies a date and time for the conflict cases.
        ASSERT_TRUE(conectarBaseConhecimento(t.dm, kb.arquivo()));
        projeto = kb.criarProjeto(QStringLiteral("Projeto Agendado"));
        outro = kb.criarProjeto(QStringLiteral("Outro Projeto"));
    }
    // Reads a project's schedules ordered by date. Tests index the columns by position: 0 date, 1
    // time, 2 executed flag, 3 max errors, 4 record interval, 5 priority.
    QList<QVariantList> agendamentos(int id)
    {
        return kb.linhas(QStringLiteral("SELECT VESK_DATA_AGENDAMENTO, VESK_HORA_AGENDAMENTO, VESK_AGENDAMENTO_EXEC, "
                                        "VESK_NUM_MAX_ERRO, VESK_GRAVAR_REGISTRO, VESK_PRIORIDADE FROM VESK_AGENDAMENTO "
                                        "WHERE VESK_CONVERSAO_ID = ? ORDER BY VESK_DATA_AGENDAMENTO"),
                         {id});
    }
    // Opens the scheduling window on projeto and waits until it is exposed, so that later mouse
    // clicks reach its widgets.
    std::unique_ptr<TfrmAgendarConversao> abrir()
    {
        auto janela = std::make_unique<TfrmAgendarConversao>(t.dm, agenda, nullptr);
        janela->abrirProjeto(projeto, QStringLiteral("Projeto Agendado"));
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        return janela;
    }
    // Finds the button by its object name and clicks it.
    void clicar(QWidget& janela, const char* nome)
    {
        QTest::mouseClick(janela.findChild<QPushButton*>(QLatin1String(nome)), Qt::LeftButton);
    }
    // "&OK" on the creation panel and the priority dialog's answer.
    void confirmar(TfrmAgendarConversao& janela, bool ok, int prioridade = 3)
    {
        // Ok on the creation panel opens the priority dialog modally as a child of the window.
        clicar(janela, "btnOk");
        TfrmPrioridade* d = nullptr;
        // Waits up to 5 s for the dialog to exist and be visible, keeping the pointer in d.
        ASSERT_TRUE(waitUntil([&] { return (d = janela.findChild<TfrmPrioridade*>()) != nullptr && d->isVisible(); }, 5s));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Selecione a Prioridade"));
        // The priority is set before the button is clicked. Ok is the dialog's btnExecutar; cancel
        // is btnCancel.
        d->setPrioridade(prioridade);
        QTest::mouseClick(d->findChild<QPushButton*>(ok ? QStringLiteral("btnExecutar") : QStringLiteral("btnCancel")),
                          Qt::LeftButton);
        // Waits until the dialog is gone, so the database reads that follow see the outcome of the
        // answer.
        ASSERT_TRUE(waitUntil([&] { return janela.findChild<TfrmPrioridade*>() == nullptr; }, 5s));
    }
    void preencher(TfrmAgendarConversao& janela, const QDate& de, const QDate& ate, const QString& hora)
    {
        // btnNovoAgend opens the creation panel. Calendar1 is the start day, Calendar2 the end
        // day, and MaskEdit1 the time text.
        clicar(janela, "btnNovoAgend");
        janela.findChild<QCalendarWidget*>(QStringLiteral("Calendar1"))->setSelectedDate(de);
        janela.findChild<QCalendarWidget*>(QStringLiteral("Calendar2"))->setSelectedDate(ate);
        janela.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->setText(hora);
    }

    DesktopFixture t;
    BaseConhecimentoDeTeste kb;
    AgendaConversoes agenda{t.dm};
    int projeto = 0;
    int outro = 0;
};

}  // namespace

// Seven days from tomorrow at 14:30; the fourth day (index 3) already holds a schedule at that
// time.
TEST_F(AgendamentosTest, ARangeOfSevenDaysCreatesOneRowADayAndSkipsTheDaysTheProjectHolds)
{
    const QDate inicio = QDate::currentDate().addDays(1);
    kb.incluirAgendamento(projeto, inicio.addDays(3), QTime(14, 30));
    auto janela = abrir();
    // Counts agendamentosAlterados to check that the whole batch emits it once.
    QSignalSpy alterados(janela.get(), &TfrmAgendarConversao::agendamentosAlterados);
    preencher(*janela, inicio, inicio.addDays(6), QStringLiteral("14:30"));
    EXPECT_TRUE(janela->criando());
    // While creating, the New button stays disabled until Ok or Cancel.
    EXPECT_FALSE(janela->findChild<QPushButton*>(QStringLiteral("btnNovoAgend"))->isEnabled());
    confirmar(*janela, true, 5);

    const QList<QVariantList> linhas = agendamentos(projeto);
    // Six new rows plus the one already present.
    ASSERT_EQ(linhas.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linhas[i][0].toDate(), inicio.addDays(i));
        EXPECT_EQ(linhas[i][1].toTime(), QTime(14, 30));
        EXPECT_EQ(linhas[i][2].toString(), QStringLiteral("N"));
        // Index 3 is the pre-existing row with its own figures. The new rows take 10 errors, 500
        // records and the chosen priority 5.
        if (i != 3) {
            EXPECT_EQ(linhas[i][3].toInt(), 10);
            EXPECT_EQ(linhas[i][4].toInt(), 500);
            EXPECT_EQ(linhas[i][5].toInt(), 5);
        }
    }
    // One warning lists the skipped day as dd/MM/yyyy with its time as 14:30:00, the parts
    // separated by \r.
    EXPECT_EQ(t.ui.avisos,
              QStringList{QStringLiteral("A(s) Seguinte(s) Data(s)/Hora(s) não fo(i)(ram) possíve(l)(is) Agendar pois já "
                                         "existe(m). \rData: %1 Hora: 14:30:00\rVerifique...")
                              .arg(inicio.addDays(3).toString(QStringLiteral("dd/MM/yyyy")))});
    EXPECT_FALSE(janela->criando());
    EXPECT_TRUE(janela->findChild<QPushButton*>(QStringLiteral("btnNovoAgend"))->isEnabled());
    EXPECT_EQ(alterados.count(), 1);
    EXPECT_EQ(janela->model().rowCount(), 7);
}

// The first Cancel only leaves the creation panel; the second closes the window.
TEST_F(AgendamentosTest, CancelOfThePriorityDialogCreatesNothingAndKeepsThePanel)
{
    auto janela = abrir();
    preencher(*janela, QDate::currentDate().addDays(1), QDate::currentDate().addDays(2), QStringLiteral("08:00"));
    confirmar(*janela, false);
    EXPECT_TRUE(agendamentos(projeto).isEmpty());
    EXPECT_TRUE(janela->criando());
    clicar(*janela, "btnCancel");
    EXPECT_FALSE(janela->criando());
    EXPECT_TRUE(janela->isVisible());
    clicar(*janela, "btnCancel");
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(AgendamentosTest, RefusalsWarnNameTheFieldAndCreateNothing)
{
    // outro holds d at 09:15, so any project starting a range on d at that time is refused.
    const QDate d = QDate::currentDate().addDays(2);
    // Another project's schedule at the start date and time: refused for every project.
    kb.incluirAgendamento(outro, d, QTime(9, 15));
    using Foco = ResultadoAgendamentos::Foco;
    struct Caso {
        const char* nome;
        QDate de, ate;
        const char* hora;
        const char* maxErros;
        const char* gravar;
        QString aviso;
        Foco foco;
    };
    // Each case yields exactly one warning and the field focus is moved to; "  :  " is the time
    // mask left blank.
    const Caso casos[] = {
        {"inicio depois do fim", d.addDays(1), d, "10:00", "10", "500", kAvisoDataInicialMaior, Foco::Nenhum},
        {"hora invalida", d, d, "25:00", "10", "500", kAvisoHorarioInvalido, Foco::Horario},
        {"hora vazia", d, d, "  :  ", "10", "500", kAvisoHorarioInvalido, Foco::Horario},
        {"erros zero", d, d, "10:00", "0", "500", kAvisoNumMaxErros, Foco::NumMaxErros},
        {"erros vazio", d, d, "10:00", "", "500", kAvisoNumMaxErros, Foco::NumMaxErros},
        {"gravar zero", d, d, "10:00", "10", "0", kAvisoGravarCada, Foco::GravarCada},
        {"horario de outro projeto", d, d.addDays(3), "09:15", "10", "500", kAvisoHorarioOcupado, Foco::Horario},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RecordingUiHooks ui;
        // Field order: project, start day, end day, time text, max errors text, record interval
        // text, priority.
        NovosAgendamentos n{projeto, c.de, c.ate, QString::fromUtf8(c.hora), QString::fromUtf8(c.maxErros),
                            QString::fromUtf8(c.gravar), 3};
        // Calls the creation routine directly on the knowledge-base connection, without the
        // window.
        const ResultadoAgendamentos r = CriarAgendamentos(t.dm.SQLConectionBaseOstravelt(), ui, n);
        EXPECT_FALSE(r.concluido);
        EXPECT_EQ(r.foco, c.foco);
        EXPECT_EQ(ui.avisos, QStringList{c.aviso});
        // A refusal writes no row at all, not even for the valid days of the range.
        EXPECT_TRUE(agendamentos(projeto).isEmpty());
    }
    // The same time on a later day than the start is no conflict: only the start date counts.
    RecordingUiHooks ui;
    // Worked: d-1 through d gives 2 rows, d at 09:15 included, because the conflict check looks at
    // the start day only.
    const ResultadoAgendamentos r = CriarAgendamentos(
        t.dm.SQLConectionBaseOstravelt(), ui,
        {projeto, d.addDays(-1), d, QStringLiteral("09:15"), QStringLiteral("3"), QStringLiteral("50"), 1});
    EXPECT_TRUE(r.concluido);
    EXPECT_EQ(r.criados, 2);
}

TEST_F(AgendamentosTest, RemoveAsksNothingAndTheLogShowsTheRowsText)
{
    const int id = kb.incluirAgendamento(projeto, QDate::currentDate().addDays(1), QTime(7, 0));
    // The stored log separates lines with \r; the log window shows them with \n.
    kb.executar(QStringLiteral("UPDATE VESK_AGENDAMENTO SET VESK_LOG_EXECUCAO = ? WHERE VESK_AGENDAMENTO_ID = ?"),
                {QStringLiteral("linha 1\rlinha 2"), id});
    auto janela = abrir();
    ASSERT_EQ(janela->model().rowCount(), 1);
    clicar(*janela, "btnLog");
    TfrmConsLogAgendamento* log = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (log = janela->findChild<TfrmConsLogAgendamento*>()) && log->isVisible(); }, 5s));
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Consulta Log Execução Conversão"));
    EXPECT_EQ(log->log(), QStringLiteral("linha 1\nlinha 2"));
    log->close();
    clicar(*janela, "btnRemoverAgend");
    // Removal deletes at once with no Yes/No question, and the grid falls back to its empty
    // caption.
    EXPECT_TRUE(t.ui.perguntas.isEmpty());
    EXPECT_TRUE(agendamentos(projeto).isEmpty());
    EXPECT_EQ(janela->model().rowCount(), 0);
    EXPECT_EQ(janela->findChild<GridView*>()->emptyCaption(), kGridAgendamentosVazio);
}

TEST_F(AgendamentosTest, EditingTheGridSavesTheTimeAndFiguresAtOnce)
{
    kb.incluirAgendamento(projeto, QDate::currentDate().addDays(1), QTime(7, 0));
    auto janela = abrir();
    clicar(*janela, "btnEditarAgend");
    EXPECT_TRUE(janela->editando());
    EXPECT_FALSE(janela->findChild<QPushButton*>(QStringLiteral("btnRemoverAgend"))->isEnabled());
    GridView* grid = janela->findChild<GridView*>();
    // The grid shows a proxy, so the model index of the time cell is mapped before its editor
    // widget is looked up.
    const QModelIndex hora = grid->proxy().mapFromSource(
        janela->model().index(0, janela->model().columnOf(QStringLiteral("VESK_HORA_AGENDAMENTO"))));
    QWidget* editor = grid->indexWidget(hora);
    ASSERT_NE(editor, nullptr);
    // Sets the editor's time property directly instead of typing into it.
    editor->setProperty("time", QTime(7, 45));
    // The first Ok ends editing and saves; the second Ok closes the window.
    clicar(*janela, "btnOk");
    EXPECT_FALSE(janela->editando());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(agendamentos(projeto).first()[1].toTime(), QTime(7, 45));
    EXPECT_TRUE(janela->findChild<QPushButton*>(QStringLiteral("btnRemoverAgend"))->isEnabled());
    clicar(*janela, "btnOk");
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(AgendamentosTest, RunningAFinishedScheduleAsksFirstAndNoStartsNothing)
{
    // A row already executed ("S") at 01:00, with the runner's clock fixed at 12:00.
    const int id = kb.incluirAgendamento(projeto, QDate::currentDate(), QTime(1, 0), QStringLiteral("S"));
    agenda.setRelogio([] { return QTime(12, 0); });
    auto janela = abrir();
    t.ui.resposta = false;
    // Answering No to the run-again question starts no run and leaves the flag at "S".
    clicar(*janela, "btnExecutarAgend");
    EXPECT_EQ(t.ui.perguntas, QStringList{kPerguntaExecutarNovamente});
    EXPECT_TRUE(agenda.conversoes().empty());
    EXPECT_EQ(lerAgendamento(kb, id).exec, QStringLiteral("S"));
}

namespace {

// A scheduled project (CLIENTES from a SQLite source into a SQLite target, both saved in
// Ostravelt.cfg) next to the user's own open project in step 2.
class AgendaPontaAPonta : public ::testing::Test {
protected:
    // Builds a 12-row source and an empty target for the scheduled project. ServicoAtivo is set to
    // "N" so the desktop runs schedules itself. The context is then snapshotted for comparison
    // afterwards.
    void SetUp() override
    {
        origem = criarOrigemClientes(pasta.path(), QStringLiteral("agendada-origem.sqlite"), 12, QStringLiteral("AGENDADA"));
        destino = criarDestinoClientesSqlite(pasta.path(), QStringLiteral("agendada-destino.sqlite"), QStringLiteral("AGENDADA"));
        agendado = criarProjetoClientes(p.kb, QStringLiteral("Agendado"), QStringLiteral("S"), QStringLiteral("AGENDADA"));
        salvarOrigem(agendado, sqliteSalvo(origem));
        salvarDestino(agendado, sqliteSalvo(destino));
        p.dm().contexto().alterar([](ContextoExecucao& c) { c.ServicoAtivo = QStringLiteral("N"); });
        antes = p.dm().contexto().snapshot();
    }
    // The user's step 2 and run context, untouched by the scheduled run.
    void verificarProjetoDoUsuario()
    {
        // Both of the user's step-2 connections must still be open and pointing at the user's own
        // files.
        for (DbConnection* c : {&p.dm().ZConnectionOrigem(), &p.dm().ZConnectionDestino()})
            EXPECT_TRUE(c->connected());
        EXPECT_EQ(p.dm().ZConnectionOrigem().settings().database, p.origem);
        EXPECT_EQ(p.dm().ZConnectionDestino().settings().database, p.destino);
        const ContextoExecucao depois = p.dm().contexto().snapshot();
        EXPECT_EQ(depois.TipoBaseOrigem, antes.TipoBaseOrigem);
        EXPECT_EQ(depois.TipoBaseDestino, antes.TipoBaseDestino);
        EXPECT_EQ(depois.TabelasSelecionadas, antes.TabelasSelecionadas);
        EXPECT_EQ(depois.ConversaoAtualId, antes.ConversaoAtualId);
        EXPECT_EQ(depois.CaminhoNomeBase, antes.CaminhoNomeBase);
        // The user's own target CLIENTES stays empty; the scheduled run wrote only to its own
        // files.
        EXPECT_EQ(p.linhasDestino(QStringLiteral("CLIENTES")), 0);
    }

    ProjetoEtapa6 p{3, 3};
    QTemporaryDir pasta;
    QString origem;
    QString destino;
    int agendado = 0;
    ContextoExecucao antes;
};

}  // namespace

TEST_F(AgendaPontaAPonta, AScheduleDueInTheComingMinuteRunsByTheMainWindowsTimer)
{
    const QTime agora = QTime::currentTime();
    // After 23:58 the next whole minute falls on tomorrow, which today's timer would not pick up.
    if (agora > QTime(23, 58))
        GTEST_SKIP() << "the coming minute would be tomorrow";
    // Seconds are dropped, so hora is the next whole minute.
    const QTime devida(agora.hour(), agora.minute());
    const QTime hora = devida.addSecs(60);
    const int id = agendar(p.kb, agendado, hora);

    TfrmPrincipalOstravelt janela(p.dm());
    // The window starts with no project chosen; the user then opens theirs in the wizard.
    const int projetoDoUsuario = p.projeto;
    p.dm().contexto().alterar([&](ContextoExecucao& c) {
        c.ConversaoAtualId = projetoDoUsuario;
        c.ServicoAtivo = QStringLiteral("N");
    });
    // The snapshot is retaken after the user's project is set, since verificarProjetoDoUsuario
    // compares against it.
    antes = p.dm().contexto().snapshot();
    // The runner's clock reaches the coming minute at once: no test waits for it.
    janela.agenda().setRelogio([hora] { return hora; });
    // With a schedule pending today, this must leave the timer active.
    janela.AtualizarTimerAgendaCnv();
    ASSERT_TRUE(janela.TimerAgendaCnv->isActive());
    // Waits up to 120 s for the row to read "S"; on failure it prints the row's log and the
    // recorded messages.
    ASSERT_TRUE(waitUntil([&] { return lerAgendamento(p.kb, id).exec == QLatin1String("S"); }, 120s))
        << lerAgendamento(p.kb, id).log.toStdString() << p.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    // The row says "S" before its run has closed its connections and its registry entry:
    // the run ends before the data module it writes to goes away with the test.
    ASSERT_EQ(janela.agenda().conversoes().size(), 1u);
    // Waits up to 120000 ms for the single run to finish before checking its data.
    ASSERT_TRUE(janela.agenda().conversoes().front()->aguardarTermino(120000));
    EXPECT_EQ(clientesSqlite(destino, QStringLiteral("AGENDADA")), clientesEsperados(12));
    verificarProjetoDoUsuario();
    // Nothing left for today: the timer switches itself off.
    ASSERT_TRUE(waitUntil([&] { return !janela.TimerAgendaCnv->isActive(); }, 30s));
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

// With ServicoAtivo at "S", a tick returns true, keeping the timer alive, yet starts no run and
// leaves the row at "N".
TEST_F(AgendaPontaAPonta, WithTheServiceInChargeTheTimerTicksAndRunsNothing)
{
    p.dm().contexto().alterar([](ContextoExecucao& c) { c.ServicoAtivo = QStringLiteral("S"); });
    const QTime hora(12, 0);
    const int id = agendar(p.kb, agendado, hora);
    AgendaConversoes agenda(p.dm(), [hora] { return hora; });
    // The tick reads rows in the form linhaAgendamento builds, with the time as "12:00:00".
    QStringList lista{linhaAgendamento(agendado, QStringLiteral("12:00:00"), id)};
    EXPECT_TRUE(agenda.TimerAgendaCnvTimer(lista));
    EXPECT_TRUE(agenda.conversoes().empty());
    EXPECT_EQ(lerAgendamento(p.kb, id).exec, QStringLiteral("N"));
}

// A row due at 03:00 with the clock at 15:42:30 and not yet executed: Executar runs it at once
// without asking.
TEST_F(AgendaPontaAPonta, ExecutarRunsTheRowNowOnItsOwnConnections)
{
    const QTime hora(3, 0);
    const int id = agendar(p.kb, agendado, hora);
    AgendaConversoes agenda(p.dm(), [] { return QTime(15, 42, 30); });
    TfrmAgendarConversao janela(p.dm(), agenda);
    janela.abrirProjeto(agendado, QStringLiteral("Agendado"));
    janela.show();
    ASSERT_EQ(janela.model().rowCount(), 1);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnExecutarAgend")), Qt::LeftButton);
    EXPECT_TRUE(p.t.ui.perguntas.isEmpty());
    ASSERT_EQ(agenda.conversoes().size(), 1u);
    ASSERT_TRUE(agenda.conversoes().front()->aguardarTermino(120000));
    EXPECT_EQ(lerAgendamento(p.kb, id).exec, QStringLiteral("S")) << lerAgendamento(p.kb, id).log.toStdString();
    EXPECT_EQ(clientesSqlite(destino, QStringLiteral("AGENDADA")), clientesEsperados(12));
    verificarProjetoDoUsuario();
}

// A tick with no schedule still ahead today returns false and leaves the list empty.
TEST_F(AgendamentosTest, WithNothingLeftForTodayTheFirstTickSwitchesTheTimerOff)
{
    t.dm.contexto().alterar([](ContextoExecucao& c) { c.ServicoAtivo = QStringLiteral("N"); });
    // Earlier today and tomorrow: nothing pending for the rest of today.
    if (QTime::currentTime() > QTime(0, 1))
        kb.incluirAgendamento(projeto, QDate::currentDate(), QTime(0, 0));
    kb.incluirAgendamento(projeto, QDate::currentDate().addDays(1), QTime(12, 0));
    QStringList lista;
    // false is what lets the main window switch its timer off.
    EXPECT_FALSE(agenda.TimerAgendaCnvTimer(lista));
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_TRUE(agenda.conversoes().empty());
    EXPECT_TRUE(t.ui.erros.isEmpty());
}
