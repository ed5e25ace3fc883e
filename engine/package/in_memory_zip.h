#pragma once
// Zip archives held in memory (libzip over a memory buffer): one written entry by entry and
// handed back as bytes, one read from bytes with every entry's size bounded. Nothing is
// unpacked into or deleted from a folder; the caller decides what to do with the bytes.
// Archives read here are untrusted: an entry is read only up to a limit, whatever its
// header says, and a name is never used as a path.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/errors/ostravelt_error.h"

// libzip's reason for a refused archive or entry.
class ZipError : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// Collects entries and writes them as one deflated archive.
class ZipWriter {
public:
    ZipWriter() = default;
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // An entry at the archive's root; the data is copied.
    void add(const QString& name, const QByteArray& data);
    bool isEmpty() const { return entries_.isEmpty(); }
    // The whole archive. Raises ZipError.
    QByteArray finish() const;

private:
    struct Entry {
        QString name;
        QByteArray data;
    };
    QList<Entry> entries_;
};

// An archive read from bytes that stay owned by the caller while the reader lives.
class ZipReader {
public:
    // Raises ZipError when the bytes are no zip archive.
    explicit ZipReader(const QByteArray& archive);
    // The reader reads the bytes in place: a temporary would be gone before the first read.
    ZipReader(QByteArray&&) = delete;
    ZipReader(const QByteArray&&) = delete;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // How many entries the archive's directory lists.
    qint64 count() const;
    // How many entries the end record of the archive declares (its Zip64 record when it
    // has one), read from those few bytes alone, before anything is parsed or allocated:
    // -1 when no end record is found (the archive is then left to the reader to refuse).
    static qint64 declaredCount(const QByteArray& archive);
    // The entries' names as stored, in the archive's order.
    QStringList names() const;
    // The entry's data, at most maxBytes of it: raises ZipError when the entry holds more
    // (its header is not trusted), is encrypted or cannot be inflated.
    QByteArray read(int index, qint64 maxBytes) const;

private:
    struct zip* zip_ = nullptr;
};
