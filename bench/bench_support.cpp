/*
 * Provides the shared pieces of the benchmark programs: a console UiHooks that prints errors and
 * warnings to stderr, helpers that turn failures into std::runtime_error, the generator of the
 * SQLite source table, PostgreSQL settings read from the environment, and a Firebird knowledge
 * base holding conversion 1, into which tables are registered. RunEachSize sets the process
 * layout. The parent reruns its own executable once per row count. Each child prepares the
 * embedded Firebird engine, calls the benchmark body, and shuts the engine down whether or not the
 * body throws. Require and ExecSql are the failure path throughout, and an exception that reaches
 * RunEachSize ends the child with exit code 1.
 */
#include "bench/bench_support.h"

#include "common/config/settings_store.h"
#include "common/kb/firebird_environment.h"
#include "common/kb/kb_creation.h"
#include "common/kb/kb_dataset.h"
#include "common/kb/kb_dataset_definitions.h"
#include "common/kb/kb_upgrade.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/repository/project_repository_field_mapping.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

// Errors and warnings go to stderr with a prefix, which keeps them apart from the figures the
// benchmarks print on stdout.
void BenchUi::mostrarErro(const QString& t) { std::fprintf(stderr, "erro: %s\n", qPrintable(t)); }
void BenchUi::mostrarAviso(const QString& t) { std::fprintf(stderr, "aviso: %s\n", qPrintable(t)); }

// Scans Linux's /proc/self/status for the line starting with "VmHWM:" (rfind at 0 is a starts-with
// test). std::stol skips the whitespace after the prefix and stops at " kB", so "VmHWM:   123456
// kB" gives 123456. Returns 0 when the file can't be read or has no such line.
long PeakMemoryKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void Require(bool ok, const QString& what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

// The exception text carries both the statement and the driver's error, so a failed benchmark
// names the SQL that broke.
void ExecSql(DbConnection& c, const QString& sql)
{
    QSqlQuery q(c.database());
    Require(q.exec(sql), sql + QStringLiteral(" -> ") + q.lastError().text());
}

// The kind is compared exactly. MySQL gets DATETIME for CRIADO and every other kind gets
// TIMESTAMP. SQLite gets a bare INTEGER PRIMARY KEY and every other kind adds NOT NULL. For
// example, "Firebird" yields ID INTEGER NOT NULL PRIMARY KEY and CRIADO TIMESTAMP.
QString BenchTableDdl(const QString& kind)
{
    const QString ts = kind == QLatin1String("MySQL") ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP");
    const QString key = kind == QLatin1String("SQLite") ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("INTEGER NOT NULL PRIMARY KEY");
    return QStringLiteral("CREATE TABLE BENCH (ID %1, NOME VARCHAR(80), ENDERECO VARCHAR(80), "
                          "CIDADE VARCHAR(80), VALOR NUMERIC(12,2), DATA DATE, CRIADO %2, OBS VARCHAR(40))")
        .arg(key, ts);
}

void GenerateBenchSource(const QString& file, int rows)
{
    // An older file is removed so the CREATE TABLE below cannot meet an existing BENCH; opening
    // for writing leaves an empty file for SQLite to use.
    QFile::remove(file);
    {
        QFile f(file);
        Require(f.open(QIODevice::WriteOnly), file);
    }
    ConnectionSettings s;
    s.kind = QStringLiteral("SQLite");
    s.database = file;
    DbConnection c(Layer::Zeos, QStringLiteral("origem"));
    c.open(s);
    ExecSql(c, BenchTableDdl(s.kind));
    QSqlDatabase db = c.database();
    // All rows go in one transaction with a single commit at the end; a failing row throws before
    // the commit.
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO BENCH VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString base = QStringLiteral("Conceição Ávila Gonçalves Pêssego Ímã Último São João ");
    for (int i = 1; i <= rows; ++i) {
        // Each text starts at offset seed % 10 of base with length 20 + (i * seed) % 41. For i = 1
        // and seed 3 that is 23 characters from offset 3. QString::mid stops at the end of base,
        // so a longer request yields only the rest of the string.
        auto text = [&](int seed) { return base.mid(seed % 10, 20 + (i * seed) % 41); };
        q.addBindValue(i);
        q.addBindValue(text(3));
        q.addBindValue(text(7));
        q.addBindValue(text(11));
        // VALOR is bound as text with two decimal digits: i = 123456 gives "23456.56".
        q.addBindValue(QStringLiteral("%1.%2").arg(i % 100000).arg(i % 100, 2, 10, QLatin1Char('0')));
        // The dates cycle every 9000 rows from 2000-01-01.
        q.addBindValue(QDate(2000, 1, 1).addDays(i % 9000).toString(Qt::ISODate));
        // The timestamps are 37 seconds apart; 37LL keeps the product in 64 bits. For i = 100 the
        // result is 2010-01-01 01:01:40.
        q.addBindValue(QDateTime(QDate(2010, 1, 1), QTime(0, 0)).addSecs(i * 37LL).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Every row whose number divides by 3 gets a null OBS.
        q.addBindValue(i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("obs %1").arg(i)));
        Require(q.exec(), q.lastError().text());
    }
    db.commit();
}

// Returns nullopt when OSTRAVELT_TEST_PG_HOST is unset or empty. The port travels in the settings'
// dialect field, and the database is always "postgres".
std::optional<ConnectionSettings> BenchPostgresSettings()
{
    const QString host = qEnvironmentVariable("OSTRAVELT_TEST_PG_HOST");
    if (host.isEmpty())
        return std::nullopt;
    ConnectionSettings s;
    s.kind = QStringLiteral("PostgreSQL");
    s.server = host;
    s.dialect = qEnvironmentVariable("OSTRAVELT_TEST_PG_PORT");
    s.user = qEnvironmentVariable("OSTRAVELT_TEST_PG_USER");
    s.password = qEnvironmentVariable("OSTRAVELT_TEST_PG_PASSWORD");
    s.database = QStringLiteral("postgres");
    return s;
}

// Deletes any previous kb.fdb in the folder, creates it (Require throws if creation fails), opens
// it through the DbExpress layer as a knowledge base, upgrades it, and adds conversion 1. The ui
// reference is kept, so the BenchUi must outlive this object.
BenchKnowledgeBase::BenchKnowledgeBase(const QString& folder, BenchUi& ui) : ui_(ui)
{
    const QString file = folder + QStringLiteral("/kb.fdb");
    QFile::remove(file);
    Require(CriarBaseConhecimento(file, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("8192"),
                                  QStringLiteral("ISO8859_1"), QStringLiteral("3"), ui),
            QStringLiteral("base de conhecimento"));
    ConnectionSettings s;
    s.kind = QStringLiteral("Firebird");
    s.database = file;
    s.user = QStringLiteral("SYSDBA");
    s.charSet = QStringLiteral("ISO8859_1");
    s.dialect = QStringLiteral("3");
    s.knowledgeBase = true;
    connection_ = std::make_unique<DbConnection>(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    connection_->open(s);
    ObservadorVersoesNulo observer;
    QStringList buffer;
    AtualizarBaseConhecimento(buffer, {*connection_, ui, observer});
    // addTable's rows and parameters all use conversion id 1, so this row must exist before any
    // table is added.
    ExecSql(*connection_, QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO_ID, VESK_CONVERSAO, VESK_BLOQUEADO) "
                                         "VALUES (1, 'Bench', 'N')"));
}

QString BenchKnowledgeBase::addTable(const QString& target, const QString& source, DbConnection& sourceConnection,
                                     DbConnection* targetConnection, const QString& targetKind)
{
    KbDataset tables(*DatasetBaseConhecimento(QStringLiteral("cdsConvTabelas")));
    tables.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), 1);
    tables.abrir(*connection_);
    tables.inserir();
    tables.definir(QStringLiteral("VESK_CONVERSAO_ID"), 1);
    tables.definir(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), target);
    tables.definir(QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM"), source);
    tables.definir(QStringLiteral("VESK_CONVERSAO_VERIFICADO"), QStringLiteral("S"));
    tables.definir(QStringLiteral("VESK_CONVERSAO_ORDEM"), 1);
    tables.definir(QStringLiteral("VESK_CONVERSAO_TP_EXEC"), 1);
    // aplicar returns a non-empty result on failure, which Require turns into an exception.
    Require(tables.aplicar(*connection_).isEmpty(), QStringLiteral("cdsConvTabelas"));
    tables.abrir(*connection_);
    // After reopening, the largest VESK_CONVERSAO_TABELAS_ID among conversion 1's tables is taken
    // as the id of the row just added.
    int id = 0;
    for (int i = 0; i < tables.quantidade(); ++i)
        id = std::max(id, tables.valor(i, QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).toInt());
    // Without a target connection no field mapping is built. The return value is "NAME(id)", for
    // example "bench(3)".
    if (!targetConnection)
        return target + QStringLiteral("(%1)").arg(id);
    AmbienteCatalogo catalog(ui_);
    catalog.configuracao = LeitorConfiguracaoBase(*connection_, ui_);
    // Each connection goes into one of two argument slots by its layer: Zeos connections go into
    // the later pair and others into the earlier pair, with nullptr in the unused slot.
    const bool sourceZeos = sourceConnection.layer() == Layer::Zeos;
    const bool targetZeos = targetConnection->layer() == Layer::Zeos;
    AtualizarCamposConversao(id, target, source, targetKind, sourceConnection.settings().kind, true,
                             sourceZeos ? nullptr : &sourceConnection, targetZeos ? nullptr : targetConnection, *connection_,
                             false, true, sourceZeos ? &sourceConnection : nullptr, targetZeos ? targetConnection : nullptr,
                             catalog);
    return target + QStringLiteral("(%1)").arg(id);
}

int RunEachSize(int argc, char* argv[], int (*child)(int rows))
{
    // The application object must exist before the arguments are read and before QProcess or the
    // Firebird setup run.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int i = static_cast<int>(args.indexOf(QStringLiteral("--rows")));
    if (i >= 0 && i + 1 < args.size()) {
        // A private Firebird root beside the program: its configuration allows external files
        // under this program's folder only, so a root shared with another build would refuse them.
        if (qEnvironmentVariableIsEmpty("OSTRAVELT_FIREBIRD_ROOT"))
            qputenv("OSTRAVELT_FIREBIRD_ROOT",
                    QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/bench-firebird")));
        PrepararAmbienteFirebird();
        // Starts at 1 so that a caught exception yields a non-zero exit code and the parent stops.
        int result = 1;
        try {
            result = child(args[i + 1].toInt());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "falhou: %s\n", e.what());
        }
        EncerrarFirebird();
        return result;
    }
    // For example, OSTRAVELT_BENCH_ROWS=1000,5000 starts two children with "--rows 1000" and
    // "--rows 5000". An empty piece passes "", whose toInt is 0.
    const QStringList sizes = qEnvironmentVariableIsEmpty("OSTRAVELT_BENCH_ROWS")
        ? QStringList{QStringLiteral("200000"), QStringLiteral("1000000")}
        : qEnvironmentVariable("OSTRAVELT_BENCH_ROWS").split(QLatin1Char(','));
    for (const QString& rows : sizes) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rows"), rows});
        // There is no timeout, and children run one at a time. The first non-zero exit code ends
        // the loop and is returned.
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            return p.exitCode();
    }
    return 0;
}
