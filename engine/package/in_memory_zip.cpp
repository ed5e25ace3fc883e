/*
 * Wraps libzip over memory buffers, in both directions. ZipWriter keeps name and data pairs until
 * finish(), which opens an archive on an empty, growing buffer source, adds one buffer source per
 * entry, closes the archive so libzip writes it into that source, and copies the bytes out.
 * ZipReader opens a buffer source over the caller's bytes without copying them, and holds the
 * archive handle until it is destroyed. names() and read() address entries by the same index.
 * declaredCount() parses the end record by itself, with no archive opened.
 */
#include "engine/package/in_memory_zip.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// libzip's message for the error; the caller still owns the zip_error_t and must fini it.
QString errorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

struct SourceDeleter {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceDeleter>;

// Lets read() close the file handle on every exit, a throw included.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The bytes a memory source holds after an archive was closed into it.
QByteArray sourceBytes(zip_source_t* source)
{
    if (zip_source_open(source) < 0)
        throw ZipError(errorText(zip_source_error(source)));
    QByteArray bytes;
    char block[65536];
    // Reads in 64 KiB blocks until zip_source_read returns 0. A negative count is an error, and
    // the source is closed before the throw so its owner can still free it.
    for (;;) {
        const zip_int64_t n = zip_source_read(source, block, sizeof block);
        if (n < 0) {
            const QString text = errorText(zip_source_error(source));
            zip_source_close(source);
            throw ZipError(text);
        }
        if (n == 0)
            break;
        bytes.append(block, static_cast<qsizetype>(n));
    }
    zip_source_close(source);
    return bytes;
}

}  // namespace

void ZipWriter::add(const QString& name, const QByteArray& data) { entries_.push_back({name, data}); }

QByteArray ZipWriter::finish() const
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that grows as the archive is written; the unique_ptr frees it on
    // every exit.
    SourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) {
        const QString text = errorText(&error);
        zip_error_fini(&error);
        throw ZipError(text);
    }
    // The archive takes a reference of its own; ours keeps the buffer after zip_close.
    zip_source_keep(target.get());
    // ZIP_TRUNCATE starts from an empty archive, whatever the source holds.
    zip_t* archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(target.get());   // the reference the archive did not take
        const QString text = errorText(&error);
        zip_error_fini(&error);
        throw ZipError(text);
    }
    zip_error_fini(&error);
    for (const Entry& entry : entries_) {
        // libzip reads the data when the archive is closed; entries_ outlives that.
        zip_source_t* data = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        // The message is taken while the archive still exists. The data source was not taken by
        // the archive, so it is freed here, and discarding the archive drops the entries added so
        // far.
        if (!data || zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            const QString text = QString::fromUtf8(zip_strerror(archive));
            zip_source_free(data);
            zip_discard(archive);
            throw ZipError(text);
        }
    }
    // zip_close is what writes every entry into target; target holds the archive only once this
    // call succeeds.
    if (zip_close(archive) < 0) {
        const QString text = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        throw ZipError(text);
    }
    // The extra reference from zip_source_keep is what keeps target alive after the archive let go
    // of it.
    return sourceBytes(target.get());
}

ZipReader::ZipReader(const QByteArray& archive)
{
    // libzip opens zero bytes as an empty archive; an empty file is no archive at all.
    if (archive.isEmpty()) {
        zip_error_t error;
        zip_error_init_with_code(&error, ZIP_ER_NOZIP);
        const QString text = errorText(&error);
        zip_error_fini(&error);
        throw ZipError(text);
    }
    zip_error_t error;
    zip_error_init(&error);
    // Flag 0 makes the source read the caller's bytes in place and never free them, which is why
    // the class refuses temporaries.
    zip_source_t* source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    if (source)
        zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip_) {
        // The archive did not take the source, so it is freed here; after a successful open the
        // archive owns it.
        if (source)
            zip_source_free(source);
        const QString text = errorText(&error);
        zip_error_fini(&error);
        throw ZipError(text);
    }
    zip_error_fini(&error);
}

ZipReader::~ZipReader()
{
    if (zip_)
        zip_discard(zip_);
}

qint64 ZipReader::count() const { return zip_get_num_entries(zip_, 0); }

namespace {

// Reads size bytes from position at as an unsigned little-endian number. The byte at at is the
// lowest, so 0x01 0x02 gives 0x0201. The caller keeps at + size within the array.
quint64 littleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool signatureAt(const QByteArray& bytes, qsizetype at, quint32 signature)
{
    // Bounds are checked first, so a negative position, or one too close to the end, counts as no
    // signature rather than a read outside the array.
    return at >= 0 && at + 4 <= bytes.size() && littleEndian(bytes, at, 4) == signature;
}

}  // namespace

qint64 ZipReader::declaredCount(const QByteArray& archive)
{
    constexpr quint32 kEnd = 0x06054b50;
    constexpr quint32 kZip64Locator = 0x07064b50;
    constexpr quint32 kZip64End = 0x06064b50;
    constexpr qsizetype kEndSize = 22;
    // The end record closes the archive, followed only by a comment of up to 65535 bytes.
    qsizetype end = -1;
    // The scan starts where a record without a comment would sit and goes back at most 65535
    // bytes. For an archive shorter than 22 bytes the loop never runs, and the result is -1.
    const qsizetype lowest = std::max<qsizetype>(0, archive.size() - kEndSize - 65535);
    for (qsizetype at = archive.size() - kEndSize; at >= lowest; --at)
        if (signatureAt(archive, at, kEnd) && at + kEndSize + qsizetype(littleEndian(archive, at + 20, 2)) == archive.size()) {
            end = at;
            break;
        }
    if (end < 0)
        return -1;
    // The two-byte total of entries at offset 10, so at most 65535.
    const quint64 total = littleEndian(archive, end + 10, 2);
    // The Zip64 locator stands right before the end record and names the Zip64 record.
    const qsizetype locator = end - 20;
    if (signatureAt(archive, locator, kZip64Locator)) {
        const quint64 record = littleEndian(archive, locator + 8, 8);
        // The record's offset is accepted only when it lies inside the array and its 56 bytes fit.
        // Its eight-byte count at offset 32 is clamped to INT64_MAX so that a huge value stays
        // positive.
        if (record <= quint64(archive.size()) && signatureAt(archive, qsizetype(record), kZip64End)
            && qsizetype(record) + 56 <= archive.size())
            return qint64(std::min<quint64>(littleEndian(archive, qsizetype(record) + 32, 8), quint64(INT64_MAX)));
    }
    return qint64(total);
}

QStringList ZipReader::names() const
{
    QStringList names;
    const qint64 total = count();
    for (qint64 i = 0; i < total; ++i) {
        const char* name = zip_get_name(zip_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // A missing name becomes an empty string, so the list stays aligned with the indexes
        // read() takes.
        names << (name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

QByteArray ZipReader::read(int index, qint64 maxBytes) const
{
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip_, zip_uint64_t(index), 0));
    if (!file)
        throw ZipError(QString::fromUtf8(zip_strerror(zip_)));
    QByteArray data;
    char block[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), block, sizeof block);
        if (n < 0)
            throw ZipError(QString::fromUtf8(zip_file_strerror(file.get())));
        if (n == 0)
            break;
        // This is checked before appending, so data never exceeds maxBytes whatever the header
        // states. With maxBytes 0, any non-empty entry raises. The unique_ptr closes the file on
        // this throw.
        if (data.size() + n > maxBytes)
            throw ZipError(QStringLiteral("entry larger than %1 bytes").arg(maxBytes));
        data.append(block, static_cast<qsizetype>(n));
    }
    return data;
}
