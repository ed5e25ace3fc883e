// Clones for worker threads: a worker opens its own connections from copies of the main
// thread's settings and queries every real kind while the main thread keeps using its own.
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/connection/query_factory.h"
#include "tests/support/odbc_fixture.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Each database gets numeros holding 1, 2 and 3, so every connection, original or clone, must sum
// to 6.
const QStringList kTabela = {QStringLiteral("CREATE TABLE numeros (n INTEGER)"),
                             QStringLiteral("INSERT INTO numeros VALUES (1)"), QStringLiteral("INSERT INTO numeros VALUES (2)"),
                             QStringLiteral("INSERT INTO numeros VALUES (3)")};

// Pairs a kind name, used in trace messages, with one of the data module's connections. lados and
// copias share the same index.
struct Lado {
    const char* tipo;
    DbConnection* conexao;
};

// Puts the connection into the ConexoesCamadas slot for its own layer and leaves the other two
// empty. It then builds a query through CriarQueryConexao and returns SUM(n), or -1 when no row
// comes back.
qint64 soma(DbConnection& conexao)
{
    const auto layer = conexao.layer();
    ConexoesCamadas c;
    (layer == Layer::DbExpress ? c.dbExpress : layer == Layer::Ado ? c.ado : c.zeos) = &conexao;
    auto q = CriarQueryConexao(layer, 1, c, {}, nullptr);
    q->setSQL(QStringLiteral("SELECT SUM(n) FROM numeros"));
    q->open();
    return q->next() ? q->value(0).toLongLong() : -1;
}

}  // namespace

TEST(ClonesDeConexao, AWorkerQueriesEveryKindOnItsOwnClonesWhileTheMainThreadKeepsItsConnections)
{
    REQUIRE_POSTGRES(pg);
    REQUIRE_MARIADB(my);
    TempHome home;
    OdbcFixture odbc;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    ScratchDatabase pgBase(ScratchDatabase::Server::PostgreSQL, pg);
    ScratchDatabase myBase(ScratchDatabase::Server::MariaDB, my);
    const QString fdb = createFirebirdFile(home.path());
    const QString sqlite = createSqliteFile(home.path());
    const QString sqliteOdbc = createSqliteFile(home.path(), QStringLiteral("odbc.sqlite"));
    execOnFirebird(fdb, kTabela);
    execOnPostgres(pg, pgBase.name(), kTabela);
    execOnMariadb(my, myBase.name(), kTabela);
    execOnSqlite(sqlite, kTabela);
    execOnSqlite(sqliteOdbc, kTabela);
    odbc.sqlite(OdbcFixture::Escopo::Sistema, QStringLiteral("Numeros"), sqliteOdbc);

    // origem picks the Origem or the Destino connection of each layer. This lets five kinds be
    // open at once over the data module's six connections.
    auto conectar = [&](const char* tipo, const QString& servidor, const QString& base, const QString& usuario,
                        const QString& senha, const QString& charset, const QString& dialeto, bool origem) {
        return dm.ConectarBase(QLatin1String(tipo), servidor, base, usuario, senha, charset, dialeto,
                               origem ? &dm.SQLConectionBaseOrigem() : &dm.SQLConectionBaseDestino(), false, false, {},
                               origem ? &dm.ZConnectionOrigem() : &dm.ZConnectionDestino(),
                               origem ? &dm.ADOConectionOrigem() : &dm.ADOConectionDestino());
    };
    ASSERT_TRUE(conectar("Firebird", {}, fdb, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"),
                         QStringLiteral("3"), true));
    // For MySQL and PostgreSQL the port is passed in the argument that Firebird uses for its
    // dialect.
    ASSERT_TRUE(conectar("MySQL", my.host, myBase.name(), my.user, my.password, {}, QString::number(my.port), false));
    ASSERT_TRUE(conectar("PostgreSQL", pg.host, pgBase.name(), pg.user, pg.password, {}, QString::number(pg.port), true));
    ASSERT_TRUE(conectar("SQLite", {}, sqlite, {}, {}, {}, {}, false));
    ASSERT_TRUE(conectar("ODBC", {}, QStringLiteral("Numeros"), {}, {}, QStringLiteral("False"), {}, true));
    ASSERT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QStringLiteral("\n")).toStdString();

    const QList<Lado> lados = {{"Firebird", &dm.SQLConectionBaseOrigem()}, {"MySQL", &dm.SQLConectionBaseDestino()},
                               {"PostgreSQL", &dm.ZConnectionOrigem()},   {"SQLite", &dm.ZConnectionDestino()},
                               {"ODBC", &dm.ADOConectionOrigem()}};
    // The copies are taken here, in the thread that owns the connections.
    QList<CopiaConexao> copias;
    for (const Lado& l : lados)
        copias << CopiarConexao(*l.conexao);

    // Atomic because the main thread polls it while the worker sets it. resultados and erros are
    // filled only by the worker and are read only after wait() has returned.
    std::atomic<bool> terminou{false};
    QStringList resultados, erros;
    std::unique_ptr<QThread> trabalhador(QThread::create([&] {
        for (int i = 0; i < copias.size(); ++i) {
            try {
                // Zeos copies go through ClonarConexaoZeos, and the others through ClonarConexao
                // with the number 10. The expected tags are 0 for every kind except ODBC, which
                // gets 1.
                auto clone = copias[i].layer == Layer::Zeos ? ClonarConexaoZeos(copias[i]) : ClonarConexao(copias[i], 10);
                resultados << QStringLiteral("%1=%2 tag %3").arg(QLatin1String(lados[i].tipo)).arg(soma(*clone)).arg(clone->tag());
                clone->close();
            } catch (const std::exception& e) {
                erros << QLatin1String(lados[i].tipo) + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
        }
        // The data module's connections belong to the main thread: a worker cannot use them.
        try {
            // Building a query on the data module from the worker must throw ErroExecucaoSQL
            // naming ZConnectionOrigem. If no exception is raised, that counts as an error.
            auto q = CriarQueryConexao(Layer::Zeos, 1, {}, {}, &dm);
            q->setSQL(QStringLiteral("SELECT 1"));
            q->open();
            erros << QStringLiteral("a query on the main thread's connection ran in the worker");
        } catch (const ErroExecucaoSQL& e) {
            resultados << e.texto();
        }
        terminou = true;
    }));
    trabalhador->start();
    int rodadas = 0;
    // The main thread keeps summing over its own connections while the worker runs, at least once
    // even if the worker has already finished.
    do {
        for (const Lado& l : lados)
            ASSERT_EQ(soma(*l.conexao), 6) << l.tipo;
        ++rodadas;
    } while (!terminou);
    // The worker is given at most 60 seconds to end.
    ASSERT_TRUE(trabalhador->wait(60000));

    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("\n")).toStdString();
    // The order follows lados, with the refused query on the main thread's connection last.
    EXPECT_EQ(resultados, (QStringList{QStringLiteral("Firebird=6 tag 0"), QStringLiteral("MySQL=6 tag 0"),
                                       QStringLiteral("PostgreSQL=6 tag 0"), QStringLiteral("SQLite=6 tag 0"),
                                       QStringLiteral("ODBC=6 tag 1"),
                                       QStringLiteral("A conexão ZConnectionOrigem pertence a outra thread e não pode ser usada nesta.")}));
    EXPECT_GE(rodadas, 1);
    // Closing the clones must leave the originals open.
    for (const Lado& l : lados)
        EXPECT_TRUE(l.conexao->connected()) << l.tipo;
}

// Checks the clone rules on connections opened without a server. A DbExpress clone is named from
// the number given and keeps the params. An ADO clone gets tag 1 and keeps the connection string.
// ClonarConexao refuses a Zeos connection and ClonarConexaoZeos refuses a DbExpress one. A Zeos
// clone keeps its protocol.
TEST(ClonesDeConexao, KeepTheNamingTagAndLayerRules)
{
    TempHome home;
    OdbcFixture odbc;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    const QString fdb = createFirebirdFile(home.path());
    const QString sqlite = createSqliteFile(home.path());
    // A per-user ODBC data source over the SQLite file.
    odbc.sqlite(OdbcFixture::Escopo::Usuario, QStringLiteral("SemTransacao"), sqlite);
    ASSERT_TRUE(dm.ConectarBase(QStringLiteral("Firebird"), {}, fdb, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
                                QStringLiteral("ISO8859_1"), QStringLiteral("3"), &dm.SQLConectionBaseOrigem(), false,
                                false, {}, nullptr, nullptr));
    ASSERT_TRUE(dm.ConectarBase(QStringLiteral("ODBC"), {}, QStringLiteral("SemTransacao"), {}, {}, QStringLiteral("False"),
                                {}, nullptr, false, false, {}, nullptr, &dm.ADOConectionOrigem()));
    ASSERT_TRUE(dm.ConectarBase(QStringLiteral("SQLite"), {}, sqlite, {}, {}, {}, {}, nullptr, false, false, {},
                                &dm.ZConnectionOrigem(), nullptr));

    const auto fb = ClonarConexao(dm.SQLConectionBaseOrigem(), 10);
    ASSERT_TRUE(fb && fb->connected());
    EXPECT_EQ(fb->driverConfiguration().connectionName, QStringLiteral("FBConnection10"));
    EXPECT_EQ(fb->driverConfiguration().params, dm.SQLConectionBaseOrigem().driverConfiguration().params);

    const auto ado = ClonarConexao(dm.ADOConectionOrigem(), 5);
    ASSERT_TRUE(ado && ado->connected());
    EXPECT_EQ(ado->tag(), 1);
    EXPECT_EQ(ado->driverConfiguration().connectionString, dm.ADOConectionOrigem().driverConfiguration().connectionString);

    EXPECT_EQ(ClonarConexao(dm.ZConnectionOrigem(), 1), nullptr);
    EXPECT_EQ(ClonarConexaoZeos(dm.SQLConectionBaseOrigem()), nullptr);
    const auto zeos = ClonarConexaoZeos(dm.ZConnectionOrigem(), 99);
    ASSERT_TRUE(zeos && zeos->connected());
    EXPECT_EQ(zeos->driverConfiguration().protocol, QStringLiteral("sqlite"));

    // An error of connecting reaches the caller.
    CopiaConexao sumido = CopiarConexao(dm.ZConnectionOrigem());
    // Pointing the copy at a missing file makes the open fail, and that DbConnectionError must
    // reach the caller.
    sumido.settings.database = home.file(QStringLiteral("nao-existe.sqlite"));
    EXPECT_THROW(ClonarConexaoZeos(sumido), DbConnectionError);
}
