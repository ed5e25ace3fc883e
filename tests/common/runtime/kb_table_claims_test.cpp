// Claims of running tables in the knowledge base: one program's claim keeps another's
// off the table (another attachment here, another process through the engine's own
// client), the end of the run or the death of its process frees it, and a knowledge
// base that cannot hold claims leaves runs to their own program's guard.
#include "common/connection/db_connection.h"
#include "common/runtime/kb_table_claims.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class KbTableClaims : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = copyOfKnowledgeBase(dir_.path());
        conexao_.open(knowledgeBaseSettings(path_));
    }

    // Claims and releases at once: whether the tables were free.
    bool livres(const QStringList& tabelas)
    {
        ReservaTabelasBase r;
        const bool ok = r.reservar(conexao_, tabelas).isEmpty();
        r.liberar();
        return ok;
    }

    QTemporaryDir dir_;
    QString path_;
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};

}  // namespace

TEST_F(KbTableClaims, AClaimedTableIsRefusedToOthersUntilItsRunReleasesIt)
{
    ReservaTabelasBase primeiro;
    ASSERT_TRUE(primeiro.reservar(conexao_, {QStringLiteral("CLIENTES"), QStringLiteral("PEDIDOS")}).isEmpty());
    EXPECT_TRUE(primeiro.reservadas());

    ReservaTabelasBase segundo;
    EXPECT_EQ(segundo.reservar(conexao_, {QStringLiteral("ITENS"), QStringLiteral("PEDIDOS"), QStringLiteral("CLIENTES")}),
              (QStringList{QStringLiteral("PEDIDOS"), QStringLiteral("CLIENTES")}));
    EXPECT_FALSE(segundo.reservadas()) << "a refused run claims nothing, not even its free tables";
    EXPECT_TRUE(livres({QStringLiteral("ITENS")}));
    // The claims are never visible: the table looks empty to every reader.
    QSqlQuery q(conexao_.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM VESK_TABELA_EXECUCAO")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    q.finish();

    primeiro.liberar();
    EXPECT_TRUE(segundo.reservar(conexao_, {QStringLiteral("PEDIDOS"), QStringLiteral("CLIENTES")}).isEmpty());
}

// The other program is the engine's command-line client, which claims a table the way a
// run does and is then killed: the engine rolls its transaction back and the table is free.
TEST_F(KbTableClaims, AClaimOfAnotherProcessHoldsUntilThatProcessDies)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb (firebird3.0-utils) is needed";
    QProcess outro;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), qEnvironmentVariable("FIREBIRD"));
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), qEnvironmentVariable("FIREBIRD_LOCK"));
    outro.setProcessEnvironment(ambiente);
    outro.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                       QStringLiteral("masterkey"), path_});
    ASSERT_TRUE(outro.waitForStarted());
    outro.write("INSERT INTO VESK_TABELA_EXECUCAO (VESK_TABELA_EXECUCAO_NOME) VALUES ('CLIENTES');\n");
    // The write channel stays open: the client waits for more, its claim uncommitted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !livres({QStringLiteral("CLIENTES")}); }, 30000))
        << "the other process's claim was never seen";
    EXPECT_TRUE(livres({QStringLiteral("PEDIDOS")}));

    outro.kill();
    ASSERT_TRUE(outro.waitForFinished());
    EXPECT_TRUE(QTest::qWaitFor([&] { return livres({QStringLiteral("CLIENTES")}); }, 30000))
        << "a dead process's claim must not outlive it";
}

TEST_F(KbTableClaims, AKnowledgeBaseWithoutTheClaimsTableLeavesRunsToTheirOwnGuard)
{
    QSqlQuery q(conexao_.database());
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE VESK_TABELA_EXECUCAO")));
    q.finish();
    ReservaTabelasBase r;
    EXPECT_TRUE(r.reservar(conexao_, {QStringLiteral("CLIENTES")}).isEmpty());
    EXPECT_FALSE(r.reservadas());
}

TEST_F(KbTableClaims, ACommittedRowIsNoClaim)
{
    QSqlQuery q(conexao_.database());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO VESK_TABELA_EXECUCAO (VESK_TABELA_EXECUCAO_NOME) VALUES ('CLIENTES')")));
    q.finish();
    EXPECT_TRUE(livres({QStringLiteral("CLIENTES")}));
}
