// Conversion benchmark: a generated source table in SQLite converted in mode 1 (insert,
// commit every 1,000 records) to each real target kind, against the floor: the same
// literal INSERT statements executed directly through the same driver with the same
// commit interval and no engine. Prints rows per second of both, their ratio and the
// peak resident memory at 200,000 and at 1,000,000 rows (each size in a process of its
// own, so that the peaks do not mix).
//
// PostgreSQL and MariaDB are taken from OSTRAVELT_TEST_PG_* / OSTRAVELT_TEST_MY_* (as
// scripts/test-servers.sh prints them); a target whose server is not given is skipped.
// On those two the engine sends each record's statement without waiting for the answers
// to the previous ones.
//
// OSTRAVELT_BENCH_RELAY_MS=1 reaches the PostgreSQL and MariaDB targets through a loopback
// relay that delays every piece of data by that many milliseconds each way, as a network
// would (bench/delay_relay.h); their names get "+1ms". The floor, which waits for every
// answer, keeps one rate all along: over the relay it is timed on its first
// OSTRAVELT_BENCH_FLOOR_ROWS statements (default 20,000; 0: all), and the line says so.
// OSTRAVELT_BENCH_WAITING=1 also times the engine with every record waiting for its answer.
// Build in Release: cmake -B build-release -DCMAKE_BUILD_TYPE=Release && ninja -C build-release conversion_bench
#include "bench/bench_support.h"
#include "bench/delay_relay.h"

#include "common/kb/firebird_create.h"
#include "common/runtime/thread_registry.h"
#include "dbaccess/connection/connection_clone.h"
#include "engine/run/table_conversion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct Alvo {
    QString nome;
    ConnectionSettings settings;
    QString ddl;
    QString nomeTabela;   // as the target's catalogue lists it
};

QList<Alvo> alvos(const QString& pasta)
{
    QList<Alvo> lista;
    ConnectionSettings sqlite;
    sqlite.kind = QStringLiteral("SQLite");
    sqlite.database = pasta + QStringLiteral("/alvo.sqlite");
    lista << Alvo{QStringLiteral("SQLite"), sqlite, BenchTableDdl(sqlite.kind), QStringLiteral("BENCH")};

    if (const std::optional<ConnectionSettings> pg = BenchPostgresSettings())
        lista << Alvo{QStringLiteral("PostgreSQL"), *pg, BenchTableDdl(pg->kind), QStringLiteral("bench")};
    const QString myHost = qEnvironmentVariable("OSTRAVELT_TEST_MY_HOST");
    if (!myHost.isEmpty()) {
        ConnectionSettings my;
        my.kind = QStringLiteral("MySQL");
        my.server = myHost;
        my.dialect = qEnvironmentVariable("OSTRAVELT_TEST_MY_PORT");
        my.user = qEnvironmentVariable("OSTRAVELT_TEST_MY_USER");
        my.password = qEnvironmentVariable("OSTRAVELT_TEST_MY_PASSWORD");
        my.database = QStringLiteral("ostravelt");
        lista << Alvo{QStringLiteral("MariaDB"), my, BenchTableDdl(my.kind), QStringLiteral("BENCH")};
    }
    ConnectionSettings fb;
    fb.kind = QStringLiteral("Firebird");
    fb.database = pasta + QStringLiteral("/alvo.fdb");
    fb.user = QStringLiteral("SYSDBA");
    fb.dialect = QStringLiteral("3");
    lista << Alvo{QStringLiteral("Firebird"), fb, BenchTableDdl(fb.kind), QStringLiteral("BENCH")};
    return lista;
}

struct Resultado {
    double motor = 0;
    double piso = 0;
    double esperando = 0;   // the engine with every record waiting (OSTRAVELT_BENCH_WAITING)
    int linhasPiso = 0;     // the statements the floor was timed on
};

// Times one conversion run; 0 rows/s when it did not convert every row.
double rodar(const ParametrosConverterTabelas& p, RegistroThreads& registro, BenchUi& ui, DbConnection& destino,
             const QString& tabela, int linhas, const MemoLista& log)
{
    ExecSql(destino, QStringLiteral("DELETE FROM ") + tabela);
    QElapsedTimer relogio;
    relogio.start();
    ConverterTabelas(p, {registro, ui});
    const double taxa = linhas / (relogio.nsecsElapsed() / 1e9);
    QSqlQuery q(destino.database());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    q.next();
    const qlonglong convertidas = q.value(0).toLongLong();
    if (convertidas == linhas)
        return taxa;
    std::fprintf(stderr, "%lld de %d linhas convertidas\n%s\n", convertidas, linhas,
                 qPrintable(log.linhas().mid(0, 40).join(QLatin1Char('\n'))));
    return 0;
}

// One target: the engine's run, then the floor with the statements of a preview file.
Resultado medir(const Alvo& alvo, const QString& pasta, const QString& arquivoOrigem, int linhas, int linhasPiso, BenchUi& ui)
{
    DbConnection destino(LayerOf(*KindFromName(alvo.settings.kind)), QStringLiteral("destino"));
    if (alvo.settings.kind == QLatin1String("Firebird")) {
        QFile::remove(alvo.settings.database);
        Require(CriarBancoFirebird({alvo.settings.database, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}).isEmpty(),
               QStringLiteral("Firebird"));
    } else if (alvo.settings.kind == QLatin1String("SQLite")) {
        QFile::remove(alvo.settings.database);
        QFile f(alvo.settings.database);
        f.open(QIODevice::WriteOnly);
    }
    destino.open(alvo.settings);
    {
        QSqlQuery q(destino.database());
        q.exec(QStringLiteral("DROP TABLE BENCH"));
    }
    ExecSql(destino, alvo.ddl);

    ConnectionSettings origemSettings;
    origemSettings.kind = QStringLiteral("SQLite");
    origemSettings.database = arquivoOrigem;
    DbConnection origem(Layer::Zeos, QStringLiteral("ZConnectionOrigem"));
    origem.open(origemSettings);

    // The knowledge base and a project of one table, its mapping made from both tables.
    const QString pastaKb = pasta + QStringLiteral("/kb-") + alvo.nome;
    QDir().mkpath(pastaKb);
    BenchKnowledgeBase kb(pastaKb, ui);
    const QString linhaTabela = kb.addTable(alvo.nomeTabela, QStringLiteral("BENCH"), origem, &destino, alvo.settings.kind);

    ParametrosConverterTabelas p;
    p.tabelas = linhaTabela;
    p.CommitarCadaRegt = 1000;
    p.TpBaseOrg = QStringLiteral("SQLite");
    p.TpBaseDest = alvo.settings.kind;
    p.conexaoOrigem = CopiarConexao(origem);
    p.conexaoDestino = CopiarConexao(destino);
    p.veskAberta = &kb.connection();
    p.ConversaoId = 1;
    p.threadId = 11;
    p.AbortScriptErros = false;
    p.NumMaxErros = 1000000;
    RegistroThreads registro;
    auto log = std::make_shared<MemoLista>();
    p.controles.MemLogs = log;

    // The statements the engine writes, to replay them as the floor.
    const QString previa = pasta + QStringLiteral("/previa-") + alvo.nome + QStringLiteral(".sql");
    QFile::remove(previa);
    ParametrosConverterTabelas pp = p;
    pp.Previa = true;
    pp.ExportaArqText = previa;
    ConverterTabelas(pp, {registro, ui});

    Resultado r;
    r.motor = rodar(p, registro, ui, destino, alvo.nomeTabela, linhas, *log);
    if (qEnvironmentVariableIntValue("OSTRAVELT_BENCH_WAITING") == 1) {
        ParametrosConverterTabelas esperando = p;
        esperando.esperarCadaComando = true;
        r.esperando = rodar(esperando, registro, ui, destino, alvo.nomeTabela, linhas, *log);
    }

    // Floor: the same statements, the same driver, the same commit interval.
    ExecSql(destino, QStringLiteral("DELETE FROM ") + alvo.nomeTabela);
    QFile arquivo(previa);
    Require(arquivo.open(QIODevice::ReadOnly), previa);
    QSqlDatabase db = destino.database();
    QSqlQuery q(db);
    QElapsedTimer relogio;
    relogio.start();
    db.transaction();
    int desdeCommit = 0;
    while (!arquivo.atEnd() && (linhasPiso <= 0 || r.linhasPiso < linhasPiso)) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
        if (!linha.startsWith(QStringLiteral("INSERT")))
            continue;
        Require(q.exec(linha), q.lastError().text());
        ++r.linhasPiso;
        if (++desdeCommit >= 1000) {
            db.commit();
            db.transaction();
            desdeCommit = 0;
        }
    }
    db.commit();
    r.piso = r.linhasPiso / (relogio.nsecsElapsed() / 1e9);
    q.clear();
    QFile::remove(previa);
    return r;
}

int filho(int linhas)
{
    BenchUi ui;
    QTemporaryDir pasta;
    const QString origem = pasta.filePath(QStringLiteral("origem.sqlite"));
    GenerateBenchSource(origem, linhas);
    // OSTRAVELT_BENCH_TARGETS (e.g. "SQLite,Firebird") limits the targets measured.
    const QStringList escolhidos = qEnvironmentVariable("OSTRAVELT_BENCH_TARGETS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int atrasoMs = qEnvironmentVariableIntValue("OSTRAVELT_BENCH_RELAY_MS");
    const int linhasPiso = atrasoMs <= 0                                         ? 0
        : qEnvironmentVariableIsSet("OSTRAVELT_BENCH_FLOOR_ROWS") ? qEnvironmentVariableIntValue("OSTRAVELT_BENCH_FLOOR_ROWS")
                                                                  : 20000;
    for (Alvo alvo : alvos(pasta.path())) {
        if (!escolhidos.isEmpty() && !escolhidos.contains(alvo.nome))
            continue;
        // Over the relay: the target's address becomes the relay's.
        std::unique_ptr<DelayRelay> relay;
        const bool servidor = alvo.nome == QLatin1String("PostgreSQL") || alvo.nome == QLatin1String("MariaDB");
        if (atrasoMs > 0 && servidor) {
            relay = std::make_unique<DelayRelay>(alvo.settings.server, alvo.settings.dialect.toInt(),
                                                 std::chrono::milliseconds(atrasoMs));
            alvo.settings.server = QStringLiteral("127.0.0.1");
            alvo.settings.dialect = QString::number(relay->port());
        }
        const Resultado r = medir(alvo, pasta.path(), origem, linhas, relay ? linhasPiso : 0, ui);
        const QString nome = relay ? alvo.nome + QStringLiteral("+%1ms").arg(atrasoMs) : alvo.nome;
        std::printf("%-15s %9d rows  engine %9.0f rows/s  floor %9.0f rows/s  engine/floor %.2f", qPrintable(nome), linhas,
                    r.motor, r.piso, r.motor / r.piso);
        if (r.esperando > 0)
            std::printf("  waiting %9.0f rows/s (%.2f)", r.esperando, r.esperando / r.piso);
        if (r.linhasPiso < linhas)
            std::printf("  (floor timed on its first %d statements)", r.linhasPiso);
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("peak resident memory at %d rows: %ld KB\n", linhas, PeakMemoryKb());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) { return RunEachSize(argc, argv, filho); }
