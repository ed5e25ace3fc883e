// Generators, the server's clock and the foreign-key order of the tables, on a real
// upgraded knowledge base.
#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/kb/kb_generators.h"
#include "tests/support/knowledge_base.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class KbGeneratorsTest : public ::testing::Test {
protected:
    // Each test opens its own copy of the knowledge base inside its own temporary directory.
    void SetUp() override { conexao_.open(knowledgeBaseSettings(copyOfKnowledgeBase(dir_.path()))); }

    // GEN_ID with an increment of 0 reads the generator's current value without advancing it.
    int valorAtual(const QString& gerador)
    {
        QSqlQuery q(conexao_.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(gerador)) && q.next());
        return q.value(0).toInt();
    }

    // A fatal assert inside a void helper only leaves the helper; the test goes on, marked failed.
    void exec(const QString& sql)
    {
        QSqlQuery q(conexao_.database());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

    QTemporaryDir dir_;
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};

// Every failure logged by GetProximoGenerator starts with this text.
const QString kPrefixoLog = QStringLiteral("Ocorreu o Seguinte erro ao Retornar Seq. Tabela Conv: ");

}  // namespace

TEST_F(KbGeneratorsTest, ConsecutiveCallsTakeConsecutiveValuesAndNDoesNotTake)
{
    const QString gerador = QStringLiteral("GEN_VESK_CONVERSAO_TABELAS_ID");
    const int antes = valorAtual(gerador);
    QStringList log;
    // "S" takes the next value, a name padded with spaces still works, and "N" returns 0 without
    // advancing. For example, from 5 the calls give 6, 7 and 0, and the generator stays at 7.
    EXPECT_EQ(GetProximoGenerator(0, conexao_, &log, gerador, QStringLiteral("S")), antes + 1);
    EXPECT_EQ(GetProximoGenerator(0, conexao_, &log, QStringLiteral(" ") + gerador + QStringLiteral(" ")), antes + 2);
    EXPECT_EQ(GetProximoGenerator(0, conexao_, &log, gerador, QStringLiteral("N")), 0);
    EXPECT_EQ(valorAtual(gerador), antes + 2);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(KbGeneratorsTest, EmptyNameReadsTheSequenceOfTheAutoIncrementField)
{
    QStringList log;
    // An empty name falls back to GEN_CAMPOS_ID_ plus the field id. Field 12 doesn't exist yet, so
    // the call gives 0 and logs that generator name.
    EXPECT_EQ(GetProximoGenerator(12, conexao_, &log, QString()), 0) << "field 12 is not auto-increment";
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().startsWith(kPrefixoLog));
    EXPECT_TRUE(log.first().contains(QStringLiteral("GEN_CAMPOS_ID_12"))) << log.first().toStdString();

    // Once field 12 exists with its flags set to "S", the derived sequence yields 1 and then 2. A
    // null log is accepted.
    exec(QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO, VESK_BLOQUEADO) VALUES ('P', 'N')"));
    exec(QStringLiteral("INSERT INTO VESK_CONVERSAO_TABELAS (VESK_CONVERSAO_ID, VESK_CONVERSAO_TABELA_DESTINO, "
                        "VESK_CONVERSAO_ORDEM) VALUES (1, 'T', 1)"));
    exec(QStringLiteral("INSERT INTO VESK_CONVERSAO_CAMPOS (VESK_CONVERSAO_CAMPOS_ID, VESK_CONVERSAO_TABELAS_ID, "
                        "VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CONVERTE, VESK_CONVERSAO_CAMPO_DEST_ATIN) "
                        "VALUES (12, 1, 'ID', 'S', 'S')"));
    log.clear();
    EXPECT_EQ(GetProximoGenerator(12, conexao_, &log, QString()), 1);
    EXPECT_EQ(GetProximoGenerator(12, conexao_, nullptr, QString()), 2);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(KbGeneratorsTest, FailuresGiveZeroAndALogLineOnlyWhenALogIsGiven)
{
    struct Caso {
        const char* gerador;
        const char* trecho;
    };
    // The second name carries extra SQL after the generator name. It is refused as invalid rather
    // than run, and the check after the loop shows GEN_VESK_CONVERSAO_ID never advanced.
    const Caso casos[] = {
        {"GEN_NAO_EXISTE", "GEN_NAO_EXISTE"},
        {"GEN_VESK_CONVERSAO_ID, 1) FROM RDB$DATABASE; --", "inválido"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.gerador);
        QStringList log;
        EXPECT_EQ(GetProximoGenerator(0, conexao_, &log, QString::fromLatin1(caso.gerador)), 0);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.first().startsWith(kPrefixoLog));
        EXPECT_TRUE(log.first().contains(QString::fromUtf8(caso.trecho))) << log.first().toStdString();
        // Without a log the failure still gives 0 and nothing throws.
        EXPECT_EQ(GetProximoGenerator(0, conexao_, nullptr, QString::fromLatin1(caso.gerador)), 0);
    }
    EXPECT_EQ(valorAtual(QStringLiteral("GEN_VESK_CONVERSAO_ID")), 0);
}

TEST_F(KbGeneratorsTest, ServerTimeIsTheDatabaseClock)
{
    // One second of margin on each side keeps the check from failing on clock resolution.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime servidor = GetDataHoraServidor(conexao_);
    const QDateTime depois = QDateTime::currentDateTime().addSecs(1);
    EXPECT_TRUE(servidor.isValid());
    EXPECT_LE(antes, servidor);
    EXPECT_LE(servidor, depois);
    // On a closed connection the call throws instead of returning an invalid time.
    conexao_.close();
    EXPECT_THROW(GetDataHoraServidor(conexao_), ErroBaseConhecimento);
}

TEST_F(KbGeneratorsTest, TablesComeAfterTheTablesTheyReference)
{
    // MANUAL has no foreign keys, yet it must still appear in the list. The whole order is
    // compared, so any change to the tables' references changes this expectation.
    exec(QStringLiteral("CREATE TABLE MANUAL (ID INTEGER)"));
    const QStringList esperado = {
        QStringLiteral("VESK_CONVERSAO"),
        QStringLiteral("VESK_CONVERSAO_TABELAS"),
        QStringLiteral("VESK_CONVERSAO_CAMPOS"),
        QStringLiteral("VESK_CREATE_TABLE_SQL"),
        QStringLiteral("VESK_VARIAVEIS"),
        QStringLiteral("MANUAL"),
        QStringLiteral("VESK_AGENDAMENTO"),
        QStringLiteral("VESK_CONVERSAO_GATILHOS"),
        QStringLiteral("VESK_CREATE_TABLE_CAMPOS"),
        QStringLiteral("VESK_DOCUMENTACAO"),
        QStringLiteral("VESK_EXCEPTION_IGNORE"),
        QStringLiteral("VESK_EXEC_SCRIPT"),
        QStringLiteral("VESK_FROMTO_SETTINGS"),
        QStringLiteral("VESK_FUNCOES"),
        QStringLiteral("VESK_TMP_CONFIG_CAMPOS"),
        QStringLiteral("VESK_TMP_CONFIG_TABELAS"),
        QStringLiteral("VESK_VALIDACOES"),
        QStringLiteral("VESK_VARIAVEIS_FORM"),
    };
    EXPECT_EQ(GetTabelasOrdemDependencia(conexao_), esperado);
}
