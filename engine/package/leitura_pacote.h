#pragma once
// Reading a project package, which is untrusted input: the file is read whole into memory
// up to a size limit, and only the entries named exactly after a knowledge-base table
// (table + ".xml", at the archive's root, letter case ignored) are read, each up to a
// limit whatever its header claims; every other entry is ignored and no entry name is
// ever used as a path. Each entry must be one of our in-memory table files. Nothing is
// written anywhere; every refusal raises ErroPacoteProjeto with the text for the user.
#include "common/files/memory_table.h"
#include "engine/package/pacote_projeto_regras.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The package file's bytes. Raises for a missing, unreadable or oversized file.
QByteArray LerArquivoPacote(const QString& arquivo, const LimitesPacote& limites = {});

// The entries of the given tables that the package holds, keyed by table name in upper
// case. Raises for bytes that are no zip archive, more entries than a package holds (the
// count its end record declares is read before the archive is parsed), an entry read
// twice, sizes over the limits, an entry written in another layout (a package of another
// program), malformed XML or XML with a DTD, more columns, rows or cells than the limits
// allow (counted while reading, before they are allocated), a column name longer than
// the limit, and a package without exactly one project row.
QHash<QString, TabelaMemoria> LerPacoteProjeto(const QByteArray& pacote, const QStringList& tabelas,
                                               const LimitesPacote& limites = {});
