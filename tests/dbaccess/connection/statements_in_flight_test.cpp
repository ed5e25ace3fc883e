// Statements sent without waiting for each answer, on real servers: PostgreSQL's pipeline
// (outcomes in order, the statements after a failure skipped up to the sync, the failure's
// text as QPSQL gives it, a connection that is gone) and MariaDB's groups of statements (how
// many ran, the failed one's text as QMYSQL gives it, the ones after it never run).
#include "dbaccess/connection/mariadb_statement_group.h"
#include "dbaccess/connection/postgres_pipeline.h"
#include "tests/support/real_databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The text QtSql gives when the statement fails on its own, in a transaction of its own.
QString textoDoDriver(DbConnection& conexao, const QString& comando)
{
    QSqlDatabase db = conexao.database();
    db.transaction();
    QSqlQuery q(db);
    const QString texto = q.exec(comando) ? QString() : q.lastError().databaseText().trimmed();
    q.clear();
    db.rollback();
    return texto;
}

using Outcome = PostgresPipeline::Outcome;

}  // namespace

TEST(PostgresPipeline, OutcomesComeInOrderAndAFailureSkipsTheRestUpToTheSync)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    pg.executar({QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER CHECK (v >= 0))")});
    const QString falha = QStringLiteral("INSERT INTO t VALUES (2, -2);");
    const QString textoEsperado = textoDoDriver(pg.conexao(), falha);
    ASSERT_FALSE(textoEsperado.isEmpty());

    QSqlDatabase db = pg.conexao().database();
    PostgresPipeline pipeline(PostgresHandle(db));
    EXPECT_FALSE(pipeline.readyInTransaction()) << "outside a transaction";
    ASSERT_TRUE(db.transaction());
    ASSERT_TRUE(pipeline.readyInTransaction());

    for (const char* comando : {"INSERT INTO t VALUES (1, 1);", "INSERT INTO t VALUES (2, -2);", "INSERT INTO t VALUES (3, 3);"})
        ASSERT_TRUE(pipeline.send(QByteArray(comando)).isEmpty());
    pipeline.sync();
    // Sent after the sync: the server runs these again, though the transaction failed.
    ASSERT_TRUE(pipeline.send(QByteArrayLiteral("INSERT INTO t VALUES (4, 4)")).isEmpty());
    pipeline.sync();

    EXPECT_EQ(pipeline.next().outcome, Outcome::Succeeded);
    const PostgresPipeline::Result falhou = pipeline.next();
    EXPECT_EQ(falhou.outcome, Outcome::Failed);
    EXPECT_EQ(falhou.error, textoEsperado);
    EXPECT_EQ(pipeline.next().outcome, Outcome::Skipped);
    const PostgresPipeline::Result depois = pipeline.next();
    EXPECT_EQ(depois.outcome, Outcome::Failed) << "the transaction is aborted";
    EXPECT_TRUE(depois.error.contains(QStringLiteral("25P02"))) << depois.error.toStdString();
    pipeline.finish();
    EXPECT_TRUE(pipeline.idle());

    // Out of pipeline mode: QtSql runs on the connection again.
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(pg.valor(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
}

TEST(PostgresPipeline, FinishReadsWhatIsStillDueAndLeavesTheConnectionToQtSql)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    pg.executar({QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)")});
    QSqlDatabase db = pg.conexao().database();
    ASSERT_TRUE(db.transaction());
    {
        PostgresPipeline pipeline(PostgresHandle(db));
        for (int i = 1; i <= 100; ++i)
            ASSERT_TRUE(pipeline.send(QStringLiteral("INSERT INTO t VALUES (%1)").arg(i).toUtf8()).isEmpty());
        EXPECT_FALSE(pipeline.idle());
        // Nothing read: the object's end syncs, reads and leaves pipeline mode.
    }
    ASSERT_TRUE(db.commit());
    EXPECT_EQ(pg.valor(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 100);
}

TEST(PostgresPipeline, AConnectionThatIsGoneFailsTheStatementsDue)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    pg.executar({QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)")});
    QSqlDatabase db = pg.conexao().database();
    const qlonglong backend = pg.valor(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    ASSERT_TRUE(db.transaction());
    PostgresPipeline pipeline(PostgresHandle(db));
    ASSERT_TRUE(pipeline.send(QByteArrayLiteral("INSERT INTO t VALUES (1)")).isEmpty());
    execOnPostgres(*postgresServer(), pg.conexao().settings().database,
                   {QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(backend)});
    pipeline.send(QByteArrayLiteral("INSERT INTO t VALUES (2)"));
    pipeline.sync();
    const PostgresPipeline::Result r = pipeline.next();
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    pipeline.finish();
    EXPECT_TRUE(pipeline.lost());
    EXPECT_FALSE(db.isOpen()) << "QPSQL sees the loss too";
}

TEST(MariaDbStatementGroup, TellsHowManyRanAndTheFailedOnesTextAndRunsNoneAfterIt)
{
    BaseDeTeste my(BaseReal::MariaDB);
    EXIGIR_BASE(my);
    my.executar({QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)")});
    const QString falha = QStringLiteral("INSERT INTO T VALUES (1)");
    my.executar({falha});
    const QString textoEsperado = textoDoDriver(my.conexao(), falha);
    ASSERT_FALSE(textoEsperado.isEmpty());
    my.executar({QStringLiteral("DELETE FROM T")});

    MariaDbStatementGroup grupo(MariaDbHandle(my.conexao().database()));
    struct Caso {
        const char* nome;
        const char* texto;
        int comandos;
        int executados;
        bool falha;
        int linhas;   // in the table afterwards
    };
    const Caso casos[] = {
        {"every statement runs", "INSERT INTO T VALUES (1);INSERT INTO T VALUES (2);INSERT INTO T VALUES (3);", 3, 3, false, 3},
        {"a failure in the middle", "INSERT INTO T VALUES (4);INSERT INTO T VALUES (1);INSERT INTO T VALUES (5);", 3, 1, true, 4},
        {"a failure first", "INSERT INTO T VALUES (1);INSERT INTO T VALUES (6);", 2, 0, true, 4},
        {"rows read and dropped", "SELECT ID FROM T;INSERT INTO T VALUES (7);", 2, 2, false, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(grupo.send(QByteArray(c.texto)).isEmpty());
        EXPECT_TRUE(grupo.inFlight());
        const MariaDbStatementGroup::Outcome r = grupo.read(c.comandos);
        EXPECT_FALSE(grupo.inFlight());
        EXPECT_EQ(r.succeeded, c.executados);
        EXPECT_FALSE(r.unknownRest);
        EXPECT_EQ(r.error, c.falha ? textoEsperado : QString());
        EXPECT_EQ(my.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), c.linhas);
    }
}
