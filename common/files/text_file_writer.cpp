/*
 * Gathers text in pending_ and writes it as UTF-8 in 64 KiB blocks, either to a new file or to a
 * temporary file beside the target. commit() flushes, syncs and renames the temporary file over
 * the target; discard() removes whatever was written. done_ ends both paths: after either one,
 * further flushes, commits and discards do nothing.
 */
#include "common/files/text_file_writer.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype kBlock = 64 * 1024;

QFileDevice::Permissions permissionsFor(TextFileWriter::Readers readers)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (readers == TextFileWriter::Readers::OwnerAndGroup)
        p |= QFileDevice::ReadGroup;
    return p;
}

}  // namespace

TextFileWriter::TextFileWriter(const QString& path, Creation creation, Readers readers) : path_(path)
{
    const QFileDevice::Permissions permissions = permissionsFor(readers);
    if (creation == Creation::New) {
        file_ = std::make_unique<QFile>(path);
        if (!file_->open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
            throw TextFileError(file_->errorString());
    } else {
        // Beside the file, so that the rename stays on its file system; hidden from a
        // listing of the folder's tables while it is written. Created owner-only.
        const QFileInfo info(path);
        // QTemporaryFile replaces XXXXXX with a unique suffix and creates the file exclusively
        // with owner read-write, so the group bit is added only when asked.
        temp_ = std::make_unique<QTemporaryFile>(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                                 + QStringLiteral(".XXXXXX"));
        if (!temp_->open())
            throw TextFileError(temp_->errorString());
        if (readers != Readers::Owner && !temp_->setPermissions(permissions))
            throw TextFileError(temp_->errorString());
    }
    // Room past the block size, so the append that crosses it rarely reallocates.
    pending_.reserve(kBlock + 1024);
}

TextFileWriter::~TextFileWriter() { discard(); }

QFileDevice& TextFileWriter::device()
{
    if (file_)
        return *file_;
    return *temp_;
}

void TextFileWriter::write(const QString& text)
{
    pending_ += text;
    if (pending_.size() >= kBlock)
        flush();
}

void TextFileWriter::writeLine(const QString& line)
{
    pending_ += line;
    pending_ += QLatin1String("\r\n");
    if (pending_.size() >= kBlock)
        flush();
}

void TextFileWriter::flush()
{
    if (pending_.isEmpty() || done_)
        return;
    const QByteArray bytes = pending_.toUtf8();
    // Cleared before writing, so a failed block is not sent again by a later flush.
    pending_.truncate(0);
    if (device().write(bytes) != bytes.size())
        throw TextFileError(device().errorString());
}

void TextFileWriter::commit()
{
    if (done_)
        return;
    QString error;
    try {
        flush();
    } catch (const TextFileError& e) {
        error = e.text();
    }
    QFileDevice& d = device();
    if (error.isEmpty() && (!d.flush() || d.error() != QFileDevice::NoError))
        error = d.errorString();
    // Data reaches the disk before the rename, so a crash cannot leave the target name on an
    // unwritten file.
    if (error.isEmpty() && temp_ && ::fsync(temp_->handle()) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    // rename replaces an existing target in one step on POSIX.
    if (error.isEmpty() && temp_
        && ::rename(QFile::encodeName(temp_->fileName()).constData(), QFile::encodeName(path_).constData()) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    if (!error.isEmpty()) {
        discard();
        throw TextFileError(error);
    }
    // The file now lives under path_, so the temporary object must not remove it.
    if (temp_)
        temp_->setAutoRemove(false);
    d.close();
    done_ = true;
}

void TextFileWriter::discard()
{
    if (done_)
        return;
    // Set first, so the destructor's call after commit() or a second discard() does nothing.
    done_ = true;
    pending_.clear();
    if (temp_) {
        temp_->close();
        temp_->remove();
    } else if (file_) {
        file_->close();
        file_->remove();
    }
}
