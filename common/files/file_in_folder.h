#pragma once
// Names that become files inside a folder (a table's exported file, a bulk work file):
// a name from a project or a package is untrusted, so it must be a plain file name, and
// the path made of it is checked to stay in its folder once the folder's links and the
// "." and ".." parts are resolved. Nothing here creates or changes a file.
#include <QString>

// Not empty (after trimming), no "/", "\" or "..", no control characters: the name of a
// file of the folder itself, never of another folder.
bool isPlainFileName(const QString& name);

// The path of the plain file name in the folder, the folder's symbolic links resolved;
// empty when the name is not plain or the path would leave the folder. The folder must
// exist.
QString fileInsideFolder(const QString& folder, const QString& name);
