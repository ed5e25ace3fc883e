#include "common/config_file.h"
#include "common/program_paths.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
void gravarBase(const QString& caminho)
{
    ConfigFile(CaminhoArquivoConfiguracao())
        .SetIni(secoes_cfg::kBaseOstravelt, QStringLiteral("Firebird"), QString(), caminho, QStringLiteral("SYSDBA"),
                QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"), QStringLiteral("3"), QString(), QString());
}
}  // namespace

TEST(ServiceStartup, OpensTheKnowledgeBaseWhileTheDesktopHoldsIt)
{
    TempHome home;
    const QString fdb = createFirebirdFile(home.path(), QStringLiteral("Ostravelt.fdb"));
    execOnFirebird(fdb, {QStringLiteral("CREATE TABLE MARCA (ID INTEGER)")});
    gravarBase(fdb);

    {
        // This process keeps the file open, as the desktop program would.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("desktop"));
        db.setDatabaseName(fdb);
        db.setUserName(QStringLiteral("SYSDBA"));
        ASSERT_TRUE(db.open());
        ServiceProcess servico;
        ASSERT_TRUE(servico.start());
        ASSERT_TRUE(waitUntil([] { return todaysServiceLog().contains(QStringLiteral("Conectado Com Sucesso")); }, 30s))
            << todaysServiceLog().toStdString() << servico.standardError().toStdString();
        EXPECT_TRUE(todaysServiceLog().endsWith(QStringLiteral(" - Banco de dados Ostravelt Conectado Com Sucesso...\r\n")));
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO MARCA VALUES (1)")));
        q.clear();
        EXPECT_TRUE(servico.running());
        EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("desktop"));
}

TEST(ServiceStartup, WithoutConfigurationStaysIdleAndSilent)
{
    TempHome home;
    ServiceProcess servico;
    ASSERT_TRUE(servico.start());
    EXPECT_FALSE(waitUntil([] { return !todaysServiceLog().isEmpty(); }, 1500ms));
    EXPECT_TRUE(servico.running());
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}

TEST(ServiceStartup, UnreachableKnowledgeBaseLogsDiagnosticAndStops)
{
    TempHome home;
    gravarBase(home.file(QStringLiteral("nao-existe.fdb")));
    ServiceProcess servico;
    ASSERT_TRUE(servico.start());
    ASSERT_TRUE(waitUntil([] { return todaysServiceLog().contains(QStringLiteral("Serviço Parado")); }, 30s));
    const QString log = todaysServiceLog();
    const QStringList linhas = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2) << log.toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral(" - Atenção Ocorreu o Seguinte Erro ao Conectar Base de Dados \r")));
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral(" - Serviço Parado de Agendamento Processo ETL...")));
    EXPECT_FALSE(log.contains(QStringLiteral("masterkey")));
    EXPECT_TRUE(servico.running()) << "idle until stopped";
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}
