// The schedule runner on a real knowledge base with real sources and targets (SQLite
// files, a PostgreSQL server), connected the service's way: from the projects' saved
// sections of Ostravelt.cfg. The runner's clock is injected, so no test waits for a
// minute to come round.
#include "common/config/config_file.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/config/program_paths.h"
#include "dbaccess/script/script_runner.h"
#include "engine/run/conversion_thread.h"
#include "engine/schedule/schedule_row.h"
#include "engine/schedule/schedule_runner.h"
#include "engine/schedule/schedule_saved_connections.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <barrier>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// The data module's hooks, filled from the runner's thread and the conversion threads.
class UiRegistrada : public UiHooks {
public:
    // Returns a copy taken under the lock, because the runner's thread and the conversion threads
    // may still be appending while a test reads.
    QStringList erros() const
    {
        std::lock_guard lock(mutex_);
        return erros_;
    }
    // Errors and warnings land in the same list, so a test that expects no messages fails on
    // either kind.
    void mostrarErro(const QString& t) override { guardar(t); }
    void mostrarAviso(const QString& t) override { guardar(t); }
    // Information, wait and alert messages are dropped; only errors and warnings are kept.
    void mostrarInformacao(const QString&) override {}
    // Every question is answered "no" at once, so a question asked from a worker thread never
    // blocks it waiting for a user.
    bool perguntar(const QString&) override { return false; }
    void mensagemAguarde(const QString&, bool) override {}
    void mostrarAlerta(AlertaJanela, const QString&) override {}

private:
    void guardar(const QString& t)
    {
        std::lock_guard lock(mutex_);
        erros_ << t;
    }
    // Mutable so that the const erros() can still lock it.
    mutable std::mutex mutex_;
    QStringList erros_;
};

// A runner as a program would have it: its own data module on the knowledge base, the
// service's way of connecting, a log of what it wrote to the service log.
class Executor {
public:
    // numerosReservados: run numbers to skip. Two programs each number their runs from the
    // same start, but in processes of their own; two runners in one test process must not
    // hand out the same number, because script objects are registered by it process-wide.
    explicit Executor(const QString& kb, int numerosReservados = 0)
    {
        // ui_ is declared before dm_, so it is destroyed after it and the data module's reference
        // to it stays valid for the module's whole life.
        dm_ = std::make_unique<TDMOstravelt>(Programa::Servico, ui_);
        // Each call uses up one run number. With 1000 reserved, this runner's numbers start 1000
        // past those of a runner that reserved none.
        for (int i = 0; i < numerosReservados; ++i)
            dm_->registroThreads().novoNumeroExecucao();
        // The knowledge base is opened before the connection strategy is built, because the
        // strategy works through this data module.
        dm_->SQLConectionBaseOstravelt().open(knowledgeBaseSettings(kb));
        // Each line the strategy writes to the service log is appended to log_. The test reads it
        // only after passar returns, so no lock is taken.
        conexoes_ = std::make_unique<ConexaoAgendamentoConfiguracao>(*dm_, [this](const QString& m) { log_ << m; });
    }
    ~Executor()
    {
        aguardar();
        conexoes_.reset();
        dm_.reset();
    }

    // One pass over the list. The runner gets the data module, the service strategy, a clock fixed
    // at `agora`, and a callback that records each run it starts. The list goes by reference, so
    // the runner can empty it.
    void passar(QStringList& lista, const QTime& agora)
    {
        ExecutarAgendamentos(lista, nullptr,
                             {*dm_, *conexoes_, [agora] { return agora; },
                              [this](const std::shared_ptr<TExecutarScript>& t) { iniciadas_.push_back(t); }});
    }
    // Waits on every started run with a 120000 timeout each and reports whether all of them ended
    // in time.
    bool aguardar()
    {
        bool ok = true;
        for (const auto& t : iniciadas_)
            ok = t->aguardarTermino(120000) && ok;
        return ok;
    }

    TDMOstravelt& dm() { return *dm_; }
    const std::vector<std::shared_ptr<TExecutarScript>>& iniciadas() const { return iniciadas_; }
    const QStringList& logServico() const { return log_; }
    // The messages the UI hooks collected, copied under their lock.
    QStringList erros() const { return ui_.erros(); }

private:
    UiRegistrada ui_;
    std::unique_ptr<TDMOstravelt> dm_;
    std::unique_ptr<ConexaoAgendamentoConfiguracao> conexoes_;
    QStringList log_;
    std::vector<std::shared_ptr<TExecutarScript>> iniciadas_;
};

// Programs that find the same schedules due at the same time, each a runner of its own on
// a thread of its own, as the desktop program and the service would.
class ProgramasConcorrentes {
public:
    explicit ProgramasConcorrentes(QString kb) : kb_(std::move(kb)) {}
    // Joins the threads, so none of them outlives the kb_, mutex and counters it captured through
    // this.
    ~ProgramasConcorrentes() { aguardar(); }
    // Starts a program that first runs `antes` on its thread, then passes over the list.
    void iniciar(const QStringList& lista, int numerosReservados, std::function<void()> antes = {})
    {
        // lista is captured by value. Each thread edits its own copy, because the runner may empty
        // the list it is given.
        threads_.emplace_back([this, lista, numerosReservados, antes] {
            Executor executor(kb_, numerosReservados);
            QStringList minhaLista = lista;
            // `antes` runs after the Executor has opened its knowledge base. A barrier placed here
            // lines up the two passes themselves, not the slower setup before them.
            if (antes)
                antes();
            // The clock is fixed at 12:00:03, which falls in the minute of lines saved for
            // 12:00:00.
            executor.passar(minhaLista, QTime(12, 0, 3));
            // Counted before waiting. The counter is atomic because both threads add to it.
            iniciadas_ += static_cast<int>(executor.iniciadas().size());
            executor.aguardar();
            std::lock_guard lock(mutex_);
            // Errors from both programs are merged under the mutex, so neither thread's list is
            // lost.
            erros_ << executor.erros();
        });
    }
    void aguardar()
    {
        // Joining twice is avoided: clear() leaves nothing for the destructor's second call.
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }
    int iniciadas() const { return iniciadas_; }
    QStringList erros() const
    {
        std::lock_guard lock(mutex_);
        return erros_;
    }

private:
    QString kb_;
    std::vector<std::thread> threads_;
    std::atomic<int> iniciadas_{0};
    mutable std::mutex mutex_;
    QStringList erros_;
};

// Each test gets its own temporary home and knowledge base. destinos and tabelas map a project id
// to its target file and table, for esperarRun.
class ScheduleRunnerTest : public ::testing::Test {
protected:
    // A project converting `linhas` rows from a SQLite source to a SQLite target.
    int projetoSqlite(const QString& tabela = kClientes, int linhas = 3)
    {
        // The project is saved with status "S". A later test shows the same helper with "N" gives
        // a project the runner refuses.
        const int projeto = criarProjetoClientes(kb, QStringLiteral("Projeto ") + tabela, QStringLiteral("S"), tabela);
        // File names come from the table name, so CLIENTES0 uses CLIENTES0-origem.sqlite and
        // CLIENTES0-destino.sqlite. This keeps the projects of one test apart in the shared home.
        salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), tabela + QStringLiteral("-origem.sqlite"),
                                                              linhas, tabela)));
        destinos[projeto] = criarDestinoClientesSqlite(home.path(), tabela + QStringLiteral("-destino.sqlite"), tabela);
        salvarDestino(projeto, sqliteSalvo(destinos[projeto]));
        tabelas[projeto] = tabela;
        return projeto;
    }

    int agendar10h(int projeto, const OpcoesAgendamentoTeste& opcoes = {})
    {
        // The static counter is shared by all tests in the process and never reset, so successive
        // schedules are saved at 10:00, 10:01, and so on. The tests pass the runner list lines
        // that carry their own times.
        static int minuto = 0;
        return agendar(kb, projeto, QTime(10, 0).addSecs(60 * minuto++), opcoes);
    }

    // Checks that a schedule finished: state "S", a log headed with this schedule's id, start and
    // end both set, and the target holding the expected rows.
    void esperarRun(int agendamento, int linhas, int projeto)
    {
        const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
        EXPECT_EQ(row.exec, QStringLiteral("S")) << row.log.toStdString();
        EXPECT_TRUE(row.log.contains(QStringLiteral("Log´s das Execuções Agendamento(%1) Thread(").arg(agendamento)))
            << row.log.toStdString();
        EXPECT_FALSE(row.inicio.isNull());
        EXPECT_FALSE(row.fim.isNull());
        EXPECT_EQ(clientesSqlite(destinos[projeto], tabelas[projeto]), clientesEsperados(linhas)) << row.log.toStdString();
    }

    TempHome home;
    BaseConhecimentoDeTeste kb;
    QMap<int, QString> destinos;
    QMap<int, QString> tabelas;
};

// ---------------------------------------------------------------------------------------
// Which lines of a pass run, and when the list is emptied.

struct CasoPassagem {
    const char* nome;
    QTime relogio;
    QStringList linhas;           // {P0}..{P2} project ids, {A0}..{A2} schedule ids
    // Whether the pass must leave the list empty. Otherwise it must be left exactly as it was.
    bool listaEsvaziada;
    QList<int> executados;        // the schedules (0..2) that run
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const CasoPassagem& c, std::ostream* os) { *os << c.nome; }

class PassagemTest : public ScheduleRunnerTest, public ::testing::WithParamInterface<CasoPassagem> {};

TEST_P(PassagemTest, RunsTheDueLinesAndEmptiesTheListWhenItsMinuteOccurs)
{
    const CasoPassagem& caso = GetParam();
    // Three projects, each on its own table CLIENTES0..CLIENTES2 and its own files, each with a
    // schedule.
    int projetos[3], agendamentos[3];
    for (int i = 0; i < 3; ++i) {
        projetos[i] = projetoSqlite(QStringLiteral("CLIENTES%1").arg(i));
        agendamentos[i] = agendar10h(projetos[i]);
    }
    QStringList lista;
    // linha is taken by value, so filling in the placeholders leaves the case untouched. For
    // example "{P0};14:05:00;{A0}" becomes "<project id>;14:05:00;<schedule id>".
    for (QString linha : caso.linhas) {
        for (int i = 0; i < 3; ++i)
            linha.replace(QStringLiteral("{P%1}").arg(i), QString::number(projetos[i]))
                .replace(QStringLiteral("{A%1}").arg(i), QString::number(agendamentos[i]));
        lista << linha;
    }
    // Kept to check that a pass which does not empty the list leaves it unchanged, not
    // half-walked.
    const QStringList antes = lista;

    Executor executor(kb.arquivo());
    executor.passar(lista, caso.relogio);
    // Asserted so that the rows and targets below are never read while a run is still writing.
    ASSERT_TRUE(executor.aguardar());

    // The list is either emptied or left exactly as it was. No case leaves part of it.
    EXPECT_EQ(lista, caso.listaEsvaziada ? QStringList() : antes);
    EXPECT_EQ(static_cast<int>(executor.iniciadas().size()), caso.executados.size());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (caso.executados.contains(i)) {
            esperarRun(agendamentos[i], 3, projetos[i]);
        } else {
            const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamentos[i]);
            EXPECT_EQ(row.exec, QStringLiteral("N"));
            EXPECT_TRUE(row.log.isEmpty());
            EXPECT_TRUE(clientesSqlite(destinos[projetos[i]], tabelas[projetos[i]]).isEmpty());
        }
    }
    EXPECT_TRUE(executor.erros().isEmpty()) << executor.erros().join('\n').toStdString();
}

// Traces: at 14:06:10 no line is in minute 14:06, so nothing runs and the list stays. At 14:05:59
// the 14:05 line runs. At 14:05:00 both 14:05 lines run and the 14:06 line is dropped with the
// list. A 14:05:30 line empties the list at 14:05:30 yet does not run. An empty project id, or a
// blank schedule id (a single space), ends the walk, so the lines after it never run.
INSTANTIATE_TEST_SUITE_P(
    Linhas, PassagemTest,
    ::testing::Values(
        CasoPassagem{"MinuteAbsentLeavesTheListUntouched", QTime(14, 6, 10),
                     {"{P0};14:05:00;{A0}", "{P1};14:30:00;{A1}"}, false, {}},
        CasoPassagem{"DueLineRunsInTheLastSecondOfItsMinute", QTime(14, 5, 59),
                     {"{P0};14:05:00;{A0}", "{P1};14:30:00;{A1}"}, true, {0}},
        CasoPassagem{"TwoLinesOfOneMinuteBothRun", QTime(14, 5, 0),
                     {"{P0};14:05:00;{A0}", "{P1};14:05:00;{A1}", "{P2};14:06:00;{A2}"}, true, {0, 1}},
        CasoPassagem{"MinutePresentButNothingDueStillEmptiesTheList", QTime(14, 5, 30),
                     {"{P0};14:05:30;{A0}", "{P1};14:30:00;{A1}"}, true, {}},
        CasoPassagem{"EmptyProjectIdStopsTheWalk", QTime(14, 5, 10),
                     {"{P0};14:05:00;{A0}", ";14:05:00;{A1}", "{P2};14:05:00;{A2}"}, true, {0}},
        CasoPassagem{"EmptyScheduleIdStopsTheWalk", QTime(14, 5, 10),
                     {"{P0};14:05:00; ", "{P1};14:05:00;{A1}"}, true, {}}),
    [](const ::testing::TestParamInfo<CasoPassagem>& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------
// A due schedule from start to end, on each target.

enum class Destino { SQLite, PostgreSQL };

// Lets gtest print the target kind by name.
void PrintTo(Destino d, std::ostream* os) { *os << (d == Destino::SQLite ? "SQLite" : "PostgreSQL"); }

class ExecucaoTest : public ScheduleRunnerTest, public ::testing::WithParamInterface<Destino> {};

// Holds a write lock on the target table, so the run waits at its first write.
class BloqueioDestino {
public:
    // Runs the commands on its own connection and keeps the transaction open, so the lock lasts
    // until liberar(). Any failure throws and so fails the test before the runner starts.
    explicit BloqueioDestino(QSqlDatabase db, const QStringList& comandos) : db_(std::move(db))
    {
        if (!db_.open())
            throw std::runtime_error(db_.lastError().text().toStdString());
        for (const QString& c : comandos) {
            QSqlQuery q(db_);
            if (!q.exec(c))
                throw std::runtime_error((c + ": " + q.lastError().text()).toStdString());
        }
    }
    // ROLLBACK ends the transaction and frees the lock. The query sits in its own scope and the
    // handle is reset before removeDatabase, because Qt removes a connection cleanly only when no
    // query or handle still uses it.
    void liberar()
    {
        {
            QSqlQuery q(db_);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        const QString nome = db_.connectionName();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
    // After liberar() the handle is a default one and no longer valid, so the lock is released
    // only once.
    ~BloqueioDestino()
    {
        if (db_.isValid())
            liberar();
    }

private:
    QSqlDatabase db_;
};

TEST_P(ExecucaoTest, ClaimsTheRowRunsOnItsOwnConnectionsAndEndsWithTheRunsLog)
{
    const Destino destino = GetParam();
    // The server database and its coordinates exist only for the PostgreSQL case, hence optional.
    std::optional<ScratchDatabase> banco;
    std::optional<ServerCoordinates> pg;
    const int linhas = 25;
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Clientes"));
    salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("origem.sqlite"), linhas)));
    QString arquivoDestino;
    if (destino == Destino::PostgreSQL) {
        REQUIRE_POSTGRES(servidor);
        // Copied out so that the lock connection and the final row count can still reach the
        // server after this block.
        pg = servidor;
        banco.emplace(ScratchDatabase::Server::PostgreSQL, servidor);
        criarDestinoClientesPostgres(servidor, banco->name());
        salvarDestino(projeto, postgresSalvo(servidor, banco->name()));
    } else {
        arquivoDestino = criarDestinoClientesSqlite(home.path(), QStringLiteral("destino.sqlite"));
        salvarDestino(projeto, sqliteSalvo(arquivoDestino));
    }
    // The options {7, 5, 2} show up below as NumMaxErros 7, CommitarCadaRegt 5 and prioridade 2.
    const int agendamento = agendar(kb, projeto, QTime(9, 30), {7, 5, 2});
    // The project's table id, needed for the expected selection text "CLIENTES(<id>)".
    const int tabelaId = kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS "
                                                 "WHERE VESK_CONVERSAO_ID = ?"),
                                  {projeto})
                             .toInt();

    // The lock is taken before the runner starts, so the run is caught between its claim and its
    // first write to the target. The connection is named "bloqueio" to keep it apart from the
    // runner's own.
    std::unique_ptr<BloqueioDestino> bloqueio;
    if (destino == Destino::PostgreSQL) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bloqueio"));
        db.setHostName(pg->host);
        db.setPort(pg->port);
        db.setUserName(pg->user);
        db.setPassword(pg->password);
        db.setDatabaseName(banco->name());
        bloqueio = std::make_unique<BloqueioDestino>(
            db, QStringList{QStringLiteral("BEGIN"), QStringLiteral("LOCK TABLE CLIENTES IN ACCESS EXCLUSIVE MODE")});
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bloqueio"));
        db.setDatabaseName(arquivoDestino);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write.
        bloqueio = std::make_unique<BloqueioDestino>(db, QStringList{QStringLiteral("BEGIN IMMEDIATE")});
    }

    Executor executor(kb.arquivo());
    QStringList lista{linhaAgendamento(projeto, QStringLiteral("09:30:00"), agendamento)};
    // 09:30:01 is inside the 09:30 minute of the line.
    executor.passar(lista, QTime(9, 30, 1));
    // Asserted because front() is used below.
    ASSERT_EQ(executor.iniciadas().size(), 1u);

    // Started: the run waits for the target while the row shows the claim.
    const LinhaAgendamentoTeste iniciado = lerAgendamento(kb, agendamento);
    // While blocked, the row shows the claim: state "E", the waiting message, a start time and no
    // end time.
    EXPECT_EQ(iniciado.exec, QStringLiteral("E"));
    EXPECT_EQ(iniciado.log, QStringLiteral("Aguarde Iniciado Conversão..."));
    EXPECT_FALSE(iniciado.inicio.isNull());
    EXPECT_TRUE(iniciado.fim.isNull());

    // These are the fields the runner filled for this run. TipoExecucao is 1 here, and 3 for the
    // CSV export below.
    const CamposExecutarScript& c = executor.iniciadas().front()->campos();
    EXPECT_EQ(c.TipoExecucao, 1);
    EXPECT_EQ(c.NumMaxErros, 7);
    EXPECT_EQ(c.CommitarCadaRegt, 5);
    EXPECT_EQ(c.prioridade, 2);
    EXPECT_TRUE(c.AbortScriptErros);
    EXPECT_FALSE(c.IgnoreExceptions);
    EXPECT_FALSE(c.ProgressBar);
    EXPECT_FALSE(c.MostrarScript);
    EXPECT_FALSE(c.Previa);
    EXPECT_TRUE(c.ExportaArqText.isEmpty());
    EXPECT_EQ(c.controles.MemLogs, nullptr);
    EXPECT_EQ(c.Agendamento_id, QString::number(agendamento));
    EXPECT_EQ(c.ConversaoId, projeto);
    EXPECT_EQ(c.TpBaseOrg, QStringLiteral("SQLite"));
    EXPECT_EQ(c.TpBaseDest, destino == Destino::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    EXPECT_EQ(c.TabelasSelecionadas, QStringLiteral("CLIENTES(%1)").arg(tabelaId));
    EXPECT_TRUE(c.ZConnectOrig.has_value());
    EXPECT_TRUE(c.ZConnectDest.has_value());
    EXPECT_TRUE(c.CustomConectVesk.has_value());
    // The data module's context holds the same table selection as the run's fields.
    EXPECT_EQ(executor.dm().contexto().snapshot().TabelasSelecionadas, c.TabelasSelecionadas);
    // Exactly two service-log lines, source before target, from the strategy connecting both
    // sides.
    EXPECT_EQ(executor.logServico(), QStringList({QStringLiteral("Base de Dados Origem Conectada com Sucesso..."),
                                                  QStringLiteral("Base de Dados Destino Conectada com Sucesso...")}));

    // The lock must be freed before waiting. Otherwise the run would sit on the lock until the
    // timeout and aguardar would fail.
    bloqueio->liberar();
    ASSERT_TRUE(executor.aguardar());
    const LinhaAgendamentoTeste fim = lerAgendamento(kb, agendamento);
    EXPECT_EQ(fim.exec, QStringLiteral("S")) << fim.log.toStdString();
    EXPECT_TRUE(fim.log.startsWith(QStringLiteral("Log´s das Execuções Agendamento(%1) Thread(").arg(agendamento)))
        << fim.log.toStdString();
    EXPECT_TRUE(fim.log.contains(QStringLiteral("Iniciando Processo de Conversão... Thread(")));
    EXPECT_TRUE(fim.log.contains(QStringLiteral("Total de Registros a Serem Inseridos %1 Tabela: CLIENTES").arg(linhas)))
        << fim.log.toStdString();
    EXPECT_FALSE(fim.log.contains(QStringLiteral("Erro"))) << fim.log.toStdString();
    // The start time written by the claim is kept to the end, and the end time is not earlier than
    // it.
    EXPECT_EQ(fim.inicio, iniciado.inicio);
    ASSERT_FALSE(fim.fim.isNull());
    EXPECT_GE(fim.fim.toDateTime(), fim.inicio.toDateTime());
    EXPECT_EQ(destino == Destino::PostgreSQL ? clientesPostgres(*pg, banco->name()) : clientesSqlite(arquivoDestino),
              clientesEsperados(linhas));
    EXPECT_TRUE(executor.erros().isEmpty()) << executor.erros().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Destinos, ExecucaoTest, ::testing::Values(Destino::SQLite, Destino::PostgreSQL),
                         [](const ::testing::TestParamInfo<Destino>& info) {
                             return info.param == Destino::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

// ---------------------------------------------------------------------------------------
// A side that cannot be connected: the row goes back to "N" with the error, the pass goes on.

struct CasoFalhaConexao {
    const char* nome;
    bool origem;                                   // the side that fails
    // nullptr: the side's section is removed from the configuration instead.
    std::function<LadoSalvo(const QString&)> lado; // the failing side, given the test's folder; nullptr: not saved
    QString trecho;                                // part of the error text
};

void PrintTo(const CasoFalhaConexao& c, std::ostream* os) { *os << c.nome; }

class FalhaConexaoTest : public ScheduleRunnerTest, public ::testing::WithParamInterface<CasoFalhaConexao> {};

// The password of the unreachable server. The test requires it to appear in neither the row's log
// nor any UI message.
const QString kSenhaSecreta = QStringLiteral("Senh@Secreta-9");

TEST_P(FalhaConexaoTest, GoesBackToPendingWithTheErrorAndTheNextScheduleOfTheMinuteStillRuns)
{
    const CasoFalhaConexao& caso = GetParam();
    // A complete project is built first, and then only the side under test is overwritten or
    // removed. Any error therefore comes from that side.
    const int falho = projetoSqlite(QStringLiteral("FALHO"));
    if (caso.lado) {
        if (caso.origem)
            salvarOrigem(falho, caso.lado(home.path()));
        else
            salvarDestino(falho, caso.lado(home.path()));
    } else {
        // Removing the side's section leaves the project with no saved connection for it, which
        // yields "Não há conexão salva do projeto".
        ConfigFile(CaminhoArquivoConfiguracao()).RemoveIni(caso.origem ? SecaoOrigem(falho) : SecaoDestino(falho));
    }
    const int bom = projetoSqlite(QStringLiteral("BOM"));
    const int agFalho = agendar10h(falho);
    const int agBom = agendar10h(bom);

    Executor executor(kb.arquivo());
    QStringList lista{linhaAgendamento(falho, QStringLiteral("18:20:00"), agFalho),
                      linhaAgendamento(bom, QStringLiteral("18:20:00"), agBom)};
    // 18:20:00, the first second of the lines' minute.
    executor.passar(lista, QTime(18, 20, 0));
    ASSERT_TRUE(executor.aguardar());

    // The list is emptied even though its first line failed.
    EXPECT_TRUE(lista.isEmpty());
    const LinhaAgendamentoTeste row = lerAgendamento(kb, agFalho);
    // The failed schedule goes back to "N" with no start time but with an end time. Its log names
    // the side, carries the error and ends with "\rOperação Cancelada.".
    EXPECT_EQ(row.exec, QStringLiteral("N"));
    const QString prefixo = caso.origem ? QStringLiteral("Ocorreu o Seguinte Erro ao Conectar Base de Origem: ")
                                        : QStringLiteral("Ocorreu o Seguinte Erro ao Conectar Base de Destino: ");
    EXPECT_TRUE(row.log.startsWith(prefixo)) << row.log.toStdString();
    EXPECT_TRUE(row.log.endsWith(QStringLiteral("\rOperação Cancelada."))) << row.log.toStdString();
    EXPECT_TRUE(row.log.contains(caso.trecho)) << row.log.toStdString();
    EXPECT_FALSE(row.log.contains(kSenhaSecreta));
    EXPECT_TRUE(row.inicio.isNull());
    EXPECT_FALSE(row.fim.isNull());

    // Only the good schedule's run was started, and it ran to the end.
    ASSERT_EQ(executor.iniciadas().size(), 1u);
    esperarRun(agBom, 3, bom);
    for (const QString& e : executor.erros())
        EXPECT_FALSE(e.contains(kSenhaSecreta));
}

INSTANTIATE_TEST_SUITE_P(
    Lados, FalhaConexaoTest,
    ::testing::Values(
        CasoFalhaConexao{"SourceFileMissing", true,
                         [](const QString& pasta) { return sqliteSalvo(pasta + QStringLiteral("/nao-existe.sqlite")); },
                         QStringLiteral("nao-existe.sqlite")},
        CasoFalhaConexao{"SourceNeverSaved", true, nullptr, QStringLiteral("Não há conexão salva do projeto")},
        CasoFalhaConexao{"SourceOfUnknownKind", true,
                         [](const QString& pasta) {
                             // A SQLite side whose type is changed to "DBase", so the file
                             // settings are valid but the kind is not one the service knows.
                             LadoSalvo l = sqliteSalvo(pasta + QStringLiteral("/x.dbf"));
                             l.tipo = QStringLiteral("DBase");
                             return l;
                         },
                         QStringLiteral("Tipo de base desconhecido: DBase.")},
        CasoFalhaConexao{"TargetServerUnreachable", false,
                         [](const QString&) {
                             ServerCoordinates c{QStringLiteral("127.0.0.1"), closedLocalPort(), QStringLiteral("postgres"),
                                                 kSenhaSecreta, QString()};
                             return postgresSalvo(c, QStringLiteral("destino"));
                         },
                         QStringLiteral("127.0.0.1")},
        CasoFalhaConexao{"TargetNeverSaved", false, nullptr, QStringLiteral("Não há conexão salva do projeto")}),
    [](const ::testing::TestParamInfo<CasoFalhaConexao>& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------

TEST_F(ScheduleRunnerTest, ProjectWithoutFinishedTablesIsRefusedAndTheNextScheduleStillRuns)
{
    // Status "N", with both sides saved and valid, so only the tables' status can make this
    // project fail.
    const int aberto = criarProjetoClientes(kb, QStringLiteral("Em construção"), QStringLiteral("N"), QStringLiteral("ABERTO"));
    salvarOrigem(aberto, sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("aberto.sqlite"), 3,
                                                         QStringLiteral("ABERTO"))));
    salvarDestino(aberto, sqliteSalvo(criarDestinoClientesSqlite(home.path(), QStringLiteral("aberto-destino.sqlite"),
                                                                 QStringLiteral("ABERTO"))));
    const int bom = projetoSqlite(QStringLiteral("BOM"));
    const int agAberto = agendar10h(aberto);
    const int agBom = agendar10h(bom);

    Executor executor(kb.arquivo());
    QStringList lista{linhaAgendamento(aberto, QStringLiteral("07:00:00"), agAberto),
                      linhaAgendamento(bom, QStringLiteral("07:00:00"), agBom)};
    // 07:00:20, inside the lines' minute.
    executor.passar(lista, QTime(7, 0, 20));
    ASSERT_TRUE(executor.aguardar());

    const LinhaAgendamentoTeste row = lerAgendamento(kb, agAberto);
    // A refused project keeps state "E", unlike a connection failure that goes back to "N", with
    // both start and end set.
    EXPECT_EQ(row.exec, QStringLiteral("E"));
    EXPECT_EQ(row.log, QStringLiteral("Conversão Não Executada pelo motivo de não à tabelas com o Status Finalizada "
                                      "para Converter\rOperação Cancelada."));
    EXPECT_FALSE(row.inicio.isNull());
    EXPECT_FALSE(row.fim.isNull());
    ASSERT_EQ(executor.iniciadas().size(), 1u);
    // The one started run belongs to the good project.
    EXPECT_EQ(executor.iniciadas().front()->campos().ConversaoId, bom);
    esperarRun(agBom, 3, bom);
}

TEST_F(ScheduleRunnerTest, CsvTargetMakesAnExportRunWithTheSavedFolderDelimiterAndHeader)
{
    // The default table CLIENTES with 3 rows. Its SQLite target is then replaced by a CSV side
    // with delimiter "|" and a header.
    const int projeto = projetoSqlite();
    const QString pasta = home.file(QStringLiteral("exportacao"));
    QDir().mkpath(pasta);
    salvarDestino(projeto, csvSalvo(pasta, QStringLiteral("|"), true));
    const int agendamento = agendar10h(projeto);

    Executor executor(kb.arquivo());
    QStringList lista{linhaAgendamento(projeto, QStringLiteral("23:59:00"), agendamento)};
    // 23:59:59, the last second of the line's minute.
    executor.passar(lista, QTime(23, 59, 59));
    // If no run started, the message shows the UI errors and the row's log to explain why.
    ASSERT_EQ(executor.iniciadas().size(), 1u) << executor.erros().join('\n').toStdString()
                                               << lerAgendamento(kb, agendamento).log.toStdString();
    const CamposExecutarScript& c = executor.iniciadas().front()->campos();
    // TipoExecucao 3 marks an export run, against 1 for a database target.
    EXPECT_EQ(c.TipoExecucao, 3);
    EXPECT_EQ(c.TpBaseDest, QStringLiteral("CSV"));
    EXPECT_EQ(c.TipoBaseDestino, QStringLiteral("CSV"));
    EXPECT_EQ(c.CaminhoArqDest, pasta);
    EXPECT_EQ(c.DelimitadorDest, QStringLiteral("|"));
    EXPECT_TRUE(c.ExportFieldsDest);

    // The export itself: the file in the saved folder and the schedule's row finished.
    ASSERT_TRUE(executor.aguardar());
    const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
    EXPECT_EQ(row.exec, QStringLiteral("S")) << row.log.toStdString();
    EXPECT_TRUE(row.log.contains(QStringLiteral("Total de Registros (3) Exportados Arquivo: CLIENTES\r"))) << row.log.toStdString();
    EXPECT_FALSE(row.fim.isNull());
    // The export file is named after the table, with no extension, and its lines are split on
    // CRLF.
    const QStringList linhas = QString::fromUtf8(readFile(pasta + QStringLiteral("/CLIENTES"))).split(QStringLiteral("\r\n"));
    // At least the header and the three rows.
    ASSERT_GE(linhas.size(), 4) << row.log.toStdString();
    // The header is compared in upper case, so the case of the column names does not matter. Index
    // 2 is the second data row.
    EXPECT_EQ(linhas.first().toUpper(), QStringLiteral("ID|NOME"));
    EXPECT_EQ(linhas[2], QStringLiteral("2|Cliente 2"));
}

// ---------------------------------------------------------------------------------------
// The runner with another way of connecting (as the desktop plugs in its step-2 frame):
// what it makes of a strategy that raises or leaves the connection closed.

// Connects one project's source its own (faulty) way and every other side as the service does.
class ConexaoComFalha : public ConexaoLadosAgendamento {
public:
    // The service strategy is built with an empty log callback. It handles every side except the
    // chosen project's source.
    ConexaoComFalha(TDMOstravelt& dm, int projeto, bool lancar) : servico_(dm, {}), dm_(dm), projeto_(projeto), lancar_(lancar) {}
    LadoAgendamento conectar(int conversaoId, TTypeConnection lado) override
    {
        if (conversaoId != projeto_ || lado != TTypeConnection::tcOrigem)
            return servico_.conectar(conversaoId, lado);
        // Throwing checks that the runner records the exception's text as the connection error.
        if (lancar_)
            throw DbConnectionError("Quadro de conexão indisponível");
        // The connection is closed and then reported as connected. The runner has to find the
        // closed connection itself and report "A conexão com a base de dados (SQLite) não foi
        // aberta.".
        dm_.ZConnectionOrigem().close();
        LadoAgendamento r;
        r.conectado = true;   // but the connection stayed closed
        r.tipo = QStringLiteral("SQLite");
        r.conexao = &dm_.ZConnectionOrigem();
        return r;
    }

private:
    ConexaoAgendamentoConfiguracao servico_;
    TDMOstravelt& dm_;
    int projeto_;
    bool lancar_;
};

struct CasoEstrategia {
    const char* nome;
    bool lancar;
    QString erro;
};

void PrintTo(const CasoEstrategia& c, std::ostream* os) { *os << c.nome; }

class EstrategiaTest : public ScheduleRunnerTest, public ::testing::WithParamInterface<CasoEstrategia> {};

TEST_P(EstrategiaTest, ASideTheStrategyCouldNotConnectIsRecordedAndTheNextScheduleStillRuns)
{
    const CasoEstrategia& caso = GetParam();
    const int falho = projetoSqlite(QStringLiteral("FALHO"));
    const int bom = projetoSqlite(QStringLiteral("BOM"));
    const int agFalho = agendar10h(falho);
    const int agBom = agendar10h(bom);

    // Built without Executor, because Executor always uses the service strategy. ui and iniciadas
    // are declared outside the block so they outlive the data module.
    UiRegistrada ui;
    std::vector<std::shared_ptr<TExecutarScript>> iniciadas;
    {
        // A desktop data module, as the desktop program would plug in its own strategy.
        TDMOstravelt dm(Programa::Desktop, ui);
        dm.SQLConectionBaseOstravelt().open(knowledgeBaseSettings(kb.arquivo()));
        ConexaoComFalha conexoes(dm, falho, caso.lancar);
        QStringList lista{linhaAgendamento(falho, QStringLiteral("08:15:00"), agFalho),
                          linhaAgendamento(bom, QStringLiteral("08:15:00"), agBom)};
        ExecutarAgendamentos(lista, nullptr,
                             {dm, conexoes, [] { return QTime(8, 15, 4); },
                              [&](const std::shared_ptr<TExecutarScript>& t) { iniciadas.push_back(t); }});
        // All started runs are waited for inside the block, before the data module and strategy
        // they use are destroyed.
        for (const auto& t : iniciadas)
            ASSERT_TRUE(t->aguardarTermino(120000));
    }
    const LinhaAgendamentoTeste row = lerAgendamento(kb, agFalho);
    EXPECT_EQ(row.exec, QStringLiteral("N"));
    // The whole log is exact: the source prefix, the strategy's error text, then "\rOperação
    // Cancelada.".
    EXPECT_EQ(row.log, QStringLiteral("Ocorreu o Seguinte Erro ao Conectar Base de Origem: ") + caso.erro
                           + QStringLiteral("\rOperação Cancelada."));
    ASSERT_EQ(iniciadas.size(), 1u);
    esperarRun(agBom, 3, bom);
}

INSTANTIATE_TEST_SUITE_P(
    Estrategias, EstrategiaTest,
    ::testing::Values(CasoEstrategia{"Raises", true, QStringLiteral("Quadro de conexão indisponível")},
                      CasoEstrategia{"LeavesTheConnectionClosed", false,
                                     QStringLiteral("A conexão com a base de dados (SQLite) não foi aberta.")}),
    [](const ::testing::TestParamInfo<CasoEstrategia>& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------
// Two programs that find the same schedules due at once.

TEST_F(ScheduleRunnerTest, TwoRunnersClaimingTheSameSchedulesRunEachExactlyOnce)
{
    constexpr int kProjetos = 4;
    QStringList lista;
    QList<int> projetos, agendamentos;
    for (int i = 0; i < kProjetos; ++i) {
        // Four projects of 20 rows each, all in the same 12:00 minute.
        projetos << projetoSqlite(QStringLiteral("DUPLO%1").arg(i), 20);
        agendamentos << agendar10h(projetos.last());
        lista << linhaAgendamento(projetos.last(), QStringLiteral("12:00:00"), agendamentos.last());
    }

    // Two parties, so neither program starts its pass until the other is ready too.
    std::barrier partida(2);
    ProgramasConcorrentes programas(kb.arquivo());
    programas.iniciar(lista, 0, [&] { partida.arrive_and_wait(); });      // the desktop
    programas.iniciar(lista, 1000, [&] { partida.arrive_and_wait(); });   // the service
    programas.aguardar();

    // Four runs started between the two programs for four schedules, so no schedule was started
    // twice.
    EXPECT_EQ(programas.iniciadas(), kProjetos);
    EXPECT_TRUE(programas.erros().isEmpty()) << programas.erros().join('\n').toStdString();
    for (int i = 0; i < kProjetos; ++i) {
        SCOPED_TRACE(i);
        esperarRun(agendamentos[i], 20, projetos[i]);
        // One run header in the log: only one run wrote to this row.
        EXPECT_EQ(lerAgendamento(kb, agendamentos[i]).log.count(QStringLiteral("Log´s das Execuções Agendamento(")), 1);
    }
}

// Both claims wait on the row, then race for it: the one that loses finds the row changed
// by a transaction that committed while it waited, the lock-conflict branch of the claim,
// which must count as "already taken", never as a failure.
TEST_F(ScheduleRunnerTest, TwoClaimsWaitingOnTheSameRowRunItExactlyOnce)
{
    const int projeto = projetoSqlite(QStringLiteral("DISPUTA"), 5);
    const int agendamento = agendar10h(projeto);
    const QStringList lista = {linhaAgendamento(projeto, QStringLiteral("12:00:00"), agendamento)};

    // A third program holds the row, so that both runners reach their claim before either can take it.
    DbConnection dono(Layer::DbExpress, QStringLiteral("dono"));
    dono.open(knowledgeBaseSettings(kb.arquivo()));
    QSqlDatabase bancoDono = dono.database();
    ASSERT_TRUE(bancoDono.transaction());
    {
        QSqlQuery trava(bancoDono);
        ASSERT_TRUE(trava.prepare(QStringLiteral("UPDATE VESK_AGENDAMENTO SET VESK_LOG_EXECUCAO = VESK_LOG_EXECUCAO "
                                                 "WHERE VESK_AGENDAMENTO_ID = ?")));
        trava.addBindValue(agendamento);
        ASSERT_TRUE(trava.exec()) << trava.lastError().text().toStdString();
    }

    ProgramasConcorrentes programas(kb.arquivo());
    // No barrier is needed here: the held row makes both claims wait whichever starts first.
    programas.iniciar(lista, 0);
    programas.iniciar(lista, 1000);

    // The two claims are waiting on the row (each poll reads the monitoring tables anew).
    DbConnection monitor(Layer::DbExpress, QStringLiteral("monitor"));
    monitor.open(knowledgeBaseSettings(kb.arquivo()));
    // Polls for up to 60 seconds until two statements are active whose text holds the claim's
    // condition on state 'E'. In the SQL literal, the doubled quotes stand for one quote.
    const bool esperando = waitUntil(
        [&] {
            QSqlQuery q(monitor.database());
            return q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$STATE = 1 "
                                         "AND S.MON$SQL_TEXT CONTAINING 'AG.VESK_AGENDAMENTO_EXEC = ''E'''"))
                && q.next() && q.value(0).toInt() == 2;
        },
        std::chrono::seconds(60));
    // The row is freed before joining and before the ASSERT. If the threads were joined first they
    // would still be waiting on the row, and a failed ASSERT would return while the row is held.
    bancoDono.rollback();
    programas.aguardar();
    ASSERT_TRUE(esperando) << "the claims never waited on the row";

    // The claim that lost its race counted as already taken, so only one run started and no error
    // was reported.
    EXPECT_EQ(programas.iniciadas(), 1);
    EXPECT_TRUE(programas.erros().isEmpty()) << programas.erros().join('\n').toStdString();
    esperarRun(agendamento, 5, projeto);
    EXPECT_EQ(lerAgendamento(kb, agendamento).log.count(QStringLiteral("Log´s das Execuções Agendamento(")), 1);
}

// ---------------------------------------------------------------------------------------
// The row statements themselves.

struct CasoReivindicacao {
    const char* nome;
    QString estado;
    ResultadoReivindicacao esperado;
};

void PrintTo(const CasoReivindicacao& c, std::ostream* os) { *os << c.nome; }

class ReivindicacaoTest : public ScheduleRunnerTest, public ::testing::WithParamInterface<CasoReivindicacao> {};

TEST_P(ReivindicacaoTest, ClaimsOnlyAPendingRowAndOnlyOnce)
{
    const CasoReivindicacao& caso = GetParam();
    const int projeto = criarProjetoClientes(kb, QStringLiteral("P"));
    const int agendamento = agendar10h(projeto);
    // Sets the state under test and a known log, 'antes', to show whether a claim wrote to the
    // row.
    kb.executar(QStringLiteral("UPDATE VESK_AGENDAMENTO SET VESK_AGENDAMENTO_EXEC = ?, VESK_LOG_EXECUCAO = 'antes' "
                               "WHERE VESK_AGENDAMENTO_ID = ?"),
                {caso.estado, agendamento});
    QString erro;
    // The first claim gives the expected result. erro is printed if it does not match.
    EXPECT_EQ(ReivindicarAgendamento(kb.conexao(), agendamento, erro), caso.esperado) << erro.toStdString();
    // A second claim is always refused, whatever the first one did.
    EXPECT_EQ(ReivindicarAgendamento(kb.conexao(), agendamento, erro), ResultadoReivindicacao::JaTomado);
    const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
    // A successful claim writes state "E", the waiting message and a start time. A refused claim
    // leaves the state and log as they were.
    if (caso.esperado == ResultadoReivindicacao::Reivindicado) {
        EXPECT_EQ(row.exec, QStringLiteral("E"));
        EXPECT_EQ(row.log, QStringLiteral("Aguarde Iniciado Conversão..."));
        EXPECT_FALSE(row.inicio.isNull());
    } else {
        EXPECT_EQ(row.exec, caso.estado);
        EXPECT_EQ(row.log, QStringLiteral("antes"));
    }

    // A runner that failed to connect never undoes a claim or a finished run.
    UiRegistrada ui;
    AmbienteScriptSQL ambiente(ui);
    // Marking a connection failure reports success, yet the state read back is unchanged. In every
    // case the row is already "E" or "S" at this point, so it is never returned to pending.
    EXPECT_TRUE(MarcarFalhaConexaoAgendamento(ambiente, kb.conexao(), agendamento,
                                              LogFalhaConexaoAgendamento(false, QStringLiteral("x"))));
    EXPECT_EQ(lerAgendamento(kb, agendamento).exec, row.exec);
}

// Only "N" can be claimed. "E" and "S" are already taken.
INSTANTIATE_TEST_SUITE_P(Estados, ReivindicacaoTest,
                         ::testing::Values(CasoReivindicacao{"Pending", "N", ResultadoReivindicacao::Reivindicado},
                                           CasoReivindicacao{"Started", "E", ResultadoReivindicacao::JaTomado},
                                           CasoReivindicacao{"Finished", "S", ResultadoReivindicacao::JaTomado}),
                         [](const ::testing::TestParamInfo<CasoReivindicacao>& info) {
                             return std::string(info.param.nome);
                         });

TEST_F(ScheduleRunnerTest, ClaimOfAScheduleThatNoLongerExistsIsNotAClaim)
{
    QString erro;
    // An id with no row counts as already taken, not as an error.
    EXPECT_EQ(ReivindicarAgendamento(kb.conexao(), 987654, erro), ResultadoReivindicacao::JaTomado);
}

}  // namespace
