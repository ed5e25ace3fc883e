// Step 4's row counting over real databases: "&Contar Registros" counts both lists in two
// registered threads while the buttons stay locked, the counts reach the items as "(n)",
// a table that cannot be counted shows "(Erro)" with the reason in its tool tip, empty
// lists end at once, and the thread manager stops a thread, after which the status timer
// frees the buttons.
#include "common/runtime/dm_ostravelt.h"
#include "common/runtime/thread_registry.h"
#include "desktop/run/tfrm_gerenciador_threads.h"
#include "desktop/wizard/step4/contagem_registros.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

// Shared bound for every WAIT_..._FOR here, so all waits on the count threads get the same limit.
constexpr int kEspera = 20000;

// True only when all three buttons are enabled; counting locks them, so this is the sign that a
// count has finished.
bool botoesLivres(TfrmFrameGetSetSelTablesConv& frame)
{
    return frame.botao(QStringLiteral("btnAtualizar"))->isEnabled() && frame.botao(QStringLiteral("btnContar"))->isEnabled()
           && frame.botao(QStringLiteral("btnDataPump"))->isEnabled();
}

// Returns the first row of that thread class, or nullptr; the pointer points into the vector and
// is valid only while that vector lives.
const LinhaThread* linhaDe(const std::vector<LinhaThread>& linhas, const QString& classe)
{
    for (const LinhaThread& l : linhas)
        if (l.CLASS_THREAD == classe)
            return &l;
    return nullptr;
}

// Tables T01..T05 of one row each on a PostgreSQL base.
void criarCincoTabelas(BaseDeTeste& base)
{
    // "T0%1" with i from 1 to 5 gives T01..T05, one row each, so each count shows "(1)";
    // PostgreSQL folds the unquoted names to lower case, which is why the lists show "public.t01".
    for (int i = 1; i <= 5; ++i) {
        const QString t = QStringLiteral("T0%1").arg(i);
        base.executar({QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(t), QStringLiteral("INSERT INTO %1 VALUES (1)").arg(t)});
    }
}

// Another session holding T03 locked until it is let go (or the object goes).
struct BloqueioT03 {
    // A separate named connection opened with the base's settings, so the lock belongs to a
    // session other than the one doing the count.
    explicit BloqueioT03(BaseDeTeste& base) : conexao(Layer::Zeos, QStringLiteral("bloqueio"))
    {
        conexao.open(base.conexao().settings());
        q = QSqlQuery(conexao.database());
        // ok is set only if both statements succeed; ACCESS EXCLUSIVE mode blocks even a SELECT
        // COUNT(*) on t03 until this transaction ends.
        ok = q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("LOCK TABLE t03 IN ACCESS EXCLUSIVE MODE"));
    }
    // Ending the transaction with ROLLBACK releases the lock; the result tells whether the
    // statement ran.
    bool soltar() { return q.exec(QStringLiteral("ROLLBACK")); }
    ~BloqueioT03()
    {
        // Releases the lock even if the test never did, then drops the query before the connection
        // member is destroyed.
        soltar();
        q = QSqlQuery();
    }
    DbConnection conexao;
    QSqlQuery q;
    bool ok = false;
};

}  // namespace

TEST(Step4Counting, BothListsGetTheirCountsFromTwoRegisteredThreadsWhileTheButtonsStayLocked)
{
    ProjetoEtapa4 p;
    CriarTabelasPadrao(p.origem, p.destino);
    p.conectar();
    auto frame = frameEntrado(p);
    // A stale count on the first item must be replaced by the fresh one, giving "CLIENTES(3)", not
    // "CLIENTES(99)(3)".
    frame->lstBoxTablesOrigem()->item(0)->setText(QStringLiteral("CLIENTES(99)"));   // an old count goes first
    frame->botao(QStringLiteral("btnContar"))->click();
    // Right after the click the buttons are already locked and the status timer is running.
    EXPECT_FALSE(frame->botao(QStringLiteral("btnAtualizar"))->isEnabled());
    EXPECT_FALSE(frame->botao(QStringLiteral("btnDataPump"))->isEnabled());
    EXPECT_TRUE(frame->TmChkStatus()->isActive());
    WAIT_UNTIL_FOR(botoesLivres(*frame), kEspera);
    EXPECT_FALSE(frame->TmChkStatus()->isActive());
    EXPECT_EQ(frame->ThreadContagemOrigem, nullptr);
    EXPECT_EQ(frame->ThreadContagemDestino, nullptr);
    EXPECT_EQ(frame->lstBoxTablesOrigem()->linhas(),
              (QStringList{QStringLiteral("CLIENTES(3)"), QStringLiteral("LOG_ORIGEM(0)"), QStringLiteral("PEDIDOS(2)"),
                           QStringLiteral("PRODUTOS(0)")}));
    EXPECT_EQ(frame->lstBoxTablesDest()->linhas(),
              (QStringList{QStringLiteral("CLIENTES(0)"), QStringLiteral("FORNECEDORES(0)"), QStringLiteral("PEDIDOS(0)"),
                           QStringLiteral("PRODUTOS(0)")}));
    // Both threads stand in the registry the thread manager shows, ended.
    const std::vector<LinhaThread> linhas = p.dm().registroThreads().threads();
    // Exactly one registry row per list: the source thread and the target thread.
    ASSERT_EQ(linhas.size(), 2u);
    const LinhaThread* origem = linhaDe(linhas, QStringLiteral("TContTabOrigem"));
    const LinhaThread* destino = linhaDe(linhas, QStringLiteral("TContTabDest"));
    ASSERT_TRUE(origem && destino);
    EXPECT_EQ(origem->DESCRICAO, QStringLiteral("Thread Count Registro Origem"));
    EXPECT_EQ(destino->DESCRICAO, QStringLiteral("Thread Count Registro Destino"));
    for (const LinhaThread* l : {origem, destino}) {
        EXPECT_EQ(l->STATUS, kStatusTerminated);
        EXPECT_EQ(l->PRIORIDADE, QStringLiteral("tpNormal"));
        EXPECT_TRUE(l->DATEFINTHREAD.isValid());
    }
    // A counted item links as its table.
    selecionarItens(frame->lstBoxTablesDest(), {QStringLiteral("PEDIDOS")});
    // The item shows "PEDIDOS(0)", yet the link is made under the bare table name.
    frame->IncluirTabelaDestino();
    EXPECT_EQ(ligacoesDoProjeto(p), QStringList{QStringLiteral("PEDIDOS||999|1|N")});
    // "&Atualizar" takes the counts away.
    frame->btnAtualizar1Click();
    // After the refresh each line equals its comparable name, so no count is left.
    EXPECT_EQ(nomesComparaveis(frame->lstBoxTablesOrigem()), frame->lstBoxTablesOrigem()->linhas());
}

TEST(Step4Counting, AnOdbcSourceIsCountedWithItsTableNamesInBrackets)
{
    ProjetoEtapa4 p(BaseReal::ODBC, BaseReal::SQLite);
    CriarTabelasPadrao(p.origem, p.destino);
    p.conectar();
    auto frame = frameEntrado(p);
    // Four tables must be listed before counting, or the expected counts could not match.
    ASSERT_EQ(frame->lstBoxTablesOrigem()->count(), 4);
    frame->btnContarClick();
    WAIT_UNTIL_FOR(botoesLivres(*frame), kEspera);
    EXPECT_EQ(frame->lstBoxTablesOrigem()->linhas(),
              (QStringList{QStringLiteral("CLIENTES(3)"), QStringLiteral("LOG_ORIGEM(0)"), QStringLiteral("PEDIDOS(2)"),
                           QStringLiteral("PRODUTOS(0)")}));
}

TEST(Step4Counting, EmptyListsEndTheirThreadsAtOnceAndTheButtonsAreFreed)
{
    ProjetoEtapa4 p;
    p.conectar();
    auto frame = frameEntrado(p);
    frame->btnContarClick();
    WAIT_UNTIL_FOR(botoesLivres(*frame), kEspera);
    const std::vector<LinhaThread> linhas = p.dm().registroThreads().threads();
    // Even with nothing to count, both threads are created, registered and ended.
    ASSERT_EQ(linhas.size(), 2u);
    for (const LinhaThread& l : linhas)
        EXPECT_EQ(l.STATUS, kStatusTerminated);
}

TEST(Step4Counting, ATableThatCannotBeCountedSaysSoWithItsReasonAndTheNextOnesAreCounted)
{
    ProjetoEtapa4 p(BaseReal::PostgreSQL, BaseReal::SQLite);
    EXIGIR_BASE(p.origem);
    criarCincoTabelas(p.origem);
    p.conectar();
    auto frame = frameEntrado(p);
    // T03 is locked by another session; the counting connection gives up quickly.
    BloqueioT03 bloqueio(p.origem);
    ASSERT_TRUE(bloqueio.ok);
    // ALTER DATABASE ... SET takes effect only in sessions started later; the lock session,
    // already open, is unaffected, and a count that waits on t03 fails after 300ms.
    p.origem.executar({QStringLiteral("ALTER DATABASE \"%1\" SET statement_timeout = '300ms'")
                           .arg(p.origem.conexao().settings().database)});
    frame->btnContarClick();
    WAIT_UNTIL_FOR(botoesLivres(*frame), kEspera);
    // The lock is released only after the count has finished, so t03's count could only fail on
    // the timeout.
    bloqueio.soltar();
    ListaTabelasEtapa4* lista = frame->lstBoxTablesOrigem();
    // The failure of t03 stops neither t04 nor t05 from being counted.
    EXPECT_EQ(lista->linhas(),
              (QStringList{QStringLiteral("public.t01(1)"), QStringLiteral("public.t02(1)"), QStringLiteral("public.t03(Erro)"),
                           QStringLiteral("public.t04(1)"), QStringLiteral("public.t05(1)")}));
    EXPECT_TRUE(lista->item(2)->toolTip().startsWith(QStringLiteral("Não foi possível contar os registros: ")))
        << lista->item(2)->toolTip().toStdString();
    EXPECT_TRUE(lista->item(2)->toolTip().contains(QStringLiteral("statement timeout")))
        << lista->item(2)->toolTip().toStdString();
    // A table counted without error carries no tool tip.
    EXPECT_TRUE(lista->item(1)->toolTip().isEmpty());
}

TEST(Step4Counting, StoppingTheSourceThreadFromTheThreadManagerLeavesTheLaterTablesUncounted)
{
    ProjetoEtapa4 p(BaseReal::PostgreSQL, BaseReal::SQLite);
    EXIGIR_BASE(p.origem);
    criarCincoTabelas(p.origem);
    p.conectar();
    auto frame = frameEntrado(p);
    TfrmGerenciadorThreads gerenciador(p.dm());
    // Stopping a thread from the manager restarts the frame's status timer, which is what frees
    // the buttons later.
    gerenciador.aoFinalizarThread = [&] { frame->ligarTmChkStatus(); };
    // The count of T03 waits for another session's lock.
    BloqueioT03 bloqueio(p.origem);
    ASSERT_TRUE(bloqueio.ok);
    frame->btnContarClick();
    ASSERT_NE(frame->ThreadContagemOrigem, nullptr);
    const int numero = frame->ThreadContagemOrigem->numero();
    // Once t02 shows its count, the source thread is blocked on t03's lock.
    WAIT_EQ_FOR(frame->lstBoxTablesOrigem()->item(1)->text(), QStringLiteral("public.t02(1)"), kEspera);
    // The manager lists it running; its stop is asked for while it waits on T03.
    gerenciador.atualizar();
    ASSERT_TRUE(gerenciador.selecionarThread(numero));
    // The timer is stopped first, so the check below shows that the manager's stop restarted it.
    frame->TmChkStatus()->stop();
    gerenciador.FinalizarThreadClick();
    EXPECT_TRUE(frame->TmChkStatus()->isActive());
    // The buttons stay locked: the thread is still waiting on t03 and has not stopped yet.
    EXPECT_FALSE(botoesLivres(*frame));
    ASSERT_TRUE(bloqueio.soltar());
    WAIT_UNTIL_FOR(botoesLivres(*frame), kEspera);
    // t03 finishes its count once the lock is gone, and the requested stop then leaves t04 and t05
    // without counts.
    EXPECT_EQ(frame->lstBoxTablesOrigem()->linhas(),
              (QStringList{QStringLiteral("public.t01(1)"), QStringLiteral("public.t02(1)"), QStringLiteral("public.t03(1)"),
                           QStringLiteral("public.t04"), QStringLiteral("public.t05")}));
    const std::vector<LinhaThread> linhas = p.dm().registroThreads().threads();
    const LinhaThread* origem = linhaDe(linhas, QStringLiteral("TContTabOrigem"));
    ASSERT_NE(origem, nullptr);
    EXPECT_EQ(origem->STATUS, kStatusTerminated);
}
