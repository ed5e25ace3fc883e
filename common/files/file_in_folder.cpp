/*
 * Checks an untrusted file name, then joins it to the folder's resolved path and keeps the result
 * only when its parent is still that folder.
 */
#include "common/files/file_in_folder.h"

#include <QDir>
#include <QFileInfo>

bool isPlainFileName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\'))
        || trimmed.contains(QLatin1String("..")))
        return false;
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString fileInsideFolder(const QString& folder, const QString& name)
{
    if (!isPlainFileName(name))
        return {};
    // Empty when the folder does not exist, which ends the call with an empty path.
    const QString real = QFileInfo(folder.trimmed()).canonicalFilePath();
    if (real.isEmpty())
        return {};
    const QString path = QDir::cleanPath(real + QLatin1Char('/') + name.trimmed());
    if (QFileInfo(path).absolutePath() != real)
        return {};
    return path;
}
