#pragma once
// A text file written line by line in UTF-8, each line ended by CR LF, for files that
// other programs read (bulk work files, exported files). Lines are gathered and written
// in blocks, so a large table costs no system call per line. Errors raise
// TextFileError with the system's text; the file is closed when the object goes.
#include <QFile>
#include <QString>
#include <stdexcept>

class TextFileError : public std::runtime_error {
public:
    explicit TextFileError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

class TextFileWriter {
public:
    // Creates the file, replacing one of that name. Raises TextFileError.
    explicit TextFileWriter(const QString& path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Appends the line and CR LF.
    void writeLine(const QString& line);
    // Appends raw text, no line end.
    void write(const QString& text);
    // Writes what is gathered to the file.
    void flush();
    // Flushes and closes; raises when the last write fails. Later calls do nothing.
    void close();
    const QString& path() const { return path_; }

private:
    QString path_;
    QFile file_;
    QString pending_;
};
