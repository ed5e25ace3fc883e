// GravarSchemaIni: the section of one file of a CSV folder, written in place.
#include "dbaccess/staged/schema_ini_section.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


TEST(SchemaIni, NewFileHoldsTheFiveKeysInOrder)
{
    QTemporaryDir pasta;
    // The folder is given plain, with a trailing slash and padded with blanks, and all three must
    // reach the same Schema.ini. That file is removed first so each pass writes a new one.
    for (const QString& dada : {pasta.path(), pasta.path() + QLatin1Char('/'), QStringLiteral("  ") + pasta.path() + QStringLiteral("  ")}) {
        SCOPED_TRACE(dada.toStdString());
        QFile::remove(pasta.filePath(QStringLiteral("Schema.ini")));
        // File name and delimiter are trimmed and a blank MaxScanRows is written as 0, as the
        // expected text shows, with every line ending in CRLF.
        GravarSchemaIni(QStringLiteral(" clientes.csv "), dada, QStringLiteral("True"), QStringLiteral(" ; "), QStringLiteral("."),
                        QStringLiteral("  "), QStringLiteral("ANSI"));
        EXPECT_EQ(QString::fromUtf8(readFile(pasta.filePath(QStringLiteral("Schema.ini")))),
                  QStringLiteral("[clientes.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\nDecimalSymbol=.\r\n"
                                 "MaxScanRows=0\r\nCharacterSet=ANSI\r\n"));
        // No temporary or second file may remain beside Schema.ini.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("Schema.ini")});
        // Other programs of the machine read the folder's layout too.
        EXPECT_TRUE(QFile::permissions(pasta.filePath(QStringLiteral("Schema.ini"))) & QFileDevice::ReadOther);
    }
}

TEST(SchemaIni, SecondWriteReplacesTheKeysAndKeepsEverythingElse)
{
    QTemporaryDir pasta;
    // An existing file of another letter case is the one written.
    const QString arquivo = pasta.filePath(QStringLiteral("SCHEMA.INI"));
    writeFile(arquivo, "[outro.csv]\nFormat=TabDelimited\n\n[clientes]\nColNameHeader=True\nCol1=Codigo Long\n"
                    "CharacterSet=ANSI\nFormat=Delimited(,)\n");
    // The section [clientes] is matched whatever the case of the name. Existing keys are
    // overwritten in place, Col1 is kept, and missing keys are appended after them. The second
    // call passes an empty MaxScanRows, which writes 0 over the 25 of the first, and
    // kCharacterSetUtf8 appears as 65001.
    GravarSchemaIni(QStringLiteral("CLIENTES"), pasta.path(), QStringLiteral("False"), QStringLiteral("|"), QStringLiteral("."),
                    QStringLiteral("25"), kCharacterSetUtf8);
    GravarSchemaIni(QStringLiteral("clientes"), pasta.path(), QStringLiteral("False"), QStringLiteral(";"), QStringLiteral("."),
                    QString(), kCharacterSetUtf8);
    EXPECT_EQ(QString::fromUtf8(readFile(arquivo)), QStringLiteral("[outro.csv]\r\nFormat=TabDelimited\r\n\r\n[clientes]\r\nColNameHeader=False\r\n"
                                           "Col1=Codigo Long\r\nCharacterSet=65001\r\nFormat=Delimited(;)\r\n"
                                           "DecimalSymbol=.\r\nMaxScanRows=0\r\n"));
    // The existing file keeps its upper-case name and no Schema.ini is created beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("SCHEMA.INI")});
}

TEST(SchemaIni, AFolderThatCannotBeWrittenRaises)
{
    // A folder that does not exist makes the call throw an error derived from std::exception.
    EXPECT_THROW(GravarSchemaIni(QStringLiteral("x"), QStringLiteral("/nao/existe/pasta"), QStringLiteral("True"),
                                 QStringLiteral(";"), QStringLiteral("."), QString(), QStringLiteral("ANSI")),
                 std::exception);
}
