/*
 * Checks GravarLogServico. Each message becomes one line, stamped with the given date and time and
 * ended by CR LF. The line goes into a file under PastaLogs named after that day. A message
 * holding a line break stays a single entry. If the log folder cannot be made, ErroLogServico is
 * raised. The file must be readable only by its owner, and an older file is tightened at its next
 * write. Each test first sets up a TempHome.
 */
#include "common/config/program_paths.h"
#include "common/files/service_log.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Reads the whole file as UTF-8. A missing or unreadable file gives an empty string, which then
// fails the comparison.
QString ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

TEST(ServiceLog, AppendsOneLinePerMessageIntoThatDaysFile)
{
    TempHome home;
    // These times are two seconds before and one second after midnight, so the third message must
    // land in the next day's file.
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
    // An empty file created at the folder's path keeps the folder from being made.
    QFile bloqueio(PastaLogs());   // a file where the folder should be
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_THROW(GravarLogServico(QStringLiteral("x")), ErroLogServico);
}

TEST(ServiceLog, OnlyItsOwnerMayReadTheLog)
{
    TempHome home;
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QDate dia(2017, 2, 25);
    GravarLogServico(QStringLiteral("novo"), QDateTime(dia, QTime(10, 0)));
    const QString arquivo = PastaLogs() + QLatin1Char('/') + NomeArquivoLogServico(dia);
    // Every group and other permission bit must be clear.
    EXPECT_EQ(QFile::permissions(arquivo) & outros, QFileDevice::Permissions()) << "a new log";

    // A log an earlier version left readable by everyone is closed at its next line.
    ASSERT_TRUE(QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ReadOther));
    GravarLogServico(QStringLiteral("seguinte"), QDateTime(dia, QTime(10, 1)));
    EXPECT_EQ(QFile::permissions(arquivo) & outros, QFileDevice::Permissions()) << "an old log";
    EXPECT_EQ(ler(arquivo), QStringLiteral("25/02/2017 10:00:00 - novo\r\n25/02/2017 10:01:00 - seguinte\r\n"));
}
