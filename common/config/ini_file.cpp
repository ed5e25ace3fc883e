/*
 * Parses a profile into a list of sections whose slot 0 holds the lines before any header. Each
 * line keeps its raw text, so save rewrites untouched lines as read and renders only the lines
 * setValue changed or added. Callers load, change values or drop sections, then save. Saving goes
 * through QSaveFile with the mode applied before the content is written.
 */
#include "common/config/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Section and key lookups all compare through this, so "database" finds "Database".
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool quebraLinha(const QString& texto) { return texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n')); }
}

IniFile IniFile::load(const QString& path)
{
    IniFile ini;
    // Slot 0 exists even when the file is missing, which is why find, sections and removeSection
    // start their loops at index 1.
    ini.sections_.push_back(Section{});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    // The text is split on LF alone and a trailing CR is chopped from each line, so both CRLF and
    // LF files read the same.
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Example: "a=1\n" splits into ["a=1", ""]; dropping the final empty piece keeps a rewrite
        // from adding a blank line each time.
        if (i == lines.size() - 1 && line.isEmpty())
            break;   // the newline that ends the last line
        const QString trimmed = line.trimmed();
        // Headers are recognised on the trimmed line and their name is trimmed again, so "  [ Base
        // ]  " opens the section "Base".
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            ini.sections_.push_back(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Blank lines, lines starting with ';' and lines with no '=' become keyless lines, kept
        // only for their raw text.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || eq < 0) {
            ini.sections_.back().lines.push_back(Line{{}, {}, line});
            continue;
        }
        // The key is trimmed but the value keeps its blanks, which value() strips on reading; raw
        // keeps the whole line for an unchanged rewrite.
        ini.sections_.back().lines.push_back(Line{line.left(eq).trimmed(), line.mid(eq + 1), line});
    }
    return ini;
}

IniFile::Section* IniFile::find(const QString& section)
{
    for (size_t i = 1; i < sections_.size(); ++i)
        if (sameName(sections_[i].name, section))
            return &sections_[i];
    return nullptr;
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    return const_cast<IniFile*>(this)->find(section);
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    // With a key repeated in a section, the first occurrence wins.
    if (const Section* s = find(section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, key))
                return line.value.trimmed();
    return defaultValue;
}

bool IniFile::hasSection(const QString& section) const { return find(section) != nullptr; }

QStringList IniFile::sections() const
{
    QStringList names;
    for (size_t i = 1; i < sections_.size(); ++i)
        names << sections_[i].name;
    return names;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // A line break would end the line early and write further keys, or whole sections,
    // of the text's choosing: refused before anything changes.
    if (quebraLinha(section) || quebraLinha(key) || quebraLinha(value))
        throw IniError(QStringLiteral("O valor de %1 não pode conter quebras de linha; o arquivo de configuração não foi alterado.")
                           .arg(QString(key).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                           .toStdString());
    // Restores slot 0 for an IniFile that was not made by load, so a new section never lands in
    // the prelude slot.
    if (sections_.empty())
        sections_.push_back(Section{});
    Section* s = find(section);
    if (!s) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    for (Line& line : s->lines)
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            // Marking it changed makes toText write "key=value" instead of raw, so any spacing or
            // trailing text of the old line is not kept.
            line.value = value;
            line.changed = true;
            return;
        }
    // New keys go after the last key of the section, before trailing blank lines.
    auto pos = s->lines.end();
    // Walks back over blank keyless lines only; e.g. [a=1, b=2, "", ""] gives position 2, so the
    // new key follows b=2. A comment line stops the walk.
    while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty() && std::prev(pos)->raw.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line{key, value, {}, true});
}

void IniFile::removeSection(const QString& section)
{
    for (size_t i = 1; i < sections_.size(); ++i)
        if (sameName(sections_[i].name, section)) {
            // Only the first section with that name is removed.
            sections_.erase(sections_.begin() + static_cast<long>(i));
            return;
        }
}

QString IniFile::toText() const
{
    QString out;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        // Slot 0 gets no header line, and every line ends in CR LF whatever the file used before.
        if (i > 0)
            out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const Line& line : s.lines)
            out += (line.changed ? line.key + QLatin1Char('=') + line.value : line.raw) + QStringLiteral("\r\n");
    }
    return out;
}

void IniFile::save(const QString& path) const
{
    // The file holds credentials: owner read/write only, also while it is being written;
    // a file the service's installation opened to its group for reading stays so.
    QFileDevice::Permissions modo = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Group read is kept only when the file being replaced already had it; a new file always gets
    // owner read/write.
    if (QFileInfo::exists(path) && (QFile::permissions(path) & QFileDevice::ReadGroup))
        modo |= QFileDevice::ReadGroup;
    save(path, modo);
}

void IniFile::save(const QString& path, QFileDevice::Permissions permissions) const
{
    // QSaveFile writes a temporary file and renames it only on commit, so a failed write or commit
    // leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IniError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()).toStdString());
    // Set on the temporary file before any content is written. The same mode is applied again to
    // the final path after the rename.
    file.setPermissions(permissions);
    file.write(toText().toUtf8());
    if (!file.commit())
        throw IniError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()).toStdString());
    QFile::setPermissions(path, permissions);
}
