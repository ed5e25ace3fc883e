/*
 * FolderWithSeparator appends the separator chosen by FolderSeparator, so the folder text keeps
 * the style it already uses.
 */
#include "common/files/folder_path.h"

QChar FolderSeparator(const QString& folder)
{
    // A mixed text such as "C:\data/x" gets "/".
    return folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/')) ? QLatin1Char('\\')
                                                                                     : QLatin1Char('/');
}

QString FolderWithSeparator(const QString& folder)
{
    const QString pasta = folder.trimmed();
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')))
        return pasta;
    return pasta + FolderSeparator(pasta);
}
