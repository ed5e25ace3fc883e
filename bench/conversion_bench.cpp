// Conversion benchmark: a generated source table in SQLite converted in mode 1 (insert,
// commit every 1,000 records) to each real target kind, against the floor: the same
// literal INSERT statements executed directly through the same driver with the same
// commit interval and no engine. Prints rows per second of both, their ratio and the
// peak resident memory at 200,000 and at 1,000,000 rows (each size in a process of its
// own, so that the peaks do not mix).
//
// PostgreSQL and MariaDB are taken from OSTRAVELT_TEST_PG_* / OSTRAVELT_TEST_MY_* (as
// scripts/test-servers.sh prints them); a target whose server is not given is skipped.
// Build in Release: cmake -B build-release -DCMAKE_BUILD_TYPE=Release && ninja -C build-release conversion_bench
#include "common/connection/db_connection.h"
#include "common/kb/firebird_create.h"
#include "common/kb/firebird_environment.h"
#include "common/kb/kb_creation.h"
#include "common/kb/kb_dataset.h"
#include "common/kb/kb_dataset_definitions.h"
#include "common/kb/kb_upgrade.h"
#include "common/ui/memo_log.h"
#include "common/config/settings_store.h"
#include "common/runtime/thread_registry.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "engine/run/table_conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

class SemJanelas : public UiHooks {
public:
    void mostrarErro(const QString& t) override { std::fprintf(stderr, "erro: %s\n", qPrintable(t)); }
    void mostrarAviso(const QString& t) override { std::fprintf(stderr, "aviso: %s\n", qPrintable(t)); }
    void mostrarInformacao(const QString&) override {}
    bool perguntar(const QString&) override { return true; }
    void mensagemAguarde(const QString&, bool) override {}
    void mostrarAlerta(AlertaJanela, const QString&) override {}
};

long picoMemoriaKb()
{
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.rfind("VmHWM:", 0) == 0)
            return std::stol(linha.substr(6));
    return 0;
}

void exigir(bool ok, const QString& oque)
{
    if (!ok)
        throw std::runtime_error(oque.toStdString());
}

void executar(DbConnection& c, const QString& sql)
{
    QSqlQuery q(c.database());
    exigir(q.exec(sql), sql + QStringLiteral(" -> ") + q.lastError().text());
}

struct Alvo {
    QString nome;
    ConnectionSettings settings;
    QString ddl;
    QString nomeTabela;   // as the target's catalogue lists it
};

QString ddlAlvo(const QString& tipo)
{
    const QString ts = tipo == QLatin1String("MySQL") ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP");
    return QStringLiteral("CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(80), ENDERECO VARCHAR(80), "
                          "CIDADE VARCHAR(80), VALOR NUMERIC(12,2), DATA DATE, CRIADO %1, OBS VARCHAR(40))")
        .arg(ts);
}

QList<Alvo> alvos(const QString& pasta)
{
    QList<Alvo> lista;
    ConnectionSettings sqlite;
    sqlite.kind = QStringLiteral("SQLite");
    sqlite.database = pasta + QStringLiteral("/alvo.sqlite");
    lista << Alvo{QStringLiteral("SQLite"), sqlite, ddlAlvo(sqlite.kind), QStringLiteral("BENCH")};

    const QString pgHost = qEnvironmentVariable("OSTRAVELT_TEST_PG_HOST");
    if (!pgHost.isEmpty()) {
        ConnectionSettings pg;
        pg.kind = QStringLiteral("PostgreSQL");
        pg.server = pgHost;
        pg.dialect = qEnvironmentVariable("OSTRAVELT_TEST_PG_PORT");
        pg.user = qEnvironmentVariable("OSTRAVELT_TEST_PG_USER");
        pg.password = qEnvironmentVariable("OSTRAVELT_TEST_PG_PASSWORD");
        pg.database = QStringLiteral("postgres");
        lista << Alvo{QStringLiteral("PostgreSQL"), pg, ddlAlvo(pg.kind), QStringLiteral("bench")};
    }
    const QString myHost = qEnvironmentVariable("OSTRAVELT_TEST_MY_HOST");
    if (!myHost.isEmpty()) {
        ConnectionSettings my;
        my.kind = QStringLiteral("MySQL");
        my.server = myHost;
        my.dialect = qEnvironmentVariable("OSTRAVELT_TEST_MY_PORT");
        my.user = qEnvironmentVariable("OSTRAVELT_TEST_MY_USER");
        my.password = qEnvironmentVariable("OSTRAVELT_TEST_MY_PASSWORD");
        my.database = QStringLiteral("ostravelt");
        lista << Alvo{QStringLiteral("MariaDB"), my, ddlAlvo(my.kind), QStringLiteral("BENCH")};
    }
    ConnectionSettings fb;
    fb.kind = QStringLiteral("Firebird");
    fb.database = pasta + QStringLiteral("/alvo.fdb");
    fb.user = QStringLiteral("SYSDBA");
    fb.dialect = QStringLiteral("3");
    lista << Alvo{QStringLiteral("Firebird"), fb, ddlAlvo(fb.kind), QStringLiteral("BENCH")};
    return lista;
}

// The source: integer key, three strings of 20 to 60 characters with accents, a
// numeric(12,2), a date, a timestamp and a nullable column.
void gerarOrigem(const QString& arquivo, int linhas)
{
    QFile::remove(arquivo);
    {
        QFile f(arquivo);
        exigir(f.open(QIODevice::WriteOnly), arquivo);
    }
    ConnectionSettings s;
    s.kind = QStringLiteral("SQLite");
    s.database = arquivo;
    DbConnection c(Layer::Zeos, QStringLiteral("origem"));
    c.open(s);
    executar(c, QStringLiteral("CREATE TABLE BENCH (ID INTEGER PRIMARY KEY, NOME VARCHAR(80), ENDERECO VARCHAR(80), "
                               "CIDADE VARCHAR(80), VALOR NUMERIC(12,2), DATA DATE, CRIADO TIMESTAMP, OBS VARCHAR(40))"));
    QSqlDatabase db = c.database();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO BENCH VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString base = QStringLiteral("Conceição Ávila Gonçalves Pêssego Ímã Último São João ");
    for (int i = 1; i <= linhas; ++i) {
        auto texto = [&](int semente) { return base.mid(semente % 10, 20 + (i * semente) % 41); };
        q.addBindValue(i);
        q.addBindValue(texto(3));
        q.addBindValue(texto(7));
        q.addBindValue(texto(11));
        q.addBindValue(QStringLiteral("%1.%2").arg(i % 100000).arg(i % 100, 2, 10, QLatin1Char('0')));
        q.addBindValue(QDate(2000, 1, 1).addDays(i % 9000).toString(Qt::ISODate));
        q.addBindValue(QDateTime(QDate(2010, 1, 1), QTime(0, 0)).addSecs(i * 37LL).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        q.addBindValue(i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("obs %1").arg(i)));
        exigir(q.exec(), q.lastError().text());
    }
    db.commit();
}

struct Resultado {
    double motor = 0;
    double piso = 0;
};

// One target: the engine's run, then the floor with the statements of a preview file.
Resultado medir(const Alvo& alvo, const QString& pasta, const QString& arquivoOrigem, int linhas, SemJanelas& ui)
{
    DbConnection destino(LayerOf(*KindFromName(alvo.settings.kind)), QStringLiteral("destino"));
    if (alvo.settings.kind == QLatin1String("Firebird")) {
        QFile::remove(alvo.settings.database);
        exigir(CriarBancoFirebird({alvo.settings.database, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}).isEmpty(),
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
    executar(destino, alvo.ddl);

    ConnectionSettings origemSettings;
    origemSettings.kind = QStringLiteral("SQLite");
    origemSettings.database = arquivoOrigem;
    DbConnection origem(Layer::Zeos, QStringLiteral("ZConnectionOrigem"));
    origem.open(origemSettings);

    // The knowledge base and a project of one table, its mapping made from both tables.
    const QString arquivoKb = pasta + QStringLiteral("/kb-") + alvo.nome + QStringLiteral(".fdb");
    QFile::remove(arquivoKb);
    exigir(CriarBaseConhecimento(arquivoKb, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("8192"),
                                 QStringLiteral("ISO8859_1"), QStringLiteral("3"), ui),
           QStringLiteral("base de conhecimento"));
    ConnectionSettings kbSettings;
    kbSettings.kind = QStringLiteral("Firebird");
    kbSettings.database = arquivoKb;
    kbSettings.user = QStringLiteral("SYSDBA");
    kbSettings.charSet = QStringLiteral("ISO8859_1");
    kbSettings.dialect = QStringLiteral("3");
    kbSettings.knowledgeBase = true;
    DbConnection kb(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    kb.open(kbSettings);
    ObservadorVersoesNulo observador;
    QStringList buffer;
    AtualizarBaseConhecimento(buffer, {kb, ui, observador});
    executar(kb, QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO_ID, VESK_CONVERSAO, VESK_BLOQUEADO) VALUES (1, 'Bench', 'N')"));
    KbDataset tabelas(*DatasetBaseConhecimento(QStringLiteral("cdsConvTabelas")));
    tabelas.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), 1);
    tabelas.abrir(kb);
    tabelas.inserir();
    tabelas.definir(QStringLiteral("VESK_CONVERSAO_ID"), 1);
    tabelas.definir(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), alvo.nomeTabela);
    tabelas.definir(QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM"), QStringLiteral("BENCH"));
    tabelas.definir(QStringLiteral("VESK_CONVERSAO_VERIFICADO"), QStringLiteral("S"));
    tabelas.definir(QStringLiteral("VESK_CONVERSAO_ORDEM"), 1);
    tabelas.definir(QStringLiteral("VESK_CONVERSAO_TP_EXEC"), 1);
    exigir(tabelas.aplicar(kb).isEmpty(), QStringLiteral("cdsConvTabelas"));
    tabelas.abrir(kb);
    const int tabelaId = tabelas.valor(0, QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).toInt();
    AmbienteCatalogo catalogo(ui);
    catalogo.configuracao = LeitorConfiguracaoBase(kb, ui);
    const bool zeos = destino.layer() == Layer::Zeos;
    AtualizarCamposConversao(tabelaId, alvo.nomeTabela, QStringLiteral("BENCH"), alvo.settings.kind, QStringLiteral("SQLite"),
                             true, nullptr, zeos ? nullptr : &destino, kb, false, true, &origem, zeos ? &destino : nullptr,
                             catalogo);

    ParametrosConverterTabelas p;
    p.tabelas = alvo.nomeTabela + QStringLiteral("(%1)").arg(tabelaId);
    p.CommitarCadaRegt = 1000;
    p.TpBaseOrg = QStringLiteral("SQLite");
    p.TpBaseDest = alvo.settings.kind;
    p.conexaoOrigem = CopiarConexao(origem);
    p.conexaoDestino = CopiarConexao(destino);
    p.veskAberta = &kb;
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
    QElapsedTimer relogio;
    relogio.start();
    ConverterTabelas(p, {registro, ui});
    r.motor = linhas / (relogio.nsecsElapsed() / 1e9);
    const qlonglong convertidas = [&] {
        QSqlQuery q(destino.database());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + alvo.nomeTabela);
        q.next();
        return q.value(0).toLongLong();
    }();
    if (convertidas != linhas)
        std::fprintf(stderr, "%s: %lld de %d linhas convertidas\n%s\n", qPrintable(alvo.nome), convertidas, linhas,
                     qPrintable(log->linhas().mid(0, 40).join(QLatin1Char('\n'))));

    // Floor: the same statements, the same driver, the same commit interval.
    executar(destino, QStringLiteral("DELETE FROM ") + alvo.nomeTabela);
    QFile arquivo(previa);
    exigir(arquivo.open(QIODevice::ReadOnly), previa);
    QSqlDatabase db = destino.database();
    QSqlQuery q(db);
    relogio.restart();
    db.transaction();
    int desdeCommit = 0;
    while (!arquivo.atEnd()) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
        if (!linha.startsWith(QStringLiteral("INSERT")))
            continue;
        exigir(q.exec(linha), q.lastError().text());
        if (++desdeCommit >= 1000) {
            db.commit();
            db.transaction();
            desdeCommit = 0;
        }
    }
    db.commit();
    r.piso = linhas / (relogio.nsecsElapsed() / 1e9);
    q.clear();
    QFile::remove(previa);
    return r;
}

int filho(int linhas)
{
    SemJanelas ui;
    QTemporaryDir pasta;
    const QString origem = pasta.filePath(QStringLiteral("origem.sqlite"));
    gerarOrigem(origem, linhas);
    // OSTRAVELT_BENCH_TARGETS (e.g. "SQLite,Firebird") limits the targets measured.
    const QStringList escolhidos = qEnvironmentVariable("OSTRAVELT_BENCH_TARGETS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const Alvo& alvo : alvos(pasta.path())) {
        if (!escolhidos.isEmpty() && !escolhidos.contains(alvo.nome))
            continue;
        const Resultado r = medir(alvo, pasta.path(), origem, linhas, ui);
        std::printf("%-10s %9d rows  engine %9.0f rows/s  floor %9.0f rows/s  engine/floor %.2f\n", qPrintable(alvo.nome),
                    linhas, r.motor, r.piso, r.motor / r.piso);
        std::fflush(stdout);
    }
    std::printf("peak resident memory at %d rows: %ld KB\n", linhas, picoMemoriaKb());
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int i = static_cast<int>(args.indexOf(QStringLiteral("--rows")));
    if (i >= 0 && i + 1 < args.size()) {
        if (qEnvironmentVariableIsEmpty("OSTRAVELT_FIREBIRD_ROOT"))
            qputenv("OSTRAVELT_FIREBIRD_ROOT", QFile::encodeName(QDir::tempPath() + QStringLiteral("/ostravelt-bench-firebird")));
        PrepararAmbienteFirebird();
        int resultado = 1;
        try {
            resultado = filho(args[i + 1].toInt());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "falhou: %s\n", e.what());
        }
        EncerrarFirebird();
        return resultado;
    }
    for (const char* linhas : {"200000", "1000000"}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rows"), QLatin1String(linhas)});
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            return p.exitCode();
    }
    return 0;
}
