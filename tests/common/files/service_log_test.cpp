#include "common/config/program_paths.h"
#include "common/files/service_log.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QString ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

TEST(ServiceLog, AppendsOneLinePerMessageIntoThatDaysFile)
{
    TempHome home;
    const QDateTime antes(QDate(2017, 2, 25), QTime(23, 59, 58));
    const QDateTime depois(QDate(2017, 2, 26), QTime(0, 0, 1));
    GravarLogServico(QStringLiteral("Iniciado"), antes);
    GravarLogServico(QStringLiteral("linha1\rlinha2"), antes);   // a diagnostic stays one entry
    GravarLogServico(QStringLiteral("Após meia-noite"), depois);
    EXPECT_EQ(ler(PastaLogs() + QStringLiteral("/ServiceOstravelt25-02-2017.log")),
              QStringLiteral("25/02/2017 23:59:58 - Iniciado\r\n25/02/2017 23:59:58 - linha1\rlinha2\r\n"));
    EXPECT_EQ(ler(PastaLogs() + QStringLiteral("/ServiceOstravelt26-02-2017.log")),
              QStringLiteral("26/02/2017 00:00:01 - Após meia-noite\r\n"));
}

TEST(ServiceLog, UnwritableFolderRaises)
{
    TempHome home;
    QFile bloqueio(PastaLogs());   // a file where the folder should be
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_THROW(GravarLogServico(QStringLiteral("x")), ErroLogServico);
}
