// COPY FROM STDIN through a PostgreSQL connection's libpq handle: the rows of a local
// file arrive inside the caller's transaction, and a copy the server refuses raises its
// message and leaves the connection free for the rollback and what follows.
#include "dbaccess/connection/postgres_copy_in.h"
#include "dbaccess/connection/sql_error.h"
#include "tests/support/real_databases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PostgresCopyIn, TheFileArrivesInTheCallersTransactionAndARefusalLeavesTheConnectionUsable)
{
    BaseDeTeste pg(BaseReal::PostgreSQL);
    EXIGIR_BASE(pg);
    pg.executar({QStringLiteral("CREATE TABLE itens (id INTEGER PRIMARY KEY, nome VARCHAR(20))")});
    QTemporaryDir pasta;
    const QString bom = pasta.filePath(QStringLiteral("bom.csv"));
    const QString ruim = pasta.filePath(QStringLiteral("ruim.csv"));
    // Three rows with CRLF endings: row 2's quoted value holds the delimiter, and row 3's empty
    // value becomes NULL under the NULL '' option.
    writeFile(bom, "1;um\r\n2;\"dois; e mais\"\r\n3;\r\n");
    // Row 4 is valid, but the next row puts x in the integer id column, so the server refuses the
    // whole copy.
    writeFile(ruim, "4;quatro\r\nx;cinco\r\n");
    const QString copia =
        QStringLiteral("COPY itens (id, nome) FROM STDIN WITH (FORMAT CSV, DELIMITER ';', QUOTE '\"', NULL '')");

    QSqlDatabase db = pg.conexao().database();
    ASSERT_TRUE(db.transaction());
    // The transaction begun through QSqlDatabase is seen by the same connection the copy then
    // uses.
    EXPECT_TRUE(PostgreSQLEmTransacao(pg.conexao()));
    // The result is the number of rows copied, here 3.
    EXPECT_EQ(EnviarArquivoCopyPostgreSQL(pg.conexao(), copia, bom), 3);
    ASSERT_TRUE(db.commit());
    EXPECT_FALSE(PostgreSQLEmTransacao(pg.conexao()));
    EXPECT_EQ(pg.valor(QStringLiteral("SELECT nome FROM itens WHERE id = 2")).toString(), QStringLiteral("dois; e mais"));
    EXPECT_TRUE(pg.valor(QStringLiteral("SELECT nome FROM itens WHERE id = 3")).isNull());

    ASSERT_TRUE(db.transaction());
    try {
        EnviarArquivoCopyPostgreSQL(pg.conexao(), copia, ruim);
        ADD_FAILURE() << "a row the table refuses was copied";
    } catch (const ErroExecucaoSQL& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("invalid input syntax for type integer"))) << e.texto().toStdString();
    }
    // The rollback succeeds only if the refused copy left the connection usable, and the count
    // that follows shows that the valid row 4 is gone too.
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(pg.valor(QStringLiteral("SELECT COUNT(*) FROM itens")).toInt(), 3) << "nothing of the refused file stays";
    // A missing file and a statement that is not a COPY both raise, and neither adds rows.
    EXPECT_THROW(EnviarArquivoCopyPostgreSQL(pg.conexao(), copia, pasta.filePath(QStringLiteral("nao_existe.csv"))),
                 ErroExecucaoSQL);
    EXPECT_THROW(EnviarArquivoCopyPostgreSQL(pg.conexao(), QStringLiteral("SELECT 1"), bom), ErroExecucaoSQL);
    EXPECT_EQ(pg.valor(QStringLiteral("SELECT COUNT(*) FROM itens")).toInt(), 3);
}
