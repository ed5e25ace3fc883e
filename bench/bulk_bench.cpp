// Bulk insert and export benchmark: the conversion benchmark's generated table in SQLite
// (200,000 and 1,000,000 rows, each size in a process of its own so that the peaks do
// not mix) moved by the runs through files, each measured side by side with its floor in
// the same process:
//   - bulk insert into PostgreSQL against the floor "sqlite3 -csv" of the same query into
//     a file plus COPY FROM that file through the same connection, and against the
//     mode-1 conversion of the same rows (commit every 1,000);
//   - bulk insert into Firebird (embedded) against the mode-1 conversion into Firebird;
//   - export to a CSV folder against the floor "sqlite3 -csv" into a file.
// Prints rows per second, the ratios and the peak resident memory of each size; with
// OSTRAVELT_BENCH_STEPS=1 also each step of the bulk run (from its log lines), the two
// parts of the PostgreSQL floor and the write calls of each run.
//
// Firebird writes every page it changes straight to the disk (forced writes, a new
// database's default), one page at a time: the load's INSERT ... SELECT writes about one
// page per 40 rows and each write waits for the disk, so the Firebird figures follow the
// disk's latency more than the processor (on a busy shared disk most of the bulk run is
// that wait).
//
// PostgreSQL is taken from OSTRAVELT_TEST_PG_* (as scripts/test-servers.sh prints them)
// and skipped when not given; the sqlite3 program must be on the PATH.
// Build in Release: cmake -B build-release -DCMAKE_BUILD_TYPE=Release && ninja -C build-release bulk_bench
#include "bench/bench_support.h"

#include "common/config/program_paths.h"
#include "common/config/settings_store.h"
#include "common/kb/firebird_create.h"
#include "common/kb/firebird_environment.h"
#include "common/runtime/thread_registry.h"
#include "dbaccess/connection/connection_clone.h"
#include "engine/bulk/bulk_insert.h"
#include "engine/export/export_run.h"
#include "engine/run/table_conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const QString kSelect = QStringLiteral("SELECT * FROM BENCH");

void openToAll(const QString& folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
}

double rate(int rows, const QElapsedTimer& clock) { return rows / (clock.nsecsElapsed() / 1e9); }

qlonglong count(DbConnection& c, const QString& table)
{
    QSqlQuery q(c.database());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    q.next();
    return q.value(0).toLongLong();
}

// False (with the run's log on stderr) when the run did not load every row: its rate is
// then reported as 0.
bool check(qlonglong got, int rows, const char* what, const MemoLista& log)
{
    if (got == rows)
        return true;
    std::fprintf(stderr, "%s: %lld de %d linhas\n%s\n", what, got, rows,
                 qPrintable(log.linhas().mid(0, 60).join(QLatin1Char('\n'))));
    return false;
}

// Empties the table before a run; the count makes Firebird clean out the deleted rows
// now, so that no run pays for the rows the run before it left behind.
void emptyTable(DbConnection& c, const QString& table)
{
    ExecSql(c, QStringLiteral("DELETE FROM ") + table);
    count(c, table);
}

// A run log that notes when each line came, so that the time of each step of a run can be
// printed (OSTRAVELT_BENCH_STEPS=1): the time from a line to the next one is that step's.
class TimedLog : public MemoLista {
public:
    TimedLog() { clock_.start(); }
    void adicionar(const QString& linha) override
    {
        MemoLista::adicionar(linha);
        if (linha.trimmed().isEmpty())
            return;
        std::lock_guard lock(mutex_);
        times_.push_back({clock_.nsecsElapsed(), linha});
    }
    void printSteps(const char* run) const
    {
        if (qEnvironmentVariableIsEmpty("OSTRAVELT_BENCH_STEPS"))
            return;
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i + 1 < times_.size(); ++i)
            std::printf("  %s %8.3f s  %s\n", run, (times_[i + 1].first - times_[i].first) / 1e9,
                        qPrintable(times_[i].second.left(70)));
    }

private:
    QElapsedTimer clock_;
    mutable std::mutex mutex_;
    std::vector<std::pair<qint64, QString>> times_;
};

// Write calls of this process so far (each page Firebird writes is one; with forced
// writes each waits for the disk).
long long writeCalls()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("syscw:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

void printWrites(const char* run, long long before)
{
    if (!qEnvironmentVariableIsEmpty("OSTRAVELT_BENCH_STEPS"))
        std::printf("  %s: %lld write calls\n", run, writeCalls() - before);
}

// "sqlite3 -csv" of the query into a file.
void sqliteCsv(const QString& database, const QString& file)
{
    QProcess p;
    p.setStandardOutputFile(file);
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), database, kSelect});
    Require(p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QStringLiteral("sqlite3 -csv: ") + QString::fromLocal8Bit(p.readAllStandardError()));
}

struct Bench {
    int rows = 0;
    QString folder;
    QString source;
    BenchUi ui;
    std::unique_ptr<BenchKnowledgeBase> kb;
    std::unique_ptr<DbConnection> sourceConnection;
    RegistroThreads registry;

    ParametrosExecucaoArquivos fileRun(const QString& line, DbConnection* target, const QString& targetKind,
                                       const std::shared_ptr<MemoLista>& log)
    {
        ParametrosExecucaoArquivos p;
        p.controles.MemLogs = log;
        p.threadId = registry.novoNumeroExecucao();
        p.tabelas = line;
        p.conexaoOrigem = CopiarConexao(*sourceConnection);
        if (target)
            p.conexaoDestino = CopiarConexao(*target);
        p.veskAberta = &kb->connection();
        p.TpBaseOrg = QStringLiteral("SQLite");
        p.TipoBaseDestino = targetKind;
        p.ConversaoId = 1;
        p.NumMaxErros = 1000000;
        return p;
    }

    // The work folder settings of a kind ("FB", "POSTGRES"), as this machine and the server see it.
    void workFolder(const QString& kind, const QString& folder)
    {
        for (const QString& name : {QStringLiteral("BLKINS_CAMARQ_FISICO_") + kind, QStringLiteral("BLKINS_CAMARQ_MAPEADO_") + kind}) {
            GetConfiguracao(name, kb->connection(), ui);
            SetConfiguracao(name, folder, kb->connection(), ui);
        }
    }

    double modeOne(const QString& line, DbConnection& target, const QString& table)
    {
        emptyTable(target, table);
        ParametrosConverterTabelas p;
        auto log = std::make_shared<MemoLista>();
        p.controles.MemLogs = log;
        p.tabelas = line;
        p.CommitarCadaRegt = 1000;
        p.TpBaseOrg = QStringLiteral("SQLite");
        p.TpBaseDest = target.settings().kind;
        p.conexaoOrigem = CopiarConexao(*sourceConnection);
        p.conexaoDestino = CopiarConexao(target);
        p.veskAberta = &kb->connection();
        p.ConversaoId = 1;
        p.threadId = registry.novoNumeroExecucao();
        p.NumMaxErros = 1000000;
        const long long writes = writeCalls();
        QElapsedTimer clock;
        clock.start();
        ConverterTabelas(p, {registry, ui});
        const double r = rate(rows, clock);
        printWrites("mode 1", writes);
        return check(count(target, table), rows, "modo 1", *log) ? r : 0;
    }

    double bulk(const QString& line, DbConnection& target, const QString& table)
    {
        emptyTable(target, table);
        auto log = std::make_shared<TimedLog>();
        const ParametrosExecucaoArquivos p = fileRun(line, &target, target.settings().kind, log);
        const long long writes = writeCalls();
        QElapsedTimer clock;
        clock.start();
        ExecutarBulkInsert(p, {registry, ui});
        const double r = rate(rows, clock);
        printWrites("bulk", writes);
        const bool loaded = check(count(target, table), rows, "bulk", *log);
        log->printSteps("bulk");
        return loaded ? r : 0;
    }

    void postgres()
    {
        const std::optional<ConnectionSettings> settings = BenchPostgresSettings();
        if (!settings)
            return;
        const ConnectionSettings& s = *settings;
        DbConnection target(Layer::Zeos, QStringLiteral("ZConnectionDestino"));
        target.open(s);
        {
            QSqlQuery q(target.database());
            q.exec(QStringLiteral("DROP TABLE IF EXISTS bench"));
        }
        ExecSql(target, BenchTableDdl(s.kind));
        const QString work = folder + QStringLiteral("/trabalho-pg");
        QDir().mkpath(work);
        openToAll(work);
        workFolder(QStringLiteral("POSTGRES"), work);
        const QString line = kb->addTable(QStringLiteral("bench"), QStringLiteral("BENCH"), *sourceConnection, &target, s.kind);

        const double bulkRate = bulk(line, target, QStringLiteral("bench"));

        // Floor: sqlite3 -csv into a file, then COPY of that file on the same connection.
        ExecSql(target, QStringLiteral("DELETE FROM bench"));
        const QString file = work + QStringLiteral("/piso.csv");
        QElapsedTimer clock;
        clock.start();
        sqliteCsv(source, file);
        const double tSqlite = clock.nsecsElapsed() / 1e9;
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        ExecSql(target, QStringLiteral("COPY bench FROM '%1' WITH (FORMAT CSV)").arg(file));
        const double floorRate = rate(rows, clock);
        if (!qEnvironmentVariableIsEmpty("OSTRAVELT_BENCH_STEPS"))
            std::printf("  floor: sqlite3 %.3f s, copy %.3f s\n", tSqlite, clock.nsecsElapsed() / 1e9 - tSqlite);
        QFile::remove(file);

        const double modeOneRate = modeOne(line, target, QStringLiteral("bench"));
        std::printf("PostgreSQL %9d rows  bulk %9.0f rows/s  floor %9.0f rows/s  bulk/floor %.2f  mode 1 %8.0f rows/s  "
                    "bulk/mode 1 %.1f\n",
                    rows, bulkRate, floorRate, bulkRate / floorRate, modeOneRate, bulkRate / modeOneRate);
        std::fflush(stdout);
    }

    void firebird()
    {
        ConnectionSettings s;
        s.kind = QStringLiteral("Firebird");
        s.database = folder + QStringLiteral("/alvo.fdb");
        s.user = QStringLiteral("SYSDBA");
        s.dialect = QStringLiteral("3");
        Require(CriarBancoFirebird({s.database, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}).isEmpty(),
                QStringLiteral("Firebird"));
        DbConnection target(Layer::DbExpress, QStringLiteral("SQLConectionBaseDestino"));
        target.open(s);
        ExecSql(target, BenchTableDdl(s.kind));
        // The embedded engine reads external files only under the program's bulk folder.
        const QString bulkFolder = PastaPrograma() + QLatin1Char('/') + QLatin1String(kSubpastaBulkFirebird);
        QDir().mkpath(bulkFolder);
        QTemporaryDir work(bulkFolder + QStringLiteral("/bench-XXXXXX"));
        Require(work.isValid(), QStringLiteral("pasta de trabalho em ") + bulkFolder);
        workFolder(QStringLiteral("FB"), work.path());
        const QString line = kb->addTable(QStringLiteral("BENCH"), QStringLiteral("BENCH"), *sourceConnection, &target, s.kind);
        const double bulkRate = bulk(line, target, QStringLiteral("BENCH"));
        const double modeOneRate = modeOne(line, target, QStringLiteral("BENCH"));
        std::printf("Firebird   %9d rows  bulk %9.0f rows/s  mode 1 %8.0f rows/s  bulk/mode 1 %.1f\n", rows, bulkRate,
                    modeOneRate, bulkRate / modeOneRate);
        std::fflush(stdout);
    }

    void exportCsv()
    {
        const QString csv = folder + QStringLiteral("/csv");
        QDir().mkpath(csv);
        const QString line = kb->addTable(QStringLiteral("bench_exportado"), QStringLiteral("BENCH"), *sourceConnection, nullptr,
                                          QStringLiteral("CSV"));
        auto log = std::make_shared<MemoLista>();
        ParametrosExecucaoArquivos p = fileRun(line, nullptr, QStringLiteral("CSV"), log);
        p.CaminhoArqDest = csv;
        p.DelimitadorDest = QStringLiteral(",");
        p.ExportFieldsDest = false;
        QElapsedTimer clock;
        clock.start();
        ExecutarExportacao(p, {registry, ui});
        const double exportRate = rate(rows, clock);
        QFile exported(csv + QStringLiteral("/bench_exportado"));
        if (!exported.exists())
            std::fprintf(stderr, "exportação sem arquivo\n%s\n", qPrintable(log->linhas().join(QLatin1Char('\n'))));

        clock.restart();
        sqliteCsv(source, folder + QStringLiteral("/piso-exportacao.csv"));
        const double floorRate = rate(rows, clock);
        std::printf("Export     %9d rows  export %9.0f rows/s  floor %9.0f rows/s  export/floor %.2f  (file %lld bytes, floor %lld)\n",
                    rows, exportRate, floorRate, exportRate / floorRate, exported.size(),
                    QFile(folder + QStringLiteral("/piso-exportacao.csv")).size());
        std::fflush(stdout);
    }
};

int child(int rows)
{
    QTemporaryDir temporary;
    openToAll(temporary.path());
    Bench b;
    b.rows = rows;
    b.folder = temporary.path();
    b.source = temporary.filePath(QStringLiteral("origem.sqlite"));
    GenerateBenchSource(b.source, rows);
    ConnectionSettings s;
    s.kind = QStringLiteral("SQLite");
    s.database = b.source;
    b.sourceConnection = std::make_unique<DbConnection>(Layer::Zeos, QStringLiteral("ZConnectionOrigem"));
    b.sourceConnection->open(s);
    b.kb = std::make_unique<BenchKnowledgeBase>(temporary.path(), b.ui);
    // OSTRAVELT_BENCH_TARGETS (e.g. "PostgreSQL,Export") limits what is measured.
    const QStringList chosen = qEnvironmentVariable("OSTRAVELT_BENCH_TARGETS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto wanted = [&](const char* name) { return chosen.isEmpty() || chosen.contains(QLatin1String(name)); };
    if (wanted("PostgreSQL"))
        b.postgres();
    if (wanted("Firebird"))
        b.firebird();
    if (wanted("Export"))
        b.exportCsv();
    std::printf("peak resident memory at %d rows: %ld KB\n", rows, PeakMemoryKb());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) { return RunEachSize(argc, argv, child); }
