// The knowledge base as the programs reach it: through the data module's connection, by
// clones in worker threads, and by two processes on one file at once.
#include "common/runtime/dm_ostravelt.h"
#include "common/kb/firebird_environment.h"
#include "common/kb/kb_sql_driver.h"
#include "common/config/settings_store.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

bool conectar(TDMOstravelt& dm, const QString& path)
{
    return dm.ConectarBase(QStringLiteral("Firebird"), QString(), path, QStringLiteral("SYSDBA"),
                           QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"), QStringLiteral("3"),
                           &dm.SQLConectionBaseOstravelt(), false, false, QString(), nullptr, nullptr);
}

}  // namespace

TEST(KbDataModule, KnowledgeBaseConnectionAndItsClonesUseTheKnowledgeBaseDriver)
{
    TempHome home;
    QTemporaryDir dir;
    const QString path = copyOfKnowledgeBase(dir.path());
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    ASSERT_TRUE(conectar(dm, path)) << ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dm.SQLConectionBaseOstravelt().database().driverName(), QString::fromLatin1(kDriverBaseConhecimento));
    EXPECT_TRUE(dm.registroThreads().threads().empty());

    // A worker opens its own connection from the copied settings.
    const ConnectionSettings copia = dm.SQLConectionBaseOstravelt().settings();
    QString driverDoClone, lido;
    std::thread trabalhador([&] {
        RecordingUiHooks uiTrabalhador;
        DbConnection clone(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
        clone.open(copia);
        driverDoClone = clone.database().driverName();
        lido = GetConfiguracao(QStringLiteral("SCHEMA_CREATE_TABLE_SQLSERVER"), clone, uiTrabalhador);
    });
    trabalhador.join();
    EXPECT_EQ(driverDoClone, QString::fromLatin1(kDriverBaseConhecimento));
    EXPECT_EQ(lido, QStringLiteral("dbo"));
    EXPECT_EQ(GetConfiguracao(QStringLiteral("SCHEMA_CREATE_TABLE_SQLSERVER"), QStringLiteral("outro"),
                              dm.SQLConectionBaseOstravelt(), ui),
              QStringLiteral("dbo"))
        << "the worker's row is seen by the main connection";
}

// The desktop program and the service open the same file at once: here this process and
// the engine's own command-line client, both in SuperClassic mode on one lock folder.
TEST(KbDataModule, TwoProcessesUseTheSameKnowledgeBaseFileAtOnce)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb (firebird3.0-utils) is needed";
    QTemporaryDir dir;
    const QString path = copyOfKnowledgeBase(dir.path());
    RecordingUiHooks ui;
    DbConnection conexao(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    conexao.open(knowledgeBaseSettings(path));
    ASSERT_EQ(GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), conexao, ui), QStringLiteral("N"));

    // Our attachment stays open, with a transaction of its own, while the other process
    // reads our row and writes one of its own.
    QSqlDatabase db = conexao.database();
    ASSERT_TRUE(db.transaction());
    QSqlQuery aberto(db);
    ASSERT_TRUE(aberto.exec(QStringLiteral("SELECT COUNT(*) FROM VESK_CONFIGURACAO")));

    QProcess outro;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), qEnvironmentVariable("FIREBIRD"));
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), qEnvironmentVariable("FIREBIRD_LOCK"));
    outro.setProcessEnvironment(ambiente);
    outro.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                       QStringLiteral("-password"), QStringLiteral("masterkey"), QStringLiteral("-ch"),
                       QStringLiteral("ISO8859_1"), path});
    ASSERT_TRUE(outro.waitForStarted());
    outro.write("SELECT 'LIDO=' || VESK_CONFIGURACAO_VALOR FROM VESK_CONFIGURACAO "
                "WHERE VESK_CONFIGURACAO_NOME = 'ATIVAR_SERVICE';\n"
                "INSERT INTO VESK_CONFIGURACAO (VESK_CONFIGURACAO_NOME, VESK_CONFIGURACAO_VALOR) "
                "VALUES ('PREFIXO_TABELAS_DEST', 'srv_');\n"
                "COMMIT;\n");
    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(outro.readAllStandardOutput() + outro.readAllStandardError());
    EXPECT_EQ(outro.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("LIDO=N"))) << saida.toStdString();

    // Read committed: the other process's row is visible inside our open transaction.
    EXPECT_EQ(GetConfiguracao(QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("local_"), conexao, ui),
              QStringLiteral("srv_"));
    aberto.finish();
    EXPECT_TRUE(db.commit());
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
}
