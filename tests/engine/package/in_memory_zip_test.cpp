// Zip archives made and read in memory: entries come back byte for byte, names are listed
// as stored (never resolved as paths), an entry larger than the reader's limit is refused
// whatever its header says, and bytes that are no archive are refused.
#include "engine/package/in_memory_zip.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(InMemoryZip, EntriesComeBackByteForByteInTheirOrder)
{
    ZipWriter writer;
    const QByteArray binary = QByteArray::fromHex("00ff10e282ac0d0a");
    writer.add(QStringLiteral("A.xml"), QByteArray("<a/>"));
    writer.add(QStringLiteral("pasta/Ação.bin"), binary);
    writer.add(QStringLiteral("empty"), QByteArray());
    const QByteArray archive = writer.finish();

    ZipReader reader(archive);
    EXPECT_EQ(reader.names(), (QStringList{QStringLiteral("A.xml"), QStringLiteral("pasta/Ação.bin"), QStringLiteral("empty")}));
    EXPECT_EQ(reader.read(0, 100), QByteArray("<a/>"));
    EXPECT_EQ(reader.read(1, 100), binary);
    EXPECT_EQ(reader.read(2, 100), QByteArray());
}

TEST(InMemoryZip, NamesThatClimbOutOfAFolderAreOnlyListed)
{
    ZipWriter writer;
    writer.add(QStringLiteral("../fora.xml"), QByteArray("x"));
    const QByteArray archive = writer.finish();
    ZipReader reader(archive);
    EXPECT_EQ(reader.names(), QStringList{QStringLiteral("../fora.xml")});
}

TEST(InMemoryZip, AnEntryLargerThanTheLimitIsRefused)
{
    ZipWriter writer;
    writer.add(QStringLiteral("grande"), QByteArray(300000, ' '));   // deflates to a few hundred bytes
    const QByteArray archive = writer.finish();
    EXPECT_LT(archive.size(), 5000);
    ZipReader reader(archive);
    EXPECT_THROW(reader.read(0, 299999), ZipError);
    EXPECT_EQ(reader.read(0, 300000).size(), 300000);
}

TEST(InMemoryZip, BytesThatAreNoArchiveAreRefused)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("<TabelaMemoria/>"), QByteArray("PK\x03\x04truncated")}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_THROW(ZipReader{bytes}, ZipError);
    }
}

// The reader reads the caller's bytes in place: handing it bytes that die with the
// statement does not compile.
TEST(InMemoryZip, OnlyBytesThatOutliveTheReaderAreAccepted)
{
    static_assert(std::is_constructible_v<ZipReader, const QByteArray&>);
    static_assert(std::is_constructible_v<ZipReader, QByteArray&>);
    static_assert(!std::is_constructible_v<ZipReader, QByteArray>);
    static_assert(!std::is_constructible_v<ZipReader, QByteArray&&>);
    static_assert(!std::is_constructible_v<ZipReader, const QByteArray&&>);
    ZipWriter writer;
    writer.add(QStringLiteral("a"), QByteArray("1"));
    const QByteArray archive = writer.finish();
    EXPECT_EQ(ZipReader(archive).count(), 1);
}
