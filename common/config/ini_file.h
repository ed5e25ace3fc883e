#pragma once
// A Windows-profile (INI) file kept by our own reader and writer: section and key
// names are found without regard to letter case, the order of sections, keys,
// comments and blank lines is preserved, and values are written exactly as given.
// Saving is atomic (temporary file + rename) and leaves the file with mode 0600, or 0640
// when the file it replaces was readable by its group (the service's installation opens
// the configuration so to the service's account).
#include "common/errors/ostravelt_error.h"
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class IniError : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

class IniFile {
public:
    // Reads the file; a missing or unreadable file gives an empty profile.
    static IniFile load(const QString& path);

    // Value of a key with the blanks around it stripped; defaultValue when missing.
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool hasSection(const QString& section) const;
    QStringList sections() const;

    // Replaces an existing key's value (keeping its place) or appends the key to the
    // section, creating the section at the end of the file when missing. Raises IniError,
    // changing nothing, when the section, the key or the value holds CR or LF.
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeSection(const QString& section);

    // Writes the profile to path atomically with mode 0600 (0640 when the file it replaces
    // was readable by its group). Raises IniError when refused.
    void save(const QString& path) const;
    // The same with other permissions (a file that holds no credential and that other
    // programs read, such as a CSV folder's Schema.ini).
    void save(const QString& path, QFileDevice::Permissions permissions) const;

    QString toText() const;

private:
    struct Line {
        QString key;     // empty for a comment or blank line
        QString value;
        QString raw;     // the line as read; written back unchanged unless the value changed
        bool changed = false;
    };
    struct Section {
        QString name;    // empty for the lines before the first section
        std::vector<Line> lines;
    };
    Section* find(const QString& section);
    const Section* find(const QString& section) const;

    std::vector<Section> sections_;
};
