// Names that become files in a folder: only plain file names, and the path made of one
// stays in the folder once the folder's links are resolved.
#include "common/files/file_in_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileInFolder, OnlyPlainFileNamesAreTaken)
{
    const struct {
        const char* nome;
        bool simples;
    } casos[] = {
        {"CLIENTES", true},   {"dbo.CLIENTES", true}, {"Vendas 2024", true}, {" PEDIDOS ", true},
        {"../x", false},      {"..", false},          {"a/b", false},        {"a\\b", false},
        {"/etc/passwd", false}, {"x..y", false},      {"", false},           {"   ", false},
        {"linha\nquebra", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(isPlainFileName(QString::fromUtf8(c.nome)), c.simples);
    }
}

TEST(FileInFolder, ThePathStaysInTheResolvedFolder)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath(QStringLiteral("dados"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString real = QDir(pasta).canonicalPath();
    EXPECT_EQ(fileInsideFolder(pasta, QStringLiteral("CLIENTES")), real + QStringLiteral("/CLIENTES"));
    EXPECT_EQ(fileInsideFolder(pasta + QLatin1Char('/'), QStringLiteral(" PEDIDOS ")), real + QStringLiteral("/PEDIDOS"));
    // A folder reached through a link: the file lands where the link points.
    const QString atalho = raiz.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(QFile::link(pasta, atalho));
    EXPECT_EQ(fileInsideFolder(atalho, QStringLiteral("CLIENTES")), real + QStringLiteral("/CLIENTES"));
    EXPECT_TRUE(fileInsideFolder(pasta, QStringLiteral("../CLIENTES")).isEmpty());
    EXPECT_TRUE(fileInsideFolder(raiz.filePath(QStringLiteral("nao_existe")), QStringLiteral("CLIENTES")).isEmpty());
}
