#include "common/files/text_file_writer.h"

namespace {

constexpr qsizetype kBlock = 64 * 1024;

}  // namespace

TextFileWriter::TextFileWriter(const QString& path) : path_(path), file_(path)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw TextFileError(file_.errorString());
    pending_.reserve(kBlock + 1024);
}

TextFileWriter::~TextFileWriter()
{
    try {
        close();
    } catch (const TextFileError&) {
    }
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
    if (pending_.isEmpty() || !file_.isOpen())
        return;
    const QByteArray bytes = pending_.toUtf8();
    pending_.truncate(0);
    if (file_.write(bytes) != bytes.size())
        throw TextFileError(file_.errorString());
}

void TextFileWriter::close()
{
    if (!file_.isOpen())
        return;
    try {
        flush();
    } catch (...) {
        file_.close();
        throw;
    }
    file_.flush();
    const bool ok = file_.error() == QFileDevice::NoError;
    const QString erro = file_.errorString();
    file_.close();
    if (!ok)
        throw TextFileError(erro);
}
