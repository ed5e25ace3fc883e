#include "service/service_installer.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

TEST(ServiceInstaller, InstallWritesTheUnitAndUninstallRemovesIt)
{
    TempHome home;
    qputenv("OSTRAVELT_SYSTEMD_DIR", QFile::encodeName(home.path()));
    const QString unidade = home.file(QStringLiteral("ServiceOstravelt.service"));

    QProcess instalar;
    instalar.start(programPath(QStringLiteral("OstraveltService")), {QStringLiteral("--install")});
    ASSERT_TRUE(instalar.waitForFinished(20000));
    EXPECT_EQ(instalar.exitCode(), 0) << instalar.readAllStandardError().toStdString();
    QFile arquivo(unidade);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Description=Ostravelt Service Windows\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Type=simple\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ExecStart=") + programPath(QStringLiteral("OstraveltService")) + QLatin1Char('\n')));

    QProcess remover;
    remover.start(programPath(QStringLiteral("OstraveltService")), {QStringLiteral("--uninstall")});
    ASSERT_TRUE(remover.waitForFinished(20000));
    EXPECT_EQ(remover.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(unidade));
    qunsetenv("OSTRAVELT_SYSTEMD_DIR");
}

TEST(ServiceInstaller, PathsWithBlanksAreQuoted)
{
    const QString texto = TextoUnidadeSystemd(QStringLiteral("/opt/Meu Ostravelt/OstraveltService"), QStringLiteral("/opt/Meu Ostravelt"));
    EXPECT_TRUE(texto.contains(QStringLiteral("ExecStart=\"/opt/Meu Ostravelt/OstraveltService\"\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Environment=\"OSTRAVELT_HOME=/opt/Meu Ostravelt\"\n")));
}
