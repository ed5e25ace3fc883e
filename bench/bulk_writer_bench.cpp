// Work-file writer benchmark: the file step alone of the bulk insert, for PostgreSQL (the
// delimited file, without its copy) and for Firebird (the external file), over the
// conversion benchmark's generated table in SQLite. Prints, per writer, the wall and the
// thread's processor time per row of each of five runs and their median.
//
//   bulk_writer_bench [rows]   (default 200000; PostgreSQL from OSTRAVELT_TEST_PG_*)
//
// OSTRAVELT_BENCH_TARGETS (e.g. "PostgreSQL") limits what is measured; with
// OSTRAVELT_BENCH_KEEP=<folder> each writer's last file is kept there (named after the
// writer), so that two builds' files can be compared byte for byte.
#include "bench/bench_support.h"

#include "common/config/settings_store.h"
#include "common/kb/firebird_create.h"
#include "common/kb/firebird_environment.h"
#include "common/ui/memo_log.h"
#include "dbaccess/connection/connection_clone.h"
#include "engine/bulk/bulk_csv_file.h"
#include "engine/bulk/bulk_settings.h"
#include "engine/bulk/bulk_table.h"
#include "engine/bulk/firebird_external_file.h"
#include "engine/run/run_logs.h"
#include "engine/run/table_conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Measures only the calling thread's processor time, so work in other threads and time spent
// waiting for the disk are excluded. The call's result is not checked; on failure t stays zero.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Members are destroyed in reverse order, so kb and source go before ui, which the knowledge base
// refers to.
struct Writer {
    int rows = 0;
    QString folder;
    BenchUi ui;
    std::unique_ptr<BenchKnowledgeBase> kb;
    std::unique_ptr<DbConnection> source;

    // Points both the physical and the mapped work-folder settings of the kind at one local
    // folder. measure later finds the written file through the mapped one (config.pastaMapeada).
    void workFolder(const QString& kind, const QString& f)
    {
        for (const QString& name : {QStringLiteral("BLKINS_CAMARQ_FISICO_") + kind, QStringLiteral("BLKINS_CAMARQ_MAPEADO_") + kind}) {
            GetConfiguracao(name, kb->connection(), ui);
            SetConfiguracao(name, f, kb->connection(), ui);
        }
    }

    void measure(const char* what, DbConnection& target, const QString& kind, const QString& tableLine,
                 const std::function<void(const TabelaBulk&)>& write, const std::function<void(const TabelaBulk&)>& clean)
    {
        // Read after workFolder so that it sees the new folder. t.configuracao points at this
        // local, so t is valid only inside measure.
        const ConfiguracaoBulk config = LerConfiguracaoBulk(kind, 1, kb->connection(), ui);
        MemoLista memo;
        LogsConversao logs(&memo, 0);
        // Splits the line from addTable: for "bench(3)", open is 5, nome is "bench", and mid(6)
        // gives "3)", which chopped becomes 3.
        const int open = tableLine.indexOf(QLatin1Char('('));
        TabelaBulk t;
        t.nome = tableLine.left(open);
        t.arquivo = QStringLiteral("bench");
        t.tabelaId = tableLine.mid(open + 1).chopped(1).toInt();
        t.sqlOrigem = QStringLiteral("SELECT * FROM BENCH");
        t.configuracao = &config;
        t.tipoOrigem = QStringLiteral("SQLite");
        t.tipoDestino = kind;
        t.conversaoId = 1;
        t.threadId = 1;
        t.maxErros = 1000000;
        t.origem = source.get();
        t.destino = &target;
        t.vesk = &kb->connection();
        t.logs = &logs;
        t.ui = &ui;
        std::vector<double> wall, cpu;
        // Five runs, each preceded by clean so no write starts over a previous file. Times are
        // microseconds per row: 1.5 s of wall time over 200000 rows gives 7.5 us/row.
        for (int run = 0; run < 5; ++run) {
            clean(t);
            QElapsedTimer clock;
            clock.start();
            const double c0 = threadSeconds();
            write(t);
            cpu.push_back((threadSeconds() - c0) * 1e6 / rows);
            wall.push_back(clock.nsecsElapsed() / 1e3 / rows);
            std::printf("%-10s run %d: %6.2f us/row wall, %6.2f us/row cpu\n", what, run + 1, wall.back(), cpu.back());
        }
        // Copies the last run's file before the final clean deletes it, naming it after the
        // writer, such as <folder>/PostgreSQL. The old copy is removed first because QFile::copy
        // does not overwrite.
        if (qEnvironmentVariableIsSet("OSTRAVELT_BENCH_KEEP")) {
            const QString kept = qEnvironmentVariable("OSTRAVELT_BENCH_KEEP") + QLatin1Char('/') + QString::fromLatin1(what);
            QFile::remove(kept);
            QFile::copy(kind == QLatin1String("Firebird") ? ArquivoDadosExterno(config.pastaMapeada, t.arquivo)
                                                           : ArquivoCSVBulk(config.pastaMapeada, t.arquivo),
                        kept);
        }
        clean(t);
        // With five sorted values, index 2 is the median. Wall and cpu are sorted separately, so
        // the two medians can come from different runs.
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("%-10s %d rows: median %6.2f us/row wall, %6.2f us/row cpu\n", what, rows, wall[2], cpu[2]);
        std::fflush(stdout);
    }

    void postgres()
    {
        // Skipped entirely when no PostgreSQL host is given. The table is dropped and recreated,
        // so every process starts from an empty bench.
        const std::optional<ConnectionSettings> settings = BenchPostgresSettings();
        if (!settings)
            return;
        const ConnectionSettings& s = *settings;
        DbConnection target(Layer::Zeos, QStringLiteral("ZConnectionDestino"));
        target.open(s);
        ExecSql(target, QStringLiteral("DROP TABLE IF EXISTS bench"));
        ExecSql(target, BenchTableDdl(s.kind));
        const QString work = folder + QStringLiteral("/trabalho-pg");
        QDir().mkpath(work);
        workFolder(QStringLiteral("POSTGRES"), work);
        const QString line = kb->addTable(QStringLiteral("bench"), QStringLiteral("BENCH"), *source, &target, s.kind);
        // Only the delimited file is written and timed; clean removes just that file.
        measure("PostgreSQL", target, s.kind, line, [](const TabelaBulk& t) { ExportarCSVBulkInsert(t, nullptr); },
                [](const TabelaBulk& t) { QFile::remove(ArquivoCSVBulk(t.configuracao->pastaMapeada, t.arquivo)); });
    }

    void firebird()
    {
        ConnectionSettings s;
        s.kind = QStringLiteral("Firebird");
        // A fresh target database in the temporary folder; creation failure throws through
        // Require.
        s.database = folder + QStringLiteral("/alvo.fdb");
        s.user = QStringLiteral("SYSDBA");
        s.dialect = QStringLiteral("3");
        Require(CriarBancoFirebird({s.database, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}).isEmpty(),
                QStringLiteral("Firebird"));
        DbConnection target(Layer::DbExpress, QStringLiteral("SQLConectionBaseDestino"));
        target.open(s);
        ExecSql(target, BenchTableDdl(s.kind));
        const QString work = folder + QStringLiteral("/trabalho-fb");
        QDir().mkpath(work);
        workFolder(QStringLiteral("FB"), work);
        const QString line = kb->addTable(QStringLiteral("BENCH"), QStringLiteral("BENCH"), *source, &target, s.kind);
        // The Firebird writer leaves three files (data, script and loose records), and clean
        // removes all of them between runs.
        measure("Firebird", target, s.kind, line, [](const TabelaBulk& t) { ExportarArquivoExternalFB(t); },
                [](const TabelaBulk& t) {
                    const QString& f = t.configuracao->pastaMapeada;
                    QFile::remove(ArquivoDadosExterno(f, t.arquivo));
                    QFile::remove(ArquivoScriptExterno(f, t.arquivo));
                    QFile::remove(ArquivoRegistrosAvulsos(f, t.arquivo));
                });
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 rows; without an argument, 200000.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    // Same private Firebird root as RunEachSize uses, unless one is already set.
    if (qEnvironmentVariableIsEmpty("OSTRAVELT_FIREBIRD_ROOT"))
        qputenv("OSTRAVELT_FIREBIRD_ROOT", QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/bench-firebird")));
    PrepararAmbienteFirebird();
    try {
        // Declared first, so it is destroyed last: the knowledge base and connections inside w
        // close before the folder is deleted.
        QTemporaryDir temporary;
        Writer w;
        w.rows = rows;
        w.folder = temporary.path();
        const QString file = temporary.filePath(QStringLiteral("origem.sqlite"));
        GenerateBenchSource(file, rows);
        ConnectionSettings s;
        s.kind = QStringLiteral("SQLite");
        s.database = file;
        w.source = std::make_unique<DbConnection>(Layer::Zeos, QStringLiteral("ZConnectionOrigem"));
        w.source->open(s);
        w.kb = std::make_unique<BenchKnowledgeBase>(temporary.path(), w.ui);
        // A substring test: "PostgreSQL,Export" measures PostgreSQL only, and an empty value
        // measures both.
        const QString only = qEnvironmentVariable("OSTRAVELT_BENCH_TARGETS");
        if (only.isEmpty() || only.contains(QLatin1String("PostgreSQL")))
            w.postgres();
        if (only.isEmpty() || only.contains(QLatin1String("Firebird")))
            w.firebird();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
    }
    // Runs after success or a caught exception, and the exit code is 0 either way.
    EncerrarFirebird();
    return 0;
}
