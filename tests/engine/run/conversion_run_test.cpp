// The conversion run end to end: a project stored in a real knowledge base converts from
// a real source to a real target in the conversion thread.
#include "conversion_fixture.h"

#include "dbaccess/connection/connection_clone.h"
#include "common/runtime/kb_table_claims.h"
#include "engine/run/run_table_guard.h"
#include "engine/run/table_conversion.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlError>

#include <algorithm>
#include <stdexcept>
#include <gtest/gtest.h>

// The target starts with row 99, which the source lacks, so a count of 3 shows that mode 1 (the
// default of tabela) cleared the target before inserting. Row 2 checks that a quote doubled in the
// source's SQL survives as a single quote in the generated statement, and row 3 checks that a NULL
// arrives as NULL rather than as text.
TEST(ConversionRun, SmallTableArrivesAndTheRunEndsClean)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    EXIGIR_BASE(t.origem());
    t.origem().executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))"),
                         QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana'), (2, 'João D''Ávila'), (3, NULL)")});
    t.destino().executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (99, 'velho')")});
    t.tabela(QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), 1);
    // Default options: batches of 100, at most 10 errors, abort on error, run kind 1, and an empty
    // table list, which selects every table added.
    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 3) << r.textoLog().toStdString();
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 2")).toString(),
              QStringLiteral("João D'Ávila"));
    EXPECT_TRUE(t.destino().valor(QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 3")).isNull());
    ASSERT_FALSE(r.threads.empty());
    // Both the run's own thread row and each table row must reach the terminated status, so a
    // finished run leaves nothing marked as running in the registry.
    EXPECT_EQ(r.threads.back().STATUS, kStatusTerminated);
    for (const LinhaTabelaThread& tabela : r.tabelas)
        EXPECT_EQ(tabela.STATUS, kStatusTerminated);
    // The end stamp must be the very last line, so no line is logged after the run reports its
    // end.
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO DATA/HORA("))) << r.textoLog().toStdString();
}

namespace {

// A source table NUMEROS with ids 1..n and a target table of the same shape.
void numeros(ConversaoDeTeste& t, int n, const QString& restricaoDestino = QString())
{
    // The recursive CTE yields X = 1..n and stores VALOR = X * 10, so id k always holds 10k. For
    // example, n = 10 gives values 10, 20, …, 100, which the CHECK constraints in the tests below
    // are written against.
    t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER PRIMARY KEY, VALOR INTEGER)"),
                         QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < %1) "
                                        "INSERT INTO NUMEROS SELECT X, X * 10 FROM S")
                             .arg(n)});
    // restricaoDestino is appended right after VALOR INTEGER, so it acts as a column constraint on
    // VALOR. The target table starts empty.
    t.destino().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER PRIMARY KEY, VALOR INTEGER %1)").arg(restricaoDestino)});
}

// Counts the target's NUMEROS rows over the test's own connection, after the run has ended.
int linhasDestino(ConversaoDeTeste& t) { return t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM NUMEROS")).toInt(); }

int contar(const QStringList& log, const QString& inicio)
{
    // Matches on a prefix, not on the whole line. With "Erro Ao Executar Script: \r", this counts
    // the per-record error lines and leaves out the errors whose text follows the prefix directly,
    // such as a failed clear.
    return static_cast<int>(std::count_if(log.cbegin(), log.cend(), [&](const QString& l) { return l.startsWith(inicio); }));
}

}  // namespace

// With a commit every 100 records and a stop requested at record 250, records 1–100 and 101–200
// are committed, while 201–250 sit in an open batch that the stop rolls back. That leaves exactly
// 200 rows.
TEST(ConversionRun, StopRequestKeepsOnlyTheCommittedRecords)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 1000);
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    OpcoesExecucao o;
    o.commit = 100;
    o.pararAposRegistros = 250;
    const ResultadoExecucao r = t.executar(o);
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(linhasDestino(t), 200) << r.textoLog().toStdString();
    // The abort line names the table and the run's thread id, which is read from the last row of
    // the thread list.
    EXPECT_TRUE(r.log.contains(QStringLiteral("Processo Abortado Conversão Tabela(NUMEROS) Thread (%1)").arg(r.threads.back().THREAD)));
    EXPECT_EQ(r.tabelas.back().STATUS, kStatusTerminated);
}

// With VALOR = 10 × id, the check VALOR % 30 <> 0 fails for ids 3, 6 and 9. With a limit of 2, the
// second error aborts; all ten records are in one batch of 100, so nothing is kept. A limit of 0
// aborts at the first error. A limit of 5 logs 3 errors and keeps 7 rows. Hidden errors still lose
// their 3 records but never count toward the limit of 0.
TEST(ConversionRun, ErrorLimitAbortsAndHiddenErrorsNeverDo)
{
    struct Caso {
        const char* nome;
        bool ignorar;
        int maxErros;
        int esperadoLinhas;
        bool abortada;
        const char* ocultas;
    };
    // Ids 3, 6 and 9 break the target's check: three errors in ten records.
    const Caso casos[] = {
        {"limite 2 aborta e desfaz", false, 2, 0, true, nullptr},
        {"limite 0 aborta no primeiro", false, 0, 0, true, nullptr},
        {"limite 5 so conta", false, 5, 7, false, "Total de Exceções Geradas Ocultas 0 "},
        {"ocultas nao contam", true, 0, 7, false, "Total de Exceções Geradas Ocultas 3 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
        numeros(t, 10, QStringLiteral("CHECK (VALOR % 30 <> 0)"));
        t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
        // Registers the text "check constraint" as a project exception. When ignorarExcecoes is
        // set, errors covered by it are counted in the hidden total instead of being logged as
        // record errors.
        t.kb().incluirExcecao(t.projeto(), QStringLiteral("check constraint"));
        OpcoesExecucao o;
        o.maxErros = c.maxErros;
        o.ignorarExcecoes = c.ignorar;
        const ResultadoExecucao r = t.executar(o);
        ASSERT_TRUE(r.terminou);
        EXPECT_EQ(linhasDestino(t), c.esperadoLinhas) << r.textoLog().toStdString();
        // The thread id as text, used to build the exact abort line this run must log.
        const QString th = QString::number(r.threads.back().THREAD);
        EXPECT_EQ(r.log.contains(QStringLiteral("Operação Abortada Thread (%1)").arg(th)), c.abortada);
        // The expected number of logged record errors: 0 when errors are hidden. When the run
        // aborts, it is the limit but at least 1 (limit 2 → 2, limit 0 → 1, because the first
        // error already exceeds it). Otherwise it is all 3 failing ids.
        EXPECT_EQ(contar(r.log, QStringLiteral("Erro Ao Executar Script: \r")),
                  c.ignorar ? 0 : (c.abortada ? std::max(1, c.maxErros) : 3));
        if (c.ocultas) {
            // The trailing space in the expected summary is part of the prefix, so "3 " cannot
            // match a larger count such as 30.
            EXPECT_EQ(contar(r.log, QString::fromUtf8(c.ocultas)), 1) << r.textoLog().toStdString();
        }
    }
}

// A list holding one empty line is not empty, so it does not select every table, but it names no
// table. The run must log the three-line limit message, abort, and still print its end stamp.
TEST(ConversionRun, EmptyTableListEndsWithTheLimitLines)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    OpcoesExecucao o;
    o.tabelas = {QStringLiteral("")};
    // The run is tied to a fresh schedule row so the test can check that an aborted run still
    // closes that row.
    const int agendamento = t.kb().incluirAgendamento(t.projeto(), QDate::currentDate(), QTime(23, 0), QStringLiteral("E"));
    o.agendamento = agendamento;
    const ResultadoExecucao r = t.executar(o);
    ASSERT_TRUE(r.terminou);
    // The exact-line index anchors the next two lines. QStringList::value returns an empty string
    // past the end, so a short log fails the checks instead of reading out of range.
    const int limite = static_cast<int>(r.log.indexOf(QStringLiteral("Limite Excedido de Tabelas Selecionadas.")));
    ASSERT_GE(limite, 0) << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.value(limite + 1).startsWith(QStringLiteral("Dúvidas entre em contato com (")));
    EXPECT_EQ(r.log.value(limite + 2), QStringLiteral("PROCESSO ABORTADO."));
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO DATA/HORA(")));
    // The schedule's row is finished all the same, with the schedule log.
    EXPECT_EQ(t.kb().valor(QStringLiteral("SELECT VESK_AGENDAMENTO_EXEC FROM VESK_AGENDAMENTO WHERE VESK_AGENDAMENTO_ID = ?"),
                           {agendamento}).toString(), QStringLiteral("S"));
    // The schedule log is read back from the knowledge base, not from the run's result, so this
    // checks what was actually stored.
    const QString logAgendamento = t.kb().valor(
        QStringLiteral("SELECT VESK_LOG_EXECUCAO FROM VESK_AGENDAMENTO WHERE VESK_AGENDAMENTO_ID = ?"), {agendamento}).toString();
    EXPECT_TRUE(logAgendamento.startsWith(QStringLiteral("Log´s das Execuções Agendamento(%1) Thread(").arg(agendamento)))
        << logAgendamento.toStdString();
    // Checks that schedule log lines use a lone carriage return as separator, never a line feed.
    EXPECT_TRUE(logAgendamento.endsWith(QStringLiteral(")\r"))) << "lines end with a lone CR";
    EXPECT_FALSE(logAgendamento.contains(QLatin1Char('\n')));
}

// A clear condition on a missing column makes the DELETE fail. Target row 100 survives it and the
// 5 source rows are still inserted, giving 6 rows. The failure is logged with the full statement,
// including the alias T and the condition.
TEST(ConversionRun, FailingClearIsLoggedAndTheRecordsStillArrive)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 5);
    t.destino().executar({QStringLiteral("INSERT INTO NUMEROS VALUES (100, 1)")});
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1, 1, QStringLiteral("COLUNA_QUE_NAO_EXISTE = 1"));
    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(linhasDestino(t), 6) << r.textoLog().toStdString();
    const QString th = QString::number(r.threads.back().THREAD);
    EXPECT_TRUE(r.log.contains(QStringLiteral("Erro Ao Executar Script: DELETE FROM NUMEROS T WHERE COLUNA_QUE_NAO_EXISTE = 1; Thread (%1)").arg(th)))
        << r.textoLog().toStdString();
    // A clear error is logged with its statement right after the prefix, so it never matches the
    // per-record error prefix counted here.
    EXPECT_EQ(contar(r.log, QStringLiteral("Erro Ao Executar Script: \r")), 0) << "a failed clear is no record error";
}

TEST(ConversionRun, ASourceRowThatFailsStopsTheTableWithTheDatabasesMessage)
{
    // SQLite fails on the 250th row of this SELECT: the table must not end as if its
    // source had been read to the end.
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    // The SELECT below is the table's source. abs() of the smallest 64-bit integer has no positive
    // value, so SQLite raises an integer overflow while it fetches row 250.
    numeros(t, 500);
    t.tabela(QStringLiteral("NUMEROS"),
             QStringLiteral("SELECT ID, CASE WHEN ID = 250 THEN abs(-9223372036854775807 - 1) ELSE VALOR END AS VALOR "
                            "FROM NUMEROS"),
             1);
    // The run must log the database's message and must not stamp the table's end. Fewer than 250
    // target rows shows it did not go on past the failing row.
    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    const QString th = QString::number(r.threads.back().THREAD);
    EXPECT_TRUE(r.log.contains(QStringLiteral("Ocorreu o seguinte Erro na aplicação: Erro(integer overflow) Thread (%1)").arg(th)))
        << r.textoLog().toStdString();
    EXPECT_EQ(contar(r.log, QStringLiteral("Data/Hora Término Conversão Tabela: NUMEROS")), 0) << r.textoLog().toStdString();
    EXPECT_LT(linhasDestino(t), 250);
}

// A hook of type 3, the before-table kind in the scenario test, is attached to the table. The
// preview file must hold that hook's script, the plain clear DELETE and one INSERT for each of the
// 3 source rows.
TEST(ConversionRun, PreviewFileHoldsHooksClearAndStatementsAndRunsNothing)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 3);
    // Target row 100 with VALOR 1 is the witness: after a preview it must still be the only row,
    // unchanged by the hook's UPDATE and by the clear.
    t.destino().executar({QStringLiteral("INSERT INTO NUMEROS VALUES (100, 1)")});
    const int tabela = t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    t.kb().inserir(QStringLiteral("VESK_CONVERSAO_GATILHOS"), {{"VESK_CONVERSAO_TABELAS_ID", tabela},
                                                               {"VESK_CONVERSAO_GATILHOS_NOME", QStringLiteral("Antes")},
                                                               {"VESK_CONVERSAO_GATILHOS_EX_BAS", 2},
                                                               {"VESK_CONVERSAO_GATILHOS_TIPO", 3},
                                                               {"VESK_CONVERSAO_GATILHOS_ORDEM", 1},
                                                               {"VESK_CONVERSAO_GATILHOS_SCRIPT", QStringLiteral("UPDATE NUMEROS SET VALOR = 0")},
                                                               {"VESK_CONVERSAO_GATILHOS_ATIVO", QStringLiteral("S")},
                                                               {"VESK_CONVERSAO_GATILHOS_INPEX", QStringLiteral("N")}});
    OpcoesExecucao o;
    // The preview file lives in the knowledge base's folder, so each fixture writes into its own
    // place.
    o.arquivoPrevia = t.kb().pasta() + QStringLiteral("/previa.sql");
    const ResultadoExecucao r = t.executar(o);
    ASSERT_TRUE(r.terminou);
    QFile arquivo(o.arquivoPrevia);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("UPDATE NUMEROS SET VALOR = 0"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("DELETE FROM NUMEROS;"))) << texto.toStdString();
    // Exactly 3 INSERTs, one per source row, with none repeated.
    EXPECT_EQ(texto.count(QStringLiteral("INSERT INTO NUMEROS")), 3) << texto.toStdString();
    // Nothing ran on the target, and the table's end was still stamped.
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT VALOR FROM NUMEROS WHERE ID = 100")).toInt(), 1);
    EXPECT_EQ(linhasDestino(t), 1);
    // The table's conversion end stamp is set even for a preview.
    EXPECT_FALSE(t.kb().valor(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_TER_CNV FROM VESK_CONVERSAO_TABELAS "
                                             "WHERE VESK_CONVERSAO_TABELAS_ID = ?"), {tabela}).isNull());
    // A second preview into the same file is refused.
    const ResultadoExecucao outra = t.executar(o);
    EXPECT_TRUE(outra.textoLog().contains(QStringLiteral("Atenção Arquivo já Existe Verifique! Thread(")));
}

// The preview file holds the records' values, so it must be created with no group or other
// permission bits. A name that already exists, even as a dangling link, must be refused.
TEST(ConversionRun, PreviewFileIsCreatedExclusivelyForItsOwnerAlone)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 2);
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    OpcoesExecucao o;
    o.arquivoPrevia = t.kb().pasta() + QStringLiteral("/previa.sql");
    ASSERT_TRUE(t.executar(o).terminou);
    // Masks the group and other bits; an empty result means only the owner has any access.
    EXPECT_EQ(QFile::permissions(o.arquivoPrevia) & outros, QFileDevice::Permissions()) << "it holds the records' values";

    // A name planted as a link to a file that does not exist yet: the run writes neither
    // through the link nor anywhere else.
    const QString alvo = t.kb().pasta() + QStringLiteral("/alvo-do-link.txt");
    const QString link = t.kb().pasta() + QStringLiteral("/previa-link.sql");
    // QFile::link makes a symbolic link whose target does not exist yet.
    ASSERT_TRUE(QFile::link(alvo, link));
    o.arquivoPrevia = link;
    const ResultadoExecucao r = t.executar(o);
    ASSERT_TRUE(r.terminou);
    // The dangling link counts as an existing file, so the run refuses. The link's target still
    // not existing shows nothing was written through the link.
    EXPECT_TRUE(r.textoLog().contains(QStringLiteral("Atenção Arquivo já Existe Verifique! Thread("))) << r.textoLog().toStdString();
    EXPECT_FALSE(QFileInfo::exists(alvo));
}

// Marks NUMEROS as running under thread 77 in the fixture's registry before the run starts. The
// run must list the busy tables, abort, and write no row.
TEST(ConversionRun, TablesBusyInAnotherRunAreRefused)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 3);
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    t.registro().SetTabelasThreads(77, 1, QStringLiteral("NUMEROS"), kStatusRunning, [] { return QDateTime::currentDateTime(); });
    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    const QString th = QString::number(r.threads.back().THREAD);
    EXPECT_TRUE(r.log.contains(QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo. Thread(%1)").arg(th)));
    EXPECT_TRUE(r.log.contains(QStringLiteral("PROCESSO ABORTADO Thread(%1)").arg(th)));
    EXPECT_EQ(linhasDestino(t), 0);
}

// Another run of this program keeps a run, or a preview, off NUMEROS only when it writes
// NUMEROS of the same target database.
TEST(ConversionRun, OnlyTheSameTableOfTheSameTargetDatabaseIsBusyInThisProgram)
{
    // Thread 77 reserves NUMEROS in a database whose name has ".outra" appended, so it blocks
    // neither a preview nor a run. Thread 78 then reserves "numeros" in the same target database;
    // SQLite names ignore letter case, so that reservation blocks both.
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 3);
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    const ConnectionSettings destino = t.destino().conexao().settings();
    ConnectionSettings outraBase = destino;
    outraBase.database += QStringLiteral(".outra");
    const QString recusa = QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo.");
    // True when any log line starts with the busy-tables refusal; the thread id that follows on
    // that line is not compared.
    auto recusada = [&](const ResultadoExecucao& r) {
        return std::any_of(r.log.begin(), r.log.end(), [&](const QString& l) { return l.startsWith(recusa); });
    };
    OpcoesExecucao previa;
    int previas = 0;
    // Each preview gets a new file name (previa1.sql, previa2.sql, …). Reusing one would be
    // refused because the file exists, and that refusal would hide whether the table reservation
    // was the cause.
    auto proximaPrevia = [&] {
        previa.arquivoPrevia = t.kb().pasta() + QStringLiteral("/previa%1.sql").arg(++previas);
        return previa;
    };

    // An empty result from ReservarTabelasThreads is taken as the reservation having been granted.
    ASSERT_TRUE(t.registro()
                    .ReservarTabelasThreads(77, QList<ReservaTabela>{{ChaveReservaTabela(outraBase, destino.kind, QStringLiteral("NUMEROS")),
                                                                      QStringLiteral("NUMEROS")}})
                    .isEmpty());
    const ResultadoExecucao vista = t.executar(proximaPrevia());
    EXPECT_FALSE(recusada(vista)) << vista.textoLog().toStdString();
    // The run with default options must write all 3 rows despite the reservation in the other
    // database.
    const ResultadoExecucao r = t.executar({});
    EXPECT_FALSE(recusada(r)) << r.textoLog().toStdString();
    EXPECT_EQ(linhasDestino(t), 3);

    // Empties the target so the final count of 0 proves that the refused run wrote nothing.
    t.destino().executar({QStringLiteral("DELETE FROM NUMEROS")});
    ASSERT_TRUE(t.registro()
                    .ReservarTabelasThreads(78, QList<ReservaTabela>{{ChaveReservaTabela(destino, destino.kind, QStringLiteral("numeros")),
                                                                      QStringLiteral("numeros")}})
                    .isEmpty());
    EXPECT_TRUE(recusada(t.executar(proximaPrevia())));
    const ResultadoExecucao negada = t.executar({});
    // The refusal lists the blocking reservation with its own table name as written, the reserving
    // thread 78 and its status.
    EXPECT_TRUE(negada.log.contains(QStringLiteral("Tabela: numeros Thread: 78 Status: Waiting"))) << negada.textoLog().toStdString();
    EXPECT_EQ(linhasDestino(t), 0);
}

// The table guard checks and takes the tables at once: of two runs of one table started
// at the same instant exactly one runs, every time.
TEST(ConversionRun, TwoRunsOfOneTableStartedTogetherNeverBothWrite)
{
    // The target copy has no key and uses mode 2 (keep and insert), so two writers would leave 40
    // rows instead of 20. Ten rounds of two runs started together check that exactly one of them
    // is refused every time.
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 20);
    t.destino().executar({QStringLiteral("CREATE TABLE NUMEROS_SEM_CHAVE (ID INTEGER, VALOR INTEGER)")});
    t.tabela(QStringLiteral("NUMEROS_SEM_CHAVE"), QStringLiteral("NUMEROS"), 1, 2);   // keep and insert: a second writer doubles
    for (int rodada = 0; rodada < 10; ++rodada) {
        SCOPED_TRACE(rodada);
        // Mode 2 keeps existing rows, so each round starts from an empty target table.
        t.destino().executar({QStringLiteral("DELETE FROM NUMEROS_SEM_CHAVE")});
        const std::vector<ResultadoExecucao> r = t.executarJuntos({}, 2);
        int recusadas = 0;
        for (const ResultadoExecucao& e : r) {
            ASSERT_TRUE(e.terminou);
            recusadas += std::any_of(e.log.begin(), e.log.end(), [](const QString& l) {
                return l.startsWith(QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo."));
            });
        }
        // Exactly one refusal per round. Both logs are printed on failure because either run may
        // be the one refused.
        EXPECT_EQ(recusadas, 1) << r[0].textoLog().toStdString() << "\n----\n" << r[1].textoLog().toStdString();
        EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM NUMEROS_SEM_CHAVE")).toInt(), 20);
    }
}

// Another program on the same knowledge base (here: its claim, held on an attachment of
// its own) keeps the run off the table until it lets go.
TEST(ConversionRun, ATableAnotherProgramRunsIsRefusedUntilItsClaimIsReleased)
{
    // ReservaTabelasBase holds a claim in the knowledge base through its own connection, which
    // stands for another program. While the claim is held, the run is refused, writes nothing and
    // leaves no table of its own as running. After liberar, the next run writes all 3 rows.
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 3);
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    ReservaTabelasBase outroPrograma;
    // The claim key is built from the target's connection settings, its database kind and the
    // table name, the same values the run uses for its own claim.
    const QString chave = ChaveReservaTabela(t.destino().conexao().settings(), t.destino().tipoBase(), QStringLiteral("NUMEROS"));
    // An empty result means the claim was taken.
    ASSERT_TRUE(outroPrograma.reservar(t.kb().conexao(), QList<ReservaTabela>{{chave, QStringLiteral("NUMEROS")}}).isEmpty());

    const ResultadoExecucao recusada = t.executar({});
    ASSERT_TRUE(recusada.terminou);
    EXPECT_TRUE(recusada.log.contains(QStringLiteral("Tabela: NUMEROS Status: Running (em outro programa conectado a esta "
                                                     "base de conhecimento)")))
        << recusada.textoLog().toStdString();
    EXPECT_EQ(linhasDestino(t), 0);
    for (const LinhaTabelaThread& tabela : recusada.tabelas)
        EXPECT_EQ(tabela.STATUS, kStatusTerminated) << "the refused run holds nothing in its own program either";

    outroPrograma.liberar();
    const ResultadoExecucao r = t.executar({});
    EXPECT_EQ(linhasDestino(t), 3) << r.textoLog().toStdString();
}

// A claim names the target database and the table as that database reads it: the same
// table name in another database is another table, and on a target whose names ignore
// letter case numeros is NUMEROS.
TEST(ConversionRun, AClaimIsTheTargetDatabaseAndTheTableAsItFoldsTheName)
{
    // A claim on NUMEROS in another database does not block the run. A claim on lower-case
    // "numeros" in this SQLite database blocks it, because SQLite names ignore letter case, and
    // the refusal shows the run's own name NUMEROS.
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 3);
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    const ConnectionSettings destino = t.destino().conexao().settings();
    ConnectionSettings outraBase = destino;
    outraBase.database += QStringLiteral(".outra");

    // Another program loading NUMEROS into another database does not hold this run off.
    {
        ReservaTabelasBase outroPrograma;
        // The claim's owner lives only inside this block; the claim on the other database is what
        // gets checked here.
        ASSERT_TRUE(outroPrograma
                        .reservar(t.kb().conexao(), QList<ReservaTabela>{{ChaveReservaTabela(outraBase, QStringLiteral("SQLite"),
                                                                                              QStringLiteral("NUMEROS")),
                                                                           QStringLiteral("NUMEROS")}})
                        .isEmpty());
        const ResultadoExecucao r = t.executar({});
        EXPECT_EQ(linhasDestino(t), 3) << r.textoLog().toStdString();
    }

    // One holding numeros on this database does.
    t.destino().executar({QStringLiteral("DELETE FROM NUMEROS")});
    ReservaTabelasBase outroPrograma;
    // Built from the same settings as the target but with a lower-case table name. It is refused
    // only if the key folds the name as SQLite does.
    ASSERT_TRUE(outroPrograma
                    .reservar(t.kb().conexao(),
                              QList<ReservaTabela>{{ChaveReservaTabela(destino, QStringLiteral("SQLite"), QStringLiteral("numeros")),
                                                    QStringLiteral("numeros")}})
                    .isEmpty());
    const ResultadoExecucao recusada = t.executar({});
    EXPECT_TRUE(recusada.log.contains(QStringLiteral("Tabela: NUMEROS Status: Running (em outro programa conectado a esta "
                                                     "base de conhecimento)")))
        << recusada.textoLog().toStdString();
    EXPECT_EQ(linhasDestino(t), 0);
}

// Keys depend only on the settings, the kind and the name, so they are compared directly without a
// run. The server, database and dialect fields are set by hand.
TEST(ConversionRun, ClaimKeysFollowTheTargetsFoldingOfNames)
{
    ConnectionSettings fb;
    // Firebird keys: a bare name is upper-cased, and a quoted name keeps its exact case.
    fb.kind = QStringLiteral("Firebird");
    fb.database = QStringLiteral("/dados/destino.fdb");
    ConnectionSettings pg;
    pg.kind = QStringLiteral("PostgreSQL");
    pg.server = QStringLiteral("Servidor");
    pg.dialect = QStringLiteral("5432");
    pg.database = QStringLiteral("vendas");
    auto chave = [](const ConnectionSettings& c, const char* nome) {
        return ChaveReservaTabela(c, c.kind, QString::fromUtf8(nome));
    };
    // Firebird: a bare name is its upper case; a quoted one keeps its case.
    EXPECT_EQ(chave(fb, "clientes"), chave(fb, "CLIENTES"));
    EXPECT_EQ(chave(fb, "\"CLIENTES\""), chave(fb, "CLIENTES"));
    EXPECT_NE(chave(fb, "\"Clientes\""), chave(fb, "CLIENTES"));
    // A quoted name keeps its case for non-ASCII letters too, so the two quoted spellings are
    // different keys.
    EXPECT_NE(chave(fb, "\"Ação\""), chave(fb, "\"AÇÃO\""));
    // PostgreSQL: bare names fold to lower case; the host is the same in any case.
    EXPECT_EQ(chave(pg, "public.CLIENTES"), chave(pg, "public.clientes"));
    EXPECT_NE(chave(pg, "public.\"Clientes\""), chave(pg, "public.clientes"));
    ConnectionSettings pgMinusculo = pg;
    pgMinusculo.server = QStringLiteral("servidor");
    // Only the server's letter case differs here, so both keys must be equal.
    EXPECT_EQ(chave(pgMinusculo, "public.clientes"), chave(pg, "public.clientes"));
    // Another database, port or kind: another table.
    ConnectionSettings pgOutra = pg;
    pgOutra.database = QStringLiteral("estoque");
    EXPECT_NE(chave(pgOutra, "public.clientes"), chave(pg, "public.clientes"));
    pgOutra = pg;
    pgOutra.dialect = QStringLiteral("5433");
    // dialect holds "5432" in these settings; changing it to "5433" must give another key, just as
    // another database name does.
    EXPECT_NE(chave(pgOutra, "public.clientes"), chave(pg, "public.clientes"));
    // Every key fits the claim's column.
    EXPECT_LE(chave(pg, std::string(600, 'x').c_str()).size(), 300);
}

// With VALOR = 10 × id, ids 5 and 8 fail the check. With commits every 3 records the batches are
// 1–3, 4–6, 7–9 and 10–12, so the failures fall in two different batches. Every other record must
// still arrive: 12 − 2 = 10 rows and 2 error lines.
TEST(ConversionRun, FailingRecordOnPostgresLosesNothingElseOfItsBatch)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    // Records 5 and 8 break the target's check, inside one batch and after a commit.
    numeros(t, 12, QStringLiteral("CHECK (VALOR <> 50 AND VALOR <> 80)"));
    // Lower-case target name because PostgreSQL lists unquoted names in lower case.
    t.tabela(QStringLiteral("numeros"), QStringLiteral("NUMEROS"), 1);
    OpcoesExecucao o;
    o.commit = 3;
    const ResultadoExecucao r = t.executar(o);
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(linhasDestino(t), 10) << r.textoLog().toStdString();
    EXPECT_EQ(contar(r.log, QStringLiteral("Erro Ao Executar Script: \r")), 2);
}

// Which transaction wrote each row, as PostgreSQL keeps it: the rows of one plain batch
// share one, a row written behind a savepoint has one of its own.
static QMap<int, QString> transacoesPostgres(ConversaoDeTeste& t)
{
    // xmin is PostgreSQL's system column holding the id of the transaction that wrote the row,
    // cast to text for comparison. A failed query throws so the test stops instead of comparing an
    // empty map.
    QMap<int, QString> escritas;
    QSqlQuery q(t.destino().conexao().database());
    if (!q.exec(QStringLiteral("SELECT id, xmin::text FROM numeros ORDER BY id")))
        throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next())
        escritas[q.value(0).toInt()] = q.value(1).toString();
    return escritas;
}

// Batches of 5 and a failure at id 2 (VALOR 20). Row 1 is written again in a new transaction, and
// rows 3, 4 and 5 each behind their own savepoint, giving 4 distinct xmin values. After that batch
// commits, rows 6–10 share one transaction and rows 11–15 another, different one.
TEST(ConversionRun, AFailedPostgresBatchGoesBehindSavepointsUntilItCommitsThenBatchesArePlainAgain)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    // Batches of five records; record 2 breaks the target's check.
    numeros(t, 15, QStringLiteral("CHECK (VALOR <> 20)"));
    t.tabela(QStringLiteral("numeros"), QStringLiteral("NUMEROS"), 1);
    OpcoesExecucao o;
    o.commit = 5;
    const ResultadoExecucao r = t.executar(o);
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(contar(r.log, QStringLiteral("Erro Ao Executar Script: \r")), 1);
    const QMap<int, QString> x = transacoesPostgres(t);
    // Id 2 is the only missing id, so every other record of the failed batch arrived.
    ASSERT_EQ(x.keys(), QList<int>({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})) << r.textoLog().toStdString();

    // The failed batch: record 1 run again in a new transaction, each later record behind a savepoint.
    EXPECT_EQ(QSet<QString>({x[1], x[3], x[4], x[5]}).size(), 4);
    // The batches after its commit: one plain transaction each.
    EXPECT_EQ(QSet<QString>({x[6], x[7], x[8], x[9], x[10]}).size(), 1);
    EXPECT_EQ(QSet<QString>({x[11], x[12], x[13], x[14], x[15]}).size(), 1);
    EXPECT_NE(x[6], x[11]);
}

// Run kinds 0, 2, 3 and 4 do not convert here. Each must still end with exactly one thread row, in
// the terminated status, and write nothing.
TEST(ConversionRun, UnavailableKindsOfRunEndCleanly)
{
    for (int tipo : {0, 2, 3, 4}) {
        SCOPED_TRACE(tipo);
        ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
        numeros(t, 3);
        t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
        OpcoesExecucao o;
        o.tipoExecucao = tipo;
        const ResultadoExecucao r = t.executar(o);
        ASSERT_TRUE(r.terminou);
        ASSERT_EQ(r.threads.size(), 1u);
        EXPECT_EQ(r.threads.back().STATUS, kStatusTerminated);
        EXPECT_EQ(linhasDestino(t), 0);
    }
}

// Kind 3 with no target folder cannot start. The schedule row must still be marked "S", and its
// log must begin with the missing-folder message.
TEST(ConversionRun, AScheduledExportThatCannotStartStillFinishesItsSchedule)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 3);
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    OpcoesExecucao o;
    o.tipoExecucao = 3;   // an export without a target folder
    o.agendamento = t.kb().incluirAgendamento(t.projeto(), QDate::currentDate(), QTime(23, 0), QStringLiteral("E"));
    ASSERT_TRUE(t.executar(o).terminou);
    // Reads both schedule columns in one query. The size check also confirms the schedule id
    // matched exactly one row.
    const QList<QVariantList> linha = t.kb().linhas(
        QStringLiteral("SELECT VESK_AGENDAMENTO_EXEC, VESK_LOG_EXECUCAO FROM VESK_AGENDAMENTO WHERE VESK_AGENDAMENTO_ID = ?"),
        {o.agendamento});
    ASSERT_EQ(linha.size(), 1);
    EXPECT_EQ(linha[0][0].toString(), QStringLiteral("S"));
    EXPECT_TRUE(linha[0][1].toString().startsWith(QStringLiteral("A pasta de destino dos arquivos não foi informada.")))
        << linha[0][1].toString().toStdString();
}

// Calls ConverterTabelas directly with Previa and MostrarScript set, so it runs in the test's
// thread. limitePrevia caps the statements shown: 10 over 5 rows shows 5, and 2 shows 2. The
// summary line reports thread 0 and the target is untouched.
TEST(ConversionRun, PreviewOfTheFirstRecordsShowsThemInTheCallersThread)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    numeros(t, 5);
    const int tabela = t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);
    for (const auto& [limite, esperado] : {std::pair{10, 5}, {2, 2}}) {
        SCOPED_TRACE(limite);
        // The log goes into a MemoLista, which is read once the call has returned.
        auto memo = std::make_shared<MemoLista>();
        ParametrosConverterTabelas p;
        p.Previa = true;
        p.MostrarScript = true;
        p.tabelas = t.linhaTabela(tabela);
        p.controles.MemLogs = memo;
        p.AbortScriptErros = true;
        p.TpBaseOrg = t.origem().tipoBase();
        p.TpBaseDest = t.destino().tipoBase();
        p.conexaoOrigem = CopiarConexao(t.origem().conexao());
        p.conexaoDestino = CopiarConexao(t.destino().conexao());
        p.conexaoVesk = CopiarConexao(t.kb().conexao());
        p.ConversaoId = t.projeto();
        p.limitePrevia = limite;
        // Runs with the fixture's registry and UI hooks, then checks that the registry holds no
        // tables afterwards.
        ConverterTabelas(p, {t.registro(), t.ui()});
        const QStringList log = memo->linhas();
        EXPECT_EQ(contar(log, QStringLiteral("INSERT INTO NUMEROS")), esperado) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Total de Script´s Geradas %1 Para Tabela NUMEROS Thread (0)").arg(esperado)));
        EXPECT_EQ(linhasDestino(t), 0) << "a preview executes nothing";
    }
    EXPECT_TRUE(t.registro().tabelas().empty()) << "the preview of the first records leaves the registry alone";
}
