/*
 * Tests the source SQL of a conversion table, the workstation label, and the log that records each
 * stored source. SQLDaOrigem is fed what GetOrigemTabela reads from the stored source and must
 * either wrap a bare name or keep a query as it was stored. GravarLogSQLOrigem must copy the
 * table's current source, the workstation label and the server time into a log row, using the
 * caller's connection and transaction. The fixture helpers read the log rows in insertion order
 * and change a source directly in the table.
 */
#include "common/text/general_routines.h"
#include "common/kb/kb_error.h"
#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_source_sql.h"
#include "common/repository/project_repository_workstation.h"
#include "tests/support/kb_project.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

TEST(SQLOrigemTabela, BareNamesBecomeQueriesAndQueriesStayAsStored)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("P"));
    const QString longa = QStringLiteral("SELECT ") + QString(70000, QLatin1Char('X')) + QStringLiteral(" FROM T");
    struct Caso {
        QVariant origem;
        QString esperado;
    };
    // A trimmed bare name gets the prefix "SELECT * FROM ". Text starting with "select" in any
    // case is only trimmed, with its inner line breaks kept, and SELECTED_ITEMS is also kept as
    // stored. A NULL or blank source gives the bare prefix, and a 70,000-character query comes
    // back unchanged.
    const Caso casos[] = {
        {QStringLiteral("CLIENTES"), QStringLiteral("SELECT * FROM CLIENTES")},
        {QStringLiteral("  CLIENTES \r\n"), QStringLiteral("SELECT * FROM CLIENTES")},
        {QStringLiteral("select id, nome from clientes"), QStringLiteral("select id, nome from clientes")},
        {QStringLiteral("\n  SELECT A\n  FROM T\n"), QStringLiteral("SELECT A\n  FROM T")},
        {QStringLiteral("SELECTED_ITEMS"), QStringLiteral("SELECTED_ITEMS")},
        {QStringLiteral("SELECT 'ação' AS \"Descrição\" FROM T"), QStringLiteral("SELECT 'ação' AS \"Descrição\" FROM T")},
        {QVariant(), QStringLiteral("SELECT * FROM ")},
        {QStringLiteral("   "), QStringLiteral("SELECT * FROM ")},
        {longa, longa},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origem.toString().left(60).toStdString());
        // Each case gets its own table in the same project, so the stored sources do not interfere
        // with one another.
        const int tabela = kb.incluirTabela(projeto, {QStringLiteral("T"), c.origem});
        EXPECT_EQ(SQLDaOrigem(GetOrigemTabela(tabela, kb.conexao())), c.esperado);
    }
    // A table id that does not exist gives the same result as a NULL source.
    EXPECT_EQ(SQLDaOrigem(GetOrigemTabela(424242, kb.conexao())), QStringLiteral("SELECT * FROM "));
}

TEST(SQLOrigemTabela, FailingQueryRaises)
{
    BaseConhecimentoDeTeste kb;
    // With the connection closed, reading the source throws.
    kb.conexao().close();
    EXPECT_THROW(GetOrigemTabela(1, kb.conexao()), ErroBaseConhecimento);
}

TEST(RotuloEstacao, ComputerNameWithAddressWhenKnown)
{
    // The label is "name - address", or just the name when the address is empty; with no arguments
    // it uses GetNomeComputador and GetIPLocal.
    EXPECT_EQ(RotuloEstacaoTrabalho(QStringLiteral("ESTACAO01"), QStringLiteral("10.0.0.7")),
              QStringLiteral("ESTACAO01 - 10.0.0.7"));
    EXPECT_EQ(RotuloEstacaoTrabalho(QStringLiteral("ESTACAO01"), QString()), QStringLiteral("ESTACAO01"));
    const QString ip = GetIPLocal();
    EXPECT_EQ(RotuloEstacaoTrabalho(), ip.isEmpty() ? GetNomeComputador() : GetNomeComputador() + " - " + ip);
}

class LogSQLOrigem : public ::testing::Test {
protected:
    void SetUp() override { projeto_ = kb_.criarProjeto(QStringLiteral("P")); }

    QList<QVariantList> logs(int tabela)
    {
        // Rows are ordered by log id, so they come back in the order they were written.
        return kb_.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TAB_ORIG_SQL, VESK_ESTACAO_ALTERACAO, "
                                         "VESK_CONVERSAO_DATA_HORA_LOG FROM VESK_CONVERSAO_TABELA_LOG_SQL "
                                         "WHERE VESK_CONVERSAO_TABELAS_ID = ? ORDER BY VESK_CONVERSAO_TAB_LOG_SQL_ID"),
                          {tabela});
    }
    void trocarOrigem(int tabela, const QString& origem)
    {
        kb_.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELA_ORIGEM = ? "
                                    "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                     {origem, tabela});
    }

    BaseConhecimentoDeTeste kb_;
    int projeto_ = 0;
};

TEST_F(LogSQLOrigem, EachCallKeepsTheStoredVersionWithWorkstationAndServerTime)
{
    const int tabela = kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES"), QStringLiteral("SELECT 1 FROM V1")});
    const QDateTime antes = GetDataHoraServidor(kb_.conexao());
    // Each call stores the source as it is at that moment, so changing it between the calls yields
    // two different rows.
    GravarLogSQLOrigem(tabela, kb_.conexao());
    trocarOrigem(tabela, QStringLiteral("SELECT 2 FROM V2"));
    GravarLogSQLOrigem(tabela, kb_.conexao());
    const QDateTime depois = GetDataHoraServidor(kb_.conexao());

    const QList<QVariantList> l = logs(tabela);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0][0].toString(), QStringLiteral("SELECT 1 FROM V1"));
    EXPECT_EQ(l[1][0].toString(), QStringLiteral("SELECT 2 FROM V2"));
    for (const QVariantList& linha : l) {
        EXPECT_EQ(linha[1].toString(), RotuloEstacaoTrabalho());
        // The log time comes from the server and must fall between the two server readings.
        EXPECT_GE(linha[2].toDateTime(), antes);
        EXPECT_LE(linha[2].toDateTime(), depois);
    }
}

TEST_F(LogSQLOrigem, LabelsAndLongTextsAreStoredUnchanged)
{
    QString longa = QStringLiteral("SELECT 'ç' AS A");
    // The text grows past 100,000 characters and includes doubled quotes, accents and line breaks,
    // to check that it is stored verbatim.
    while (longa.size() < 100000)
        longa += QStringLiteral(",\n  'O''Brien ção' AS C%1").arg(longa.size());
    longa += QStringLiteral("\nFROM T");
    const int tabela = kb_.incluirTabela(projeto_, {QStringLiteral("T"), longa});
    // The label passed explicitly replaces the default workstation label and is stored with its
    // quote unchanged.
    GravarLogSQLOrigem(tabela, kb_.conexao(), QStringLiteral("PC d'Ana - 10.0.0.1"));
    const QList<QVariantList> l = logs(tabela);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0][0].toString(), longa);
    EXPECT_EQ(l[0][1].toString(), QStringLiteral("PC d'Ana - 10.0.0.1"));
}

TEST_F(LogSQLOrigem, TableWithoutSourceLeavesNoRow)
{
    const int tabela = kb_.incluirTabela(projeto_, {QStringLiteral("T"), QVariant()});
    // Neither a NULL source nor a table id that does not exist writes a log row.
    GravarLogSQLOrigem(tabela, kb_.conexao());
    GravarLogSQLOrigem(999999, kb_.conexao());
    EXPECT_EQ(kb_.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_TABELA_LOG_SQL")).toInt(), 0);
}

TEST_F(LogSQLOrigem, WritesInsideTheCallersOpenTransaction)
{
    // The data module logs while it saves the table row: a save that is rolled back
    // leaves no log either.
    const int tabela = kb_.incluirTabela(projeto_, {QStringLiteral("T"), QStringLiteral("T")});
    // The log goes through the caller's connection, so the rollback removes it and the commit
    // keeps exactly one row.
    QSqlDatabase db = kb_.conexao().database();
    ASSERT_TRUE(db.transaction());
    GravarLogSQLOrigem(tabela, kb_.conexao());
    ASSERT_TRUE(db.rollback());
    EXPECT_TRUE(logs(tabela).isEmpty());

    ASSERT_TRUE(db.transaction());
    GravarLogSQLOrigem(tabela, kb_.conexao());
    ASSERT_TRUE(db.commit());
    EXPECT_EQ(logs(tabela).size(), 1);
}

}  // namespace
