// The private Firebird root's configuration: SuperClassic, and external files only in the
// bulk work folders of the program folder; an older root gets the line, an administrator's
// line is kept.
#include "common/config/program_paths.h"
#include "common/kb/firebird_environment.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


TEST(FirebirdRoot, ExternalFilesAreAllowedOnlyInTheBulkFolder)
{
    const QByteArray linha =
        "ExternalFileAccess = Restrict " + QFile::encodeName(PastaPrograma()) + "/BULK_INSERT_FB\n";
    EXPECT_EQ(ConfiguracaoRaizFirebird(), "ServerMode = SuperClassic\n" + linha);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("firebird.conf"));
    AtualizarConfiguracaoRaizFirebird(arquivo);
    EXPECT_EQ(readFile(arquivo), ConfiguracaoRaizFirebird());

    writeFile(arquivo, "ServerMode = SuperClassic");
    AtualizarConfiguracaoRaizFirebird(arquivo);
    EXPECT_EQ(readFile(arquivo), "ServerMode = SuperClassic\n" + linha);

    writeFile(arquivo, "ServerMode = SuperClassic\n  externalfileaccess = None\n");
    AtualizarConfiguracaoRaizFirebird(arquivo);
    EXPECT_EQ(readFile(arquivo), QByteArray("ServerMode = SuperClassic\n  externalfileaccess = None\n"));

    // An administrator's folders are kept, also when one of them is a bulk folder.
    const QByteArray deles = "ServerMode = SuperClassic\nExternalFileAccess = Restrict /dados;/outra/BULK_INSERT_FB\n";
    writeFile(arquivo, deles);
    AtualizarConfiguracaoRaizFirebird(arquivo);
    EXPECT_EQ(readFile(arquivo), deles);
}

TEST(FirebirdRoot, OurLineFollowsTheProgramFolderWhenTheFolderMovedWithItsRoot)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("firebird.conf"));
    writeFile(arquivo, "ServerMode = SuperClassic\nExternalFileAccess = Restrict /antiga pasta/Ostravelt/BULK_INSERT_FB\n# fim\n");
    AtualizarConfiguracaoRaizFirebird(arquivo);
    EXPECT_EQ(readFile(arquivo), "ServerMode = SuperClassic\nExternalFileAccess = Restrict " + QFile::encodeName(PastaPrograma())
                                     + "/BULK_INSERT_FB\n# fim\n");
}
