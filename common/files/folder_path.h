#pragma once
// Folder texts as settings and users write them: a folder given for another machine (a
// database server on Windows) keeps its backslashes, a local one uses "/". Text only:
// nothing here touches the file system.
#include <QChar>
#include <QString>

// The separator a folder text uses: "\" when it holds a backslash and no "/", else "/".
QChar FolderSeparator(const QString& folder);

// The trimmed folder followed by its separator, unless it already ends with "/" or "\".
// An empty text stays empty.
QString FolderWithSeparator(const QString& folder);
