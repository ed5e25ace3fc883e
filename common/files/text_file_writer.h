#pragma once
// A text file written line by line in UTF-8, each line ended by CR LF, for files that
// other programs read (bulk work files, exported files). Lines are gathered and written
// in blocks, so a large table costs no system call per line. Errors raise
// TextFileError with the system's text.
//
// The files hold whole tables, so they are created readable by their owner alone (or
// also by the owner's group, for a work file a database server reads itself), never
// through a name planted beforehand. A file replacing another is written beside it
// under a temporary name and put in its place only by commit(): a file that fails or is
// given up midway leaves the previous one as it was. A file that is neither committed
// nor discarded is discarded when the object goes.
#include <QFile>
#include <QString>
#include <memory>
#include <stdexcept>

class QTemporaryFile;

class TextFileError : public std::runtime_error {
public:
    explicit TextFileError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

class TextFileWriter {
public:
    enum class Creation {
        New,       // a new file; fails when one of that name exists
        Replace    // replaces the file of that name at commit(), if any
    };
    enum class Readers { Owner, OwnerAndGroup };

    // Creates the file (Replace: its temporary file). Raises TextFileError.
    explicit TextFileWriter(const QString& path, Creation creation = Creation::New, Readers readers = Readers::Owner);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Appends the line and CR LF.
    void writeLine(const QString& line);
    // Appends raw text, no line end.
    void write(const QString& text);
    // Writes what is gathered to the file.
    void flush();
    // Flushes, closes and, for Replace, puts the file in its place; raises when a write
    // fails (the file is then discarded). Later calls do nothing.
    void commit();
    // Closes and removes what was written; a replaced file stays as it was. Never raises.
    void discard();
    const QString& path() const { return path_; }

private:
    QFileDevice& device();

    QString path_;
    std::unique_ptr<QFile> file_;            // New
    std::unique_ptr<QTemporaryFile> temp_;   // Replace
    QString pending_;
    bool done_ = false;
};
