// Bulk insert into a real PostgreSQL server: the work file written by the engine and
// loaded by the server with COPY, every awkward value arriving as it left, and the run's
// edge cases around the file and the load.
#include "tests/engine/bulk/bulk_fixture.h"

#include "common/runtime/thread_registry.h"
#include "engine/bulk/bulk_csv_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// NUMEROS (ID, VALOR) with ids 1..n in the source, the same table empty in the target.
void numeros(CargaDeTeste& t, const QString& tabela, int n, const QString& restricaoDestino = QString())
{
    // The recursive CTE counts 1..n. VALOR is X*10 except that 3 gets NULL, so n=5 gives
    // (1,10),(2,20),(3,NULL),(4,40),(5,50). The anchor SELECT 1 always yields a row, so even n=0
    // inserts id 1.
    t.origem().executar({QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, VALOR INTEGER)").arg(tabela),
                         QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < %1) "
                                        "INSERT INTO %2 SELECT X, CASE WHEN X = 3 THEN NULL ELSE X * 10 END FROM S")
                             .arg(n)
                             .arg(tabela)});
    // restricaoDestino goes after VALOR's type in the target only. For example, NOT NULL makes the
    // target refuse the row with id 3.
    t.destino().executar(
        {QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, VALOR INTEGER %2)").arg(tabela, restricaoDestino)});
}

int contarDestino(CargaDeTeste& t, const QString& tabela)
{
    // The name is appended unquoted, so PostgreSQL folds it to lower case, matching the lower-case
    // tables these tests create.
    return t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

}  // namespace

TEST(BulkPostgres, RunLogFollowsTheStepsOfEachTable)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 5);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    const ResultadoCarga r = t.executarBulk();
    const QString th = QString::number(r.threadId);
    // The work file sits in the project folder, is named after the table and ends in .csv. The
    // part in between varies from run to run.
    const QString arquivo = r.arquivoTrabalho();
    EXPECT_TRUE(arquivo.startsWith(t.pastaProjeto() + QStringLiteral("numeros."))) << arquivo.toStdString();
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral(".csv")));
    QStringList esperadas = {
        QStringLiteral("Log´s das Execuções Thread(%1)").arg(th),
        QString(),
        QStringLiteral("Carregando Registros para Tabela de Destino: numeros Thread (%1)").arg(th),
        QStringLiteral("Extraindo o Arquivo %1 ...").arg(arquivo),
        QStringLiteral("Aguarde Contando Registros Para Serem Inseridos Tabela (numeros)... Thread (%1)").arg(th),
        QStringLiteral("Total de Registros a Serem Inseridos 5 para Tabela: numeros Thread (%1)").arg(th),
        QStringLiteral("Extraindo o Arquivo %1 ... Thread(%2)").arg(arquivo, th),
        QStringLiteral("Total de Registros (5) Exportados Tabela: numeros"),
        QStringLiteral("Inserindo Registros Tabela numeros... Thread(%1)").arg(th),
    };
    // Each expected line is searched from where the previous one was found, so the lines must
    // appear in this order, though other lines may come between them.
    qsizetype posicao = 0;
    for (const QString& linha : esperadas) {
        const qsizetype achada = r.log.indexOf(linha, posicao);
        // A missing line makes indexOf return -1 and fails this check. std::max then keeps the
        // position from moving back, so the lines after it are still checked in order.
        EXPECT_GE(achada, posicao) << linha.toStdString() << "\n" << r.textoLog().toStdString();
        posicao = std::max(posicao, achada);
    }
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 5) << r.textoLog().toStdString();
    // The file writes NULL as an empty field (see the content checked in the keep-file test). COPY
    // must read that empty field back as NULL, not as zero.
    EXPECT_TRUE(t.destino().valor(QStringLiteral("SELECT valor FROM numeros WHERE id = 3")).isNull());
    ASSERT_FALSE(r.tabelas.empty());
    // The table's last status must be terminated, and the knowledge base must record an end value
    // for the project's conversion table.
    EXPECT_EQ(r.tabelas.back().STATUS, kStatusTerminated);
    EXPECT_FALSE(t.kb().valor(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_TER_CNV FROM VESK_CONVERSAO_TABELAS "
                                             "WHERE VESK_CONVERSAO_ID = ?"),
                              {t.projeto()})
                     .isNull());
}

TEST(BulkPostgres, SourceWithoutRowsWritesNoFileAndTheLoadSaysSo)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 0);
    // numeros(…, 0) still inserts id 1 through the CTE's anchor row. This delete leaves the source
    // really empty.
    t.origem().executar({QStringLiteral("DELETE FROM numeros")});
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    const ResultadoCarga r = t.executarBulk();
    const QString th = QString::number(r.threadId);
    EXPECT_TRUE(r.log.contains(QStringLiteral("Não hà Registros para Serem Exportados Tabela (numeros) Thread (%1)").arg(th)))
        << r.textoLog().toStdString();
    // The load step still runs and reports the missing file, with its path and the thread, instead
    // of failing.
    EXPECT_TRUE(r.log.contains(QStringLiteral("Arquivo %1 não encontrado ! Thread(%2)").arg(r.arquivoTrabalho(), th)))
        << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA(")));
}

TEST(BulkPostgres, DeleteOptionNKeepsTheWorkFileAndTheNextRunReplacesIt)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 4);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    t.configurar(QStringLiteral("BLKINS_REMOV_ARQCSV_POSTGRES"), QStringLiteral("N"));
    const QString primeiro = t.executarBulk().arquivoTrabalho();
    // The rows are separated by semicolons and end in CRLF. Row 3's NULL is the empty field after
    // "3;".
    EXPECT_EQ(readFile(primeiro), QByteArray("1;10\r\n2;20\r\n3;\r\n4;40\r\n"));
    // Readable by its owner alone: it holds the whole table.
    EXPECT_EQ(QFileInfo(primeiro).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The source shrinks to one row, so the second file's content differs from the first and
    // cannot be mistaken for it.
    t.origem().executar({QStringLiteral("DELETE FROM numeros WHERE ID > 1")});
    const ResultadoCarga r = t.executarBulk();
    // The next run writes its own file and clears the one the finished run left.
    EXPECT_EQ(readFile(r.arquivoTrabalho()), QByteArray("1;10\r\n"));
    EXPECT_FALSE(QFile::exists(primeiro));
    // Exactly one file stays in the project folder: the second run's own, kept because deletion is
    // still off.
    EXPECT_EQ(QDir(t.pastaProjeto()).entryList(QDir::Files), QStringList{QFileInfo(r.arquivoTrabalho()).fileName()});
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 1) << r.textoLog().toStdString();
}

TEST(BulkPostgres, StopBetweenFileAndLoadEndsTheRunWithoutLoading)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 50);
    numeros(t, QStringLiteral("outros"), 5);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    t.tabela(QStringLiteral("outros"), QStringLiteral("outros"), 2);
    // The file step's last line: the stop arrives between the file and the load.
    const ResultadoCarga r = t.executarBulk({}, QStringLiteral("Total de Registros (50) Exportados Tabela: numeros"));
    // Neither table received rows: numeros stopped before its load and outros never started.
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 0) << r.textoLog().toStdString();
    EXPECT_EQ(contarDestino(t, QStringLiteral("outros")), 0);
    EXPECT_FALSE(r.log.contains(QStringLiteral("Inserindo Registros Tabela numeros... Thread(%1)").arg(r.threadId)));
    EXPECT_FALSE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT")));
    // The finished but unloaded file is deleted when the run stops.
    EXPECT_FALSE(QFile::exists(r.arquivoTrabalho()));
    EXPECT_TRUE(QDir(t.pastaProjeto()).entryList(QDir::Files).isEmpty());
    // The stopped table and the one that never started are closed by the run's end.
    EXPECT_EQ(r.log.mid(r.log.size() - 2),
              (QStringList{QStringLiteral("Tabela (numeros) Abortada."), QStringLiteral("PROCESSO ABORTADO")}));
    // The table that never started is still recorded, in second place, and both end as terminated.
    ASSERT_EQ(r.tabelas.size(), 2u);
    EXPECT_EQ(r.tabelas[1].TABELA, QStringLiteral("outros"));
    EXPECT_EQ(r.tabelas[0].STATUS, kStatusTerminated);
    EXPECT_EQ(r.tabelas[1].STATUS, kStatusTerminated);
}

TEST(BulkPostgres, StopWhileTheFileIsWrittenDropsThePartialFile)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 50);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    // A line right before the rows are written.
    const ResultadoCarga r = t.executarBulk({}, QStringLiteral("Total de Registros a Serem Inseridos 50 para Tabela: numeros"));
    // The stop during writing is logged for the table and thread, and the half-written file must
    // not remain.
    EXPECT_TRUE(r.log.contains(QStringLiteral("Processo Abortado Bulk Insert Tabela(numeros) Thread (%1)").arg(r.threadId)))
        << r.textoLog().toStdString();
    EXPECT_FALSE(QFile::exists(r.arquivoTrabalho()));
    EXPECT_TRUE(QDir(t.pastaProjeto()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 0);
}

TEST(BulkPostgres, FailingLoadIsReportedAndTheNextTableStillLoads)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    // The target refuses id 3's NULL. COPY loads all rows or none, so numeros ends with 0 rows,
    // not 4.
    numeros(t, QStringLiteral("numeros"), 5, QStringLiteral("NOT NULL"));   // id 3 has no value
    numeros(t, QStringLiteral("outros"), 5);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    t.tabela(QStringLiteral("outros"), QStringLiteral("outros"), 2);
    const ResultadoCarga r = t.executarBulk();
    const QString th = QString::number(r.threadId);
    EXPECT_TRUE(r.log.contains(QStringLiteral("Ocorreu o Seguinte Erro ao Inserir Registros Tabela numeros... Thread(%1)").arg(th)))
        << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("1 - Verifique no menu Ferramentas/Opções/Postgres os Caminhos de geração dos "
                                              "arquivos CSV para exportação.")));
    EXPECT_TRUE(r.log.contains(QStringLiteral("Tabela (numeros) Abortada.")));
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 0);
    // outros loads all 5 rows after numeros fails, and the run ends with the normal end marker.
    EXPECT_EQ(contarDestino(t, QStringLiteral("outros")), 5);
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA(")));
}

TEST(BulkPostgres, ClearConditionDecidesWhatGoesBeforeTheLoad)
{
    struct Caso {
        const char* nome;
        // Null, blank or a WHERE fragment that uses the alias T for the target table.
        QVariant condicao;
        int esperado;
    };
    // The target holds 100 and 200 beforehand; the source brings ids 1 to 3.
    const Caso casos[] = {
        {"sem condicao", QVariant(), 3},
        {"condicao em branco apaga tudo", QStringLiteral("   "), 3},
        {"condicao apaga so o que escolhe", QStringLiteral("T.id = 100"), 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
        EXIGIR_BASE(t.destino());
        numeros(t, QStringLiteral("numeros"), 3);
        t.destino().executar({QStringLiteral("INSERT INTO numeros VALUES (100, 1), (200, 2)")});
        // The fourth argument 1 clears the target before the load, while 2 keeps it, as in the
        // role test. No condition deletes 100 and 200, leaving 3 rows. A blank condition acts the
        // same. "T.id = 100" deletes only 100, so 200 plus the 3 loaded rows make 4.
        t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1, 1, c.condicao);
        const ResultadoCarga r = t.executarBulk();
        EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), c.esperado) << r.textoLog().toStdString();
        // The removal line is logged in every case, the blank condition included.
        EXPECT_TRUE(r.log.contains(QStringLiteral("Removido Registros Tabela numeros (Base Destino) Thread (%1).").arg(r.threadId)));
    }
}

TEST(BulkPostgres, TextSequenceDefaultCountsOnFromItsDefault)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 3);
    t.destino().executar({QStringLiteral("ALTER TABLE numeros ADD COLUMN codigo VARCHAR(10)")});
    const int id = t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    // codigo has no source value and gets the default "0001" with these options. Rows 1..3 must
    // receive 0002, 0003 and 0004: counting starts after the default and keeps its four-digit zero
    // padding.
    t.kb().editarCampo(id, QStringLiteral("codigo"),
                       {{QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT"), QStringLiteral("0001")},
                        {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_ATIN"), QStringLiteral("S")},
                        {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")}});
    const ResultadoCarga r = t.executarBulk();
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT id, codigo FROM numeros ORDER BY id")),
              (QList<QStringList>{{"1", "0002"}, {"2", "0003"}, {"3", "0004"}}))
        << r.textoLog().toStdString();
}

TEST(BulkPostgres, RowThatCannotBeWrittenIsRefusedAndAbortStopsTheTable)
{
    for (const bool abortar : {false, true}) {
        SCOPED_TRACE(abortar);
        CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
        EXIGIR_BASE(t.destino());
        t.origem().executar({QStringLiteral("CREATE TABLE textos (ID INTEGER PRIMARY KEY, T VARCHAR(20))"),
                             QStringLiteral("INSERT INTO textos VALUES (1, 'a'), (2, 'b' || char(0) || 'c'), (3, 'd')")});
        t.destino().executar({QStringLiteral("CREATE TABLE textos (id INTEGER PRIMARY KEY, t VARCHAR(20))")});
        t.tabela(QStringLiteral("textos"), QStringLiteral("textos"), 1);
        const ResultadoCarga r = t.executarBulk({}, {}, 1, abortar);
        EXPECT_TRUE(r.log.contains(QStringLiteral("Erro Campo: T"))) << r.textoLog().toStdString();
        EXPECT_EQ(r.log.contains(QStringLiteral("Operação Abortada Thread (%1)").arg(r.threadId)), abortar);
        // Without abort, rows 1 and 3 load and the refused row is skipped, giving 2. With abort,
        // the table stops, nothing loads and the abort is logged.
        EXPECT_EQ(contarDestino(t, QStringLiteral("textos")), abortar ? 0 : 2);
    }
}

TEST(BulkPostgres, TablesAnotherRunHoldsAreRefused)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 3);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    // An entry under another run's id marks numeros as running. The run must refuse to start, log
    // the conflict and end with an abort line naming its thread.
    t.registro().SetTabelasThreads(99, 1, QStringLiteral("numeros"), kStatusRunning, [] { return QDateTime::currentDateTime(); });
    const ResultadoCarga r = t.executarBulk();
    const QString th = QString::number(r.threadId);
    EXPECT_TRUE(r.log.contains(QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo. "
                                              "Thread(%1)").arg(th)));
    EXPECT_EQ(r.log.last(), QStringLiteral("PROCESSO ABORTADO Thread(%1)").arg(th));
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 0);
}

TEST(BulkPostgres, ListWithoutIdsEndsWithTheLimitLinesAndMovesNothing)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 3);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    // A list of table names with no ids is given. The run must stop at the limit message, followed
    // by exactly the contact line and the abort line, and move no row.
    const ResultadoCarga r = t.executarBulk({QStringLiteral("numeros")});
    const qsizetype i = r.log.indexOf(QStringLiteral("Limite Excedido de Tabelas Selecionadas."));
    ASSERT_GE(i, 0) << r.textoLog().toStdString();
    EXPECT_EQ(r.log.mid(i + 1), (QStringList{QStringLiteral("Dúvidas entre em contato com (suporte@ostravelt.com.br)"),
                                             QStringLiteral("PROCESSO ABORTADO.")}));
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 0);
}

TEST(BulkPostgres, ConversionThreadOfKindTwoRunsTheBulkInsert)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 7);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    OpcoesExecucao o;
    // Kind 2 makes the general conversion thread run the bulk insert. All 7 rows must arrive, and
    // the thread and every table must end as terminated.
    o.tipoExecucao = 2;
    const ResultadoExecucao r = t.executar(o);
    // Asserted first so the checks below only look at a run that finished.
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 7) << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA("))) << r.textoLog().toStdString();
    EXPECT_EQ(r.threads.back().STATUS, kStatusTerminated);
    for (const LinhaTabelaThread& tabela : r.tabelas)
        EXPECT_EQ(tabela.STATUS, kStatusTerminated);
}

// Two programs share one work folder (two installations on one program folder, or two
// desktops whose knowledge bases both have a project of that id) and bulk-load the same
// table at once: each must load its own rows. The second runs entirely while the first
// holds a finished file it has not loaded yet.
TEST(BulkPostgres, TwoProgramsSharingAWorkFolderEachLoadTheirOwnRows)
{
    CargaDeTeste a(BaseReal::SQLite, BaseReal::PostgreSQL);
    CargaDeTeste b(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(a.destino());
    EXIGIR_BASE(b.destino());
    numeros(a, QStringLiteral("numeros"), 5);
    numeros(b, QStringLiteral("numeros"), 3);
    // b's values become ID*7 (7, 14, 21), unlike a's ID*10, so rows loaded from the wrong file
    // would show in the values.
    b.origem().executar({QStringLiteral("UPDATE numeros SET VALOR = ID * 7")});
    a.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    b.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    ASSERT_EQ(a.projeto(), b.projeto()) << "the same project id: the same work folder";
    // Two programs number their runs apart; in one test process the second is moved on.
    b.registro().novoNumeroExecucao();
    // b's local and mapped CSV paths both point at a's base folder, so both runs write into the
    // same project folder.
    b.configurar(QStringLiteral("BLKINS_CAMARQ_MAPEADO_POSTGRES"), a.pastaBase());
    b.configurar(QStringLiteral("BLKINS_CAMARQ_FISICO_POSTGRES"), a.pastaBase());

    ResultadoCarga rb;
    // When a logs its file-step line, the callback runs b's whole load before a loads its own
    // finished file.
    const ResultadoCarga ra = a.executarBulkCom(QStringLiteral("Total de Registros (5) Exportados Tabela: numeros"),
                                                [&] { rb = b.executarBulk(); });

    EXPECT_EQ(LinhasDaConsulta(a.destino(), QStringLiteral("SELECT id, valor FROM numeros ORDER BY id")),
              (QList<QStringList>{{"1", "10"}, {"2", "20"}, {"3", "NULL"}, {"4", "40"}, {"5", "50"}}))
        << ra.textoLog().toStdString();
    EXPECT_EQ(LinhasDaConsulta(b.destino(), QStringLiteral("SELECT id, valor FROM numeros ORDER BY id")),
              (QList<QStringList>{{"1", "7"}, {"2", "14"}, {"3", "21"}}))
        << rb.textoLog().toStdString();
    // Different file names show that each run named and loaded its own file.
    EXPECT_NE(ra.arquivoTrabalho(), rb.arquivoTrabalho());
    EXPECT_TRUE(QDir(a.pastaProjeto()).entryList(QDir::Files).isEmpty()) << "both loads deleted their files";
}

TEST(BulkPostgres, WorkFilesOfEndedRunsAreClearedAndEveryOtherFileIsKept)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 2);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1);
    t.configurar(QStringLiteral("BLKINS_REMOV_ARQCSV_POSTGRES"), QStringLiteral("N"));
    // The mark of a run names this machine as the files do.
    const QString feito = QFileInfo(t.executarBulk().arquivoTrabalho()).fileName();
    // From "numeros.maq-4321-1.csv", section 1 by '.' gives "maq-4321-1" and section 0 by '-'
    // gives "maq", the host part of this machine's names.
    const QString host = feito.section(QLatin1Char('.'), 1, 1).section(QLatin1Char('-'), 0, 0);
    ASSERT_FALSE(host.isEmpty()) << feito.toStdString();

    // Running a command and waiting for it to end gives the pid of a process that no longer
    // exists.
    QProcess encerrado;
    encerrado.start(QStringLiteral("true"), {});
    ASSERT_TRUE(encerrado.waitForStarted());
    const qint64 pidEncerrado = encerrado.processId();
    ASSERT_TRUE(encerrado.waitForFinished());
    const QString pasta = t.pastaProjeto();
    const struct {
        QString nome;
        bool fica;
    } arquivos[] = {
        {QStringLiteral("numeros.%1-%2-7.csv").arg(host).arg(pidEncerrado), false},           // its process is gone
        {QStringLiteral("outra.tabela.%1-%2-8.txt").arg(host).arg(pidEncerrado), false},      // any table, any kind
        {QStringLiteral("numeros.%1-%2-999999.csv").arg(host).arg(QCoreApplication::applicationPid()), false},   // no live run of ours
        {QStringLiteral("numeros.%1-1-3.csv").arg(host), true},                              // a live process
        {QStringLiteral("numeros.outro_host-%1-7.csv").arg(pidEncerrado), true},              // another machine's
        {QStringLiteral("LEIA-ME.txt"), true},                                                // no work file
    };
    // Each file holds only "x"; which files survive depends on their names alone.
    for (const auto& a : arquivos)
        writeFile(pasta + a.nome, "x");

    // This run's cleanup deletes, for this host, files of ended processes and files of this
    // process whose run is not live. It keeps files of live processes, files of other hosts and
    // names that are not work files.
    const ResultadoCarga r = t.executarBulk();

    for (const auto& a : arquivos) {
        SCOPED_TRACE(a.nome.toStdString());
        EXPECT_EQ(QFile::exists(pasta + a.nome), a.fica);
    }
    // The run still loads its own 2 rows after the cleanup.
    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 2) << r.textoLog().toStdString();
}

// COPY FROM STDIN: the role needs nothing but INSERT on the table, never a superuser's
// rights or pg_read_server_files, and the server reads no file of this machine.
TEST(BulkPostgres, ARoleWithOnlyTheInsertRightLoadsTheTable)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, QStringLiteral("numeros"), 6);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1, 2);   // keep and insert: no DELETE right needed
    // A random suffix keeps the role name from clashing with a role left by another or earlier
    // run.
    const QString papel = QStringLiteral("carga_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString banco = t.destino().conexao().settings().database;
    execOnPostgres(*postgresServer(), banco,
                   {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'senha_carga'").arg(papel),
                    QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(papel),
                    QStringLiteral("GRANT INSERT ON numeros TO %1").arg(papel)});
    // From here on, the target connection logs in as the role that has only schema usage and
    // INSERT on numeros.
    t.conectarDestinoComo(papel, QStringLiteral("senha_carga"));

    const ResultadoCarga r = t.executarBulk();

    EXPECT_EQ(contarDestino(t, QStringLiteral("numeros")), 6) << r.textoLog().toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("Tabela (numeros) Abortada.")));
    // The privileges are revoked before the drop because PostgreSQL will not drop a role that
    // still holds privileges.
    execOnPostgres(*postgresServer(), banco,
                   {QStringLiteral("REVOKE ALL ON numeros FROM %1").arg(papel),
                    QStringLiteral("REVOKE ALL ON SCHEMA public FROM %1").arg(papel), QStringLiteral("DROP ROLE %1").arg(papel)});
}
