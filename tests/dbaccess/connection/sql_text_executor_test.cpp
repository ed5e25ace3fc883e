// The statement executor on a real PostgreSQL server, through libpq's own connection under
// QPSQL: a text of several statements runs as the server's simple protocol runs it (one
// unit), a failure reads as QPSQL words it, COPY from the client is refused without leaving
// the connection stuck, the transaction state is read from the connection, and a lost
// connection reports what the server last said.
#include "dbaccess/connection/connection_loss.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "tests/support/real_databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QString erroDe(DbConnection& conexao, const QString& sql)
{
    try {
        ExecutarTextoSQL(conexao, sql);
    } catch (const ErroExecucaoSQL& e) {
        return TextoErro(e);
    }
    return {};
}

}  // namespace

TEST(SqlTextExecutorPostgres, SeveralStatementsRunAsOneUnitAndAFailureReadsAsQpsqlWordsIt)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    pg.executar({QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)"), QStringLiteral("INSERT INTO t VALUES (1)")});
    QSqlQuery q(pg.conexao().database());
    ASSERT_FALSE(q.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    const QString textoDoDriver = q.lastError().databaseText().trimmed();
    q.clear();

    // Outside a transaction the server runs the whole text in one: the failure of the
    // third statement undoes the first two.
    EXPECT_EQ(erroDe(pg.conexao(), QStringLiteral("INSERT INTO t VALUES (2); INSERT INTO t VALUES (3); "
                                                  "INSERT INTO t VALUES (1)")),
              textoDoDriver);
    EXPECT_EQ(pg.valor(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);

    ExecutarTextoSQL(pg.conexao(), QStringLiteral("INSERT INTO t VALUES (2); INSERT INTO t VALUES (3)"));
    EXPECT_EQ(pg.valor(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 3);
}

TEST(SqlTextExecutorPostgres, CopyFromTheClientIsRefusedAndTheConnectionStaysUsable)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    pg.executar({QStringLiteral("CREATE TABLE t (id INTEGER)")});
    EXPECT_EQ(erroDe(pg.conexao(), QStringLiteral("COPY t FROM STDIN")),
              QStringLiteral("COPY ... FROM STDIN não pode ser executado em um script."));
    ExecutarTextoSQL(pg.conexao(), QStringLiteral("INSERT INTO t VALUES (7)"));
    EXPECT_EQ(pg.valor(QStringLiteral("SELECT SUM(id) FROM t")).toInt(), 7);
}

TEST(SqlTextExecutorPostgres, TellsWhetherTheConnectionIsInsideATransaction)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    QSqlDatabase db = pg.conexao().database();
    EXPECT_EQ(ConexaoEmTransacao(pg.conexao()), std::optional<bool>(false));
    ASSERT_TRUE(db.transaction());
    EXPECT_EQ(ConexaoEmTransacao(pg.conexao()), std::optional<bool>(true));
    EXPECT_FALSE(erroDe(pg.conexao(), QStringLiteral("SELECT * FROM nao_existe")).isEmpty());
    EXPECT_EQ(ConexaoEmTransacao(pg.conexao()), std::optional<bool>(true)) << "a failed transaction is still open";
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(ConexaoEmTransacao(pg.conexao()), std::optional<bool>(false));
}

TEST(SqlTextExecutorPostgres, ALostConnectionReportsWhatTheServerLastSaid)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    const qlonglong backend = pg.valor(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    execOnPostgres(*postgresServer(), pg.conexao().settings().database,
                   {QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(backend)});
    EXPECT_FALSE(erroDe(pg.conexao(), QStringLiteral("SELECT 1")).isEmpty());
    ASSERT_FALSE(pg.conexao().database().isOpen());
    const std::optional<QString> perdida = ConexaoPerdida(pg.conexao(), QString());
    ASSERT_TRUE(perdida.has_value());
    EXPECT_NE(*perdida, QStringLiteral("A conexão não está aberta."));
    EXPECT_TRUE(perdida->contains(QStringLiteral("terminat"), Qt::CaseInsensitive)
                || perdida->contains(QStringLiteral("closed"), Qt::CaseInsensitive))
        << perdida->toStdString();
}
