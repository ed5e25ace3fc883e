#pragma once
// A new, empty SQLite database file: what a SQLite target starts from when the user names a
// file that does not exist yet. SQLite itself would create any missing file on opening,
// so connections refuse a missing file and only this routine makes one, on request.
#include <QString>

// Whether a missing SQLite file at this path can be made here: an absolute path whose
// folder exists and may be written.
bool PodeCriarArquivoSQLite(const QString& caminho);

// Creates the database file (SQLite's header written, no table). Empty text on success,
// else why it failed; an existing file is refused and left as it is.
QString CriarArquivoSQLite(const QString& caminho);
