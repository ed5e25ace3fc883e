// The thread registry: statuses and stamps, keys, filters, the table check of a new run,
// handles, run numbers, the server's clock, and many threads at once.
#include "common/connection/db_connection.h"
#include "common/runtime/thread_registry.h"
#include "tests/support/knowledge_base.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>

namespace {

// A clock that moves one second per reading, so every stamp tells which call made it.
class RelogioTeste {
public:
    // Every call of the returned function adds one second to a shared counter, so the first
    // reading is the base instant, the second is one second later, and so on. The counter is
    // atomic because several threads share one clock in the concurrent tests.
    FonteHora fonte()
    {
        return [this] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(leituras_++); };
    }
    // The time of the most recent reading, e.g. after three readings it is the base plus 2
    // seconds; it has no meaning before the first reading.
    QDateTime ultima() const { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(leituras_ - 1); }

private:
    std::atomic<int> leituras_{0};
};

// A worker control that only counts suspensions, so a test can tell that a call reached the worker
// through the registry.
class Trabalhador : public ControleTrabalhador {
public:
    int suspensoes = 0;
    void suspender() override { ++suspensoes; }
    void retomar() override {}
    void finalizar() override {}
};

// Finds a table row by run number and trimmed name together; the pointer points into the given
// vector and is null when no row matches.
const LinhaTabelaThread* tabela(const std::vector<LinhaTabelaThread>& linhas, int thread, const QString& nome)
{
    for (const LinhaTabelaThread& l : linhas)
        if (l.THREAD == thread && l.TABELA == nome)
            return &l;
    return nullptr;
}

}  // namespace

TEST(ThreadRegistry, ThreadStatusStampsTheEndUnlessRunning)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    auto trabalhador = std::make_shared<Trabalhador>();
    // The first call creates the row. Its description comes back trimmed and its priority and
    // start time stay, even though later calls pass other values.
    registro.SetThreads(7, trabalhador, QStringLiteral(" Thread Executar Script Conversão "), QStringLiteral("Running "),
                        kClasseThreadConversao, relogio.fonte(), QStringLiteral("tpNormal"));
    const QDateTime inicio = relogio.ultima();

    struct Passo {
        QString status;
        QString gravado;
        bool fimVazio;
    };
    // Each step gives a status and the text stored for it. Only Running leaves the end time empty,
    // so resuming after a suspension clears the stamp that Suspended put there.
    const Passo passos[] = {
        {kStatusSuspended, kStatusSuspended, false},
        {kStatusRunning, kStatusRunning, true},
        {kStatusAguardeFinalizando, QStringLiteral("Aguarde Finalizando."), false},
        {kStatusTerminated, kStatusTerminated, false},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.status.toStdString());
        // Later calls for number 7 change only the status and the end stamp of the existing row;
        // description, class and priority passed here are ignored.
        registro.SetThreads(7, trabalhador, QStringLiteral("outra"), p.status, QStringLiteral("outra"), relogio.fonte(),
                            QStringLiteral("tpIdle"));
        const std::vector<LinhaThread> linhas = registro.threads();
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].STATUS, p.gravado);
        EXPECT_EQ(linhas[0].DATEFINTHREAD.isNull(), p.fimVazio);
        if (!p.fimVazio) {
            EXPECT_EQ(linhas[0].DATEFINTHREAD, relogio.ultima());
        }
        EXPECT_EQ(linhas[0].DESCRICAO, QStringLiteral("Thread Executar Script Conversão")) << "other columns stay";
        EXPECT_EQ(linhas[0].PRIORIDADE, QStringLiteral("tpNormal"));
        EXPECT_EQ(linhas[0].DATEINITHREAD, inicio);
    }
    EXPECT_EQ(registro.trabalhador(7), trabalhador);
}

TEST(ThreadRegistry, TableRowsAreFoundByTableAndRunNumberTogether)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    registro.SetTabelasThreads(1234, 1, QStringLiteral("CLIENTES"), kStatusWaiting, relogio.fonte());
    registro.SetTabelasThreads(2, 1, QStringLiteral("CLIENTES1"), kStatusWaiting, relogio.fonte());
    // The padded name is trimmed, so the next call for thread 12 updates this same row: three rows
    // in all, not four.
    registro.SetTabelasThreads(12, 1, QStringLiteral(" CLIENTES "), kStatusWaiting, relogio.fonte());
    registro.SetTabelasThreads(12, 1, QStringLiteral("CLIENTES"), kStatusRunning, relogio.fonte());
    // The fourth clock reading was taken by the Running update, and that is the time the row must
    // show as its start.
    const QDateTime inicio = relogio.ultima();

    const std::vector<LinhaTabelaThread> linhas = registro.tabelas();
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(tabela(linhas, 1234, QStringLiteral("CLIENTES"))->STATUS, kStatusWaiting);
    // "CLIENTES1"+"2" and "CLIENTES"+"12" make the same text key, yet they stay two rows because
    // rows are matched on table and number, not on that key.
    EXPECT_EQ(tabela(linhas, 2, QStringLiteral("CLIENTES1"))->STATUS, kStatusWaiting) << "its text key is CLIENTES12 too";
    const LinhaTabelaThread* doze = tabela(linhas, 12, QStringLiteral("CLIENTES"));
    EXPECT_EQ(doze->STATUS, kStatusRunning);
    EXPECT_EQ(doze->DATAHORAIN_TABELA, inicio);
    EXPECT_TRUE(doze->DATAHORAFIN_TABELA.isNull());
    EXPECT_EQ(doze->CHAVE, QStringLiteral("CLIENTES12"));
    // A row that has only been Waiting carries no start time.
    EXPECT_TRUE(tabela(linhas, 1234, QStringLiteral("CLIENTES"))->DATAHORAIN_TABELA.isNull()) << "no time on a new row";
}

TEST(ThreadRegistry, SuspendingAndResumingKeepsNeverStartedTablesWaiting)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    registro.SetTabelasThreads(5, 1, QStringLiteral("A"), kStatusWaiting, relogio.fonte());
    registro.SetTabelasThreads(5, 2, QStringLiteral("B"), kStatusWaiting, relogio.fonte());
    registro.SetTabelasThreads(5, 3, QStringLiteral("C"), kStatusWaiting, relogio.fonte());
    registro.SetTabelasThreads(5, 1, QStringLiteral("A"), kStatusRunning, relogio.fonte());
    registro.SetTabelasThreads(5, 1, QStringLiteral("A"), kStatusTerminated, relogio.fonte());
    registro.SetTabelasThreads(5, 2, QStringLiteral("B"), kStatusRunning, relogio.fonte());

    struct Passo {
        QString status;
        const char* a;
        const char* b;
        const char* c;
    };
    // A row moves on when its run is suspended or resumed. Suspending turns B (running) and C
    // (waiting) to Suspended. Resuming puts B back to Running but C back to Waiting, because C
    // never started. A, already Terminated, never moves.
    const Passo passos[] = {
        {kStatusSuspended, "Terminated", "Suspended", "Suspended"},
        {kStatusRunning, "Terminated", "Running", "Waiting"},
        {kStatusSuspended, "Terminated", "Suspended", "Suspended"},
        // A thread that ends while suspended finishes every table, started or not.
        {kStatusTerminated, "Terminated", "Terminated", "Terminated"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.status.toStdString());
        registro.SetFinTabelasThreads(5, p.status, relogio.fonte());
        const auto linhas = registro.tabelas();
        EXPECT_EQ(tabela(linhas, 5, QStringLiteral("A"))->STATUS, QString::fromLatin1(p.a));
        EXPECT_EQ(tabela(linhas, 5, QStringLiteral("B"))->STATUS, QString::fromLatin1(p.b));
        EXPECT_EQ(tabela(linhas, 5, QStringLiteral("C"))->STATUS, QString::fromLatin1(p.c));
    }
    const auto linhas = registro.tabelas();
    // A ended during the run, B at the final Terminated. Since each reading is one second later,
    // A's end being earlier proves that the final call did not stamp A again.
    const QDateTime fimA = tabela(linhas, 5, QStringLiteral("A"))->DATAHORAFIN_TABELA;
    EXPECT_LT(fimA, tabela(linhas, 5, QStringLiteral("B"))->DATAHORAFIN_TABELA)
        << "a finished row is never changed again";
}

TEST(ThreadRegistry, NewRunRefusesTablesThatOtherThreadsRunOrAwait)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    registro.SetTabelasThreads(11, 1, QStringLiteral("CLIENTES"), kStatusRunning, relogio.fonte());
    registro.SetTabelasThreads(12, 1, QStringLiteral("PEDIDOS"), kStatusWaiting, relogio.fonte());
    registro.SetTabelasThreads(13, 1, QStringLiteral("ITENS"), kStatusWaiting, relogio.fonte());
    registro.SetTabelasThreads(13, 1, QStringLiteral("ITENS"), kStatusTerminated, relogio.fonte());
    registro.SetTabelasThreads(14, 1, QStringLiteral("VENDAS(2020)"), kStatusRunning, relogio.fonte());

    struct Caso {
        QString selecao;
        QString esperado;
    };
    // The selection has one "NAME(id)" entry per line, split on \r or \r\n and trimmed. The answer
    // has one line per table that another thread is running or awaiting, joined by \r\n. Finished
    // tables (ITENS), lines with no id, names in another case and an empty selection give nothing.
    const Caso casos[] = {
        {QStringLiteral("CLIENTES(1)\rPEDIDOS(2)"),
         QStringLiteral("Tabela: CLIENTES Thread: 11 Status: Running\r\nTabela: PEDIDOS Thread: 12 Status: Waiting")},
        {QStringLiteral(" PEDIDOS(2) \r\nNOVA(3)\r\n"), QStringLiteral("Tabela: PEDIDOS Thread: 12 Status: Waiting")},
        {QStringLiteral("ITENS(4)"), QString()},
        {QStringLiteral("CLIENTES"), QString()},
        {QStringLiteral("clientes(1)"), QString()},
        // A name holding "(" is the text before its id, not before its first parenthesis.
        {QStringLiteral("VENDAS(2020)(5)"), QStringLiteral("Tabela: VENDAS(2020) Thread: 14 Status: Running")},
        {QStringLiteral("VENDAS(5)"), QString()},
        {QString(), QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.selecao.toStdString());
        EXPECT_EQ(registro.GetValidaCnvTabela(caso.selecao), caso.esperado);
    }
}

TEST(ThreadRegistry, FiltersDecideWhatTheManagerSeesAndClears)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    // Four threads with table row T each, finished; thread 12 alone is marked Terminated, so three
    // stay Running.
    for (int thread : {12, 123, 234, 1234}) {
        registro.SetThreads(thread, {}, kDescricaoThreadConversao, kStatusRunning, kClasseThreadConversao,
                            relogio.fonte(), QStringLiteral("tpNormal"));
        registro.SetTabelasThreads(thread, 1, QStringLiteral("T"), kStatusTerminated, relogio.fonte());
    }
    registro.SetThreads(12, {}, QString(), kStatusTerminated, QString(), relogio.fonte(), QString());

    // The table filter picks the exact run number, so 1234 does not also pick 12, 123 or 234.
    registro.setFiltroTabelas(true, 1234);
    const auto visiveis = registro.tabelasVisiveis();
    ASSERT_EQ(visiveis.size(), 1u);
    EXPECT_EQ(visiveis[0].THREAD, 1234);

    // With this thread filter on, three rows are visible. Clearing then removes only what is both
    // finished and visible, so thread 12's row stays, and so do the three table rows the table
    // filter hides.
    registro.setFiltroThreads(true, QStringLiteral("terminated"));
    EXPECT_EQ(registro.threadsVisiveis().size(), 3u);
    registro.LimparThreadsFinalizadas();
    EXPECT_EQ(registro.threads().size(), 4u) << "a finished thread hidden by the filter stays";
    EXPECT_EQ(registro.tabelas().size(), 3u) << "only the visible finished table row goes";

    // With both filters off, the same clear removes thread 12 and every finished table row; the
    // three Running threads stay.
    registro.setFiltroThreads(false, QString());
    registro.setFiltroTabelas(false, 0);
    registro.LimparThreadsFinalizadas();
    EXPECT_EQ(registro.threads().size(), 3u);
    EXPECT_TRUE(registro.tabelas().empty());
    EXPECT_TRUE(registro.ExisteThreadExecutando());
}

TEST(ThreadRegistry, HandlesNeitherKeepWorkersAliveNorPointAtFreedOnes)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    auto primeiro = std::make_shared<Trabalhador>();
    // The registry holds the worker without owning it: calls through the handle reach the same
    // object while the test still keeps it.
    registro.SetThreads(20, primeiro, kDescricaoContagemOrigem, kStatusRunning, kClasseContagemOrigem, relogio.fonte(),
                        QStringLiteral("tpNormal"));
    registro.trabalhador(20)->suspender();
    EXPECT_EQ(primeiro->suspensoes, 1);
    registro.SetThreads(20, primeiro, QString(), kStatusTerminated, QString(), relogio.fonte(), QString());
    // Once the last owner lets go, the handle is null rather than dangling.
    primeiro.reset();
    EXPECT_EQ(registro.trabalhador(20), nullptr);

    // The same number registered again by another worker gets a row of its own.
    auto segundo = std::make_shared<Trabalhador>();
    // Number 20 is already Terminated, so this registration appends a second row instead of
    // reusing the first. The handle for 20 then points to the newer worker.
    registro.SetThreads(20, segundo, kDescricaoContagemDestino, kStatusRunning, kClasseContagemDestino, relogio.fonte(),
                        QStringLiteral("tpNormal"));
    ASSERT_EQ(registro.threads().size(), 2u);
    EXPECT_EQ(registro.threads()[0].STATUS, kStatusTerminated);
    EXPECT_EQ(registro.trabalhador(20), segundo);
}

TEST(ThreadRegistry, RunNumbersAreUniqueAndAvoidTheEditorsNumbers)
{
    RegistroThreads registro;
    // Eight threads ask for 500 numbers each at once; each thread writes only its own vector, so
    // no lock is needed in the test.
    std::vector<std::vector<int>> numeros(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                numeros[t].push_back(registro.novoNumeroExecucao());
        });
    for (auto& t : threads)
        t.join();
    std::set<int> todos;
    for (const auto& lista : numeros)
        todos.insert(lista.begin(), lista.end());
    // 4000 distinct values means no number was handed out twice across threads, and 1, 2, 3 and 10
    // never come out.
    EXPECT_EQ(todos.size(), 8u * 500u);
    for (int reservado : {1, 2, 3, 10})
        EXPECT_EQ(todos.count(reservado), 0u);
}

TEST(ThreadRegistry, StaysConsistentWithEightThreadsWorkingAtOnce)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    std::atomic<int> avisos{0};
    // The change callback counts notifications; it runs on the worker threads, hence the atomic
    // counter.
    registro.setAoAlterar([&] { ++avisos; });
    constexpr int kThreads = 8;
    constexpr int kTabelas = 6;
    std::atomic<bool> fim{false};
    std::atomic<int> inconsistencias{0};

    // The thread manager's side: reads snapshots and asks the table check all the time.
    std::thread leitor([&] {
        while (!fim) {
            const auto threads = registro.threads();
            const auto tabelas = registro.tabelas();
            std::set<std::pair<int, QString>> chaves;
            for (const LinhaTabelaThread& l : tabelas) {
                if (!chaves.insert({l.THREAD, l.TABELA}).second)
                    ++inconsistencias;
                if (l.CHAVE != l.TABELA + QString::number(l.THREAD))
                    ++inconsistencias;
            }
            for (const LinhaThread& l : threads)
                if (l.STATUS == kStatusRunning && !l.DATEFINTHREAD.isNull())
                    ++inconsistencias;
            registro.GetValidaCnvTabela(QStringLiteral("T1(1)\rT2(2)"));
        }
    });

    std::vector<std::thread> trabalhadores;
    for (int t = 0; t < kThreads; ++t)
        trabalhadores.emplace_back([&] {
            auto controle = std::make_shared<Trabalhador>();
            const int numero = registro.novoNumeroExecucao();
            registro.SetThreads(numero, controle, kDescricaoThreadConversao, kStatusRunning, kClasseThreadConversao,
                                relogio.fonte(), QStringLiteral("tpNormal"));
            for (int i = 1; i <= kTabelas; ++i)
                registro.SetTabelasThreads(numero, i, QStringLiteral("T%1").arg(i), kStatusWaiting, relogio.fonte());
            for (int i = 1; i <= kTabelas; ++i) {
                const QString nome = QStringLiteral("T%1").arg(i);
                registro.SetTabelasThreads(numero, i, nome, kStatusRunning, relogio.fonte());
                // Suspending and resuming between table updates mixes thread-level and table-level
                // changes with other workers' calls, which is where a missing lock would show.
                registro.SetThreads(numero, controle, QString(), kStatusSuspended, QString(), relogio.fonte(), QString());
                registro.SetFinTabelasThreads(numero, kStatusSuspended, relogio.fonte());
                registro.SetThreads(numero, controle, QString(), kStatusRunning, QString(), relogio.fonte(), QString());
                registro.SetFinTabelasThreads(numero, kStatusRunning, relogio.fonte());
                registro.SetTabelasThreads(numero, i, nome, kStatusTerminated, relogio.fonte());
            }
            // Finishing the thread and then its tables leaves every row Terminated, which the
            // checks below rely on.
            registro.SetThreads(numero, controle, QString(), kStatusTerminated, QString(), relogio.fonte(), QString());
            registro.SetFinTabelasThreads(numero, kStatusTerminated, relogio.fonte());
        });
    for (auto& t : trabalhadores)
        t.join();
    fim = true;
    leitor.join();

    EXPECT_EQ(inconsistencias.load(), 0);
    const auto threads = registro.threads();
    const auto tabelas = registro.tabelas();
    // 8 workers × 6 tables gives 48 table rows; the shared clock gives every reading its own
    // second, so each start is strictly before its end.
    ASSERT_EQ(threads.size(), size_t(kThreads));
    ASSERT_EQ(tabelas.size(), size_t(kThreads * kTabelas));
    for (const LinhaThread& l : threads) {
        EXPECT_EQ(l.STATUS, kStatusTerminated);
        EXPECT_LT(l.DATEINITHREAD, l.DATEFINTHREAD);
    }
    for (const LinhaTabelaThread& l : tabelas) {
        EXPECT_EQ(l.STATUS, kStatusTerminated);
        EXPECT_FALSE(l.DATAHORAIN_TABELA.isNull());
        EXPECT_LT(l.DATAHORAIN_TABELA, l.DATAHORAFIN_TABELA);
    }
    EXPECT_FALSE(registro.ExisteThreadExecutando());
    EXPECT_TRUE(registro.GetValidaCnvTabela(QStringLiteral("T1(1)\rT2(2)")).isEmpty());
    // Each table changes state several times, so more than 48 notifications must have fired.
    EXPECT_GT(avisos.load(), kThreads * kTabelas);
    registro.LimparThreadsFinalizadas();
    EXPECT_TRUE(registro.threads().empty());
    EXPECT_TRUE(registro.tabelas().empty());
}

TEST(ThreadRegistry, TimesComeFromTheKnowledgeBaseServer)
{
    QTemporaryDir dir;
    DbConnection conexao(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    conexao.open(knowledgeBaseSettings(copyOfKnowledgeBase(dir.path())));
    RegistroThreads registro;
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    // HoraDoServidor takes each stamp from the knowledge base's connection instead of a local
    // clock. The bounds allow one second on each side of the local clock read before and after.
    registro.SetThreads(30, {}, kDescricaoThreadConversao, kStatusRunning, kClasseThreadConversao,
                        HoraDoServidor(conexao), QStringLiteral("tpNormal"));
    const QDateTime registrado = registro.threads().at(0).DATEINITHREAD;
    EXPECT_LE(antes, registrado);
    EXPECT_LE(registrado, QDateTime::currentDateTime().addSecs(1));
}

TEST(ThreadRegistry, RunsThatListOneTableAtTheSameInstantNeverBothGetIt)
{
    // Each round, eight runs released together ask for the same table (and one of their
    // own); exactly one may get it, and a refused run enters nothing.
    for (int rodada = 0; rodada < 200; ++rodada) {
        RegistroThreads registro;
        std::atomic<int> prontos{0};
        std::atomic<bool> largar{false};
        std::vector<QString> respostas(8);
        std::vector<std::thread> runs;
        for (int i = 0; i < 8; ++i)
            runs.emplace_back([&, i] {
                // Each run counts itself ready and spins until the main thread lets all eight go
                // at once, so that the reservation calls run as close together as possible.
                ++prontos;
                while (!largar.load())
                    std::this_thread::yield();
                // Run i asks for the shared CLIENTES and a table of its own, PROPRIA i, with a
                // different id each.
                respostas[i] = registro.ReservarTabelasThreads(
                    100 + i, QStringLiteral("CLIENTES(1)\r\nPROPRIA%1(%2)").arg(i).arg(10 + i));
            });
        while (prontos.load() < 8)
            std::this_thread::yield();
        largar = true;
        for (std::thread& t : runs)
            t.join();
        int ganharam = 0;
        for (int i = 0; i < 8; ++i) {
            const bool ganhou = respostas[i].isEmpty();
            ganharam += ganhou;
            const std::vector<LinhaTabelaThread> linhas = registro.tabelas();
            // A run that got the tables has both rows; a refused run has no row for its own table
            // either, so the check and the insert happen together.
            EXPECT_EQ(tabela(linhas, 100 + i, QStringLiteral("PROPRIA%1").arg(i)) != nullptr, ganhou);
            if (!ganhou)
                EXPECT_TRUE(respostas[i].startsWith(QStringLiteral("Tabela: CLIENTES Thread: "))) << respostas[i].toStdString();
        }
        ASSERT_EQ(ganharam, 1) << "round " << rodada;
        // The rows left are CLIENTES and the winner's own table.
        EXPECT_EQ(registro.tabelas().size(), 2u);
    }
}

TEST(ThreadRegistry, ReservedTablesWaitUntilTheirRunOrdersAndStartsThem)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    // Reserving adds both tables as Waiting rows of run 20.
    ASSERT_TRUE(registro.ReservarTabelasThreads(20, QStringLiteral("CLIENTES(1)\r\nPEDIDOS(2)")).isEmpty());
    // The run puts them in order: the same rows, now with their order numbers.
    registro.SetTabelasThreads(20, 7, QStringLiteral("PEDIDOS"), kStatusWaiting, relogio.fonte());
    // Starting with order 0 keeps the order 7 set before, as the ORDEM check below shows.
    registro.SetTabelasThreads(20, 0, QStringLiteral("PEDIDOS"), kStatusRunning, relogio.fonte());
    const std::vector<LinhaTabelaThread> linhas = registro.tabelas();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(tabela(linhas, 20, QStringLiteral("CLIENTES"))->STATUS, kStatusWaiting);
    EXPECT_EQ(tabela(linhas, 20, QStringLiteral("PEDIDOS"))->ORDEM, 7);
    EXPECT_EQ(tabela(linhas, 20, QStringLiteral("PEDIDOS"))->STATUS, kStatusRunning);
    // A waiting reservation already blocks another run, before its table has started.
    EXPECT_FALSE(registro.ReservarTabelasThreads(21, QStringLiteral("CLIENTES(1)")).isEmpty());
    registro.SetFinTabelasThreads(20, kStatusTerminated, relogio.fonte());
    // Once run 20 is finished its tables are free again.
    EXPECT_TRUE(registro.ReservarTabelasThreads(21, QStringLiteral("CLIENTES(1)")).isEmpty());
}

// A run asks for its tables by their claim keys (the target database and the table): the
// same name in another target database is another table, and the rows still show the name.
TEST(ThreadRegistry, TablesAreTakenByTheirClaimKeysNotByTheirNames)
{
    RegistroThreads registro;
    RelogioTeste relogio;
    // Each entry is a claim key and a display name; the same name under two keys is two tables.
    const ReservaTabela clientesVendas{QStringLiteral("chave-vendas-clientes"), QStringLiteral("CLIENTES")};
    const ReservaTabela clientesEstoque{QStringLiteral("chave-estoque-clientes"), QStringLiteral("CLIENTES")};
    ASSERT_TRUE(registro.ReservarTabelasThreads(20, QList<ReservaTabela>{clientesVendas}).isEmpty());
    EXPECT_TRUE(registro.ReservarTabelasThreads(21, QList<ReservaTabela>{clientesEstoque}).isEmpty())
        << "CLIENTES of another database";
    // Starting run 21's table by name finds its reserved row, and that row keeps the key it was
    // reserved with.
    registro.SetTabelasThreads(21, 0, QStringLiteral("CLIENTES"), kStatusRunning, relogio.fonte());

    const std::vector<LinhaTabelaThread> linhas = registro.tabelas();
    ASSERT_EQ(linhas.size(), 2u);
    for (const LinhaTabelaThread& linha : linhas) {
        EXPECT_EQ(linha.TABELA, QStringLiteral("CLIENTES"));
        // The text key is still built from the name and run number, e.g. "CLIENTES21", whatever
        // the claim key is.
        EXPECT_EQ(linha.CHAVE, QStringLiteral("CLIENTES%1").arg(linha.THREAD));
    }
    EXPECT_EQ(tabela(linhas, 21, QStringLiteral("CLIENTES"))->reserva, clientesEstoque.chave)
        << "the run's own entry keeps its key when it starts the table";

    struct Caso {
        const char* nome;
        QList<ReservaTabela> pedidas;
        QString esperado;
    };
    // The same key in another spelling finds run 20's row and reports the row's own name. An
    // unknown key finds nothing. An empty key matches every row of that name. The answer lines
    // follow the order of the request.
    const Caso casos[] = {
        // The same table however the run spells its name (the key says which table it is).
        {"same key", {{clientesVendas.chave, QStringLiteral("clientes")}},
         QStringLiteral("Tabela: CLIENTES Thread: 20 Status: Waiting")},
        {"other key", {{QStringLiteral("chave-compras-clientes"), QStringLiteral("CLIENTES")}}, QString()},
        // A table entered by name alone (its database unknown) meets every table of its name.
        {"by name", {{QString(), QStringLiteral("CLIENTES")}},
         QStringLiteral("Tabela: CLIENTES Thread: 20 Status: Waiting\r\nTabela: CLIENTES Thread: 21 Status: Running")},
        {"both", {clientesEstoque, clientesVendas},
         QStringLiteral("Tabela: CLIENTES Thread: 21 Status: Running\r\nTabela: CLIENTES Thread: 20 Status: Waiting")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(registro.GetValidaCnvTabela(caso.pedidas), caso.esperado);
        // The reservation gives the same answer as the check; a run that is refused enters
        // nothing.
        EXPECT_EQ(registro.ReservarTabelasThreads(30, caso.pedidas), caso.esperado);
        // Finishing run 30 frees whatever the case reserved, such as the "other key" table, so the
        // next case does not meet it.
        registro.SetFinTabelasThreads(30, kStatusTerminated, relogio.fonte());
    }

    // A row entered by SetTabelasThreads has no claim key, so any request for the name PEDIDOS
    // meets it, whatever key that request carries.
    registro.SetTabelasThreads(40, 1, QStringLiteral("PEDIDOS"), kStatusRunning, relogio.fonte());
    EXPECT_EQ(registro.ReservarTabelasThreads(41, QList<ReservaTabela>{{QStringLiteral("chave-pedidos"), QStringLiteral("PEDIDOS")}}),
              QStringLiteral("Tabela: PEDIDOS Thread: 40 Status: Running"))
        << "a row entered by name alone";
}
