#pragma once
// The import of a project package into the knowledge base: the package is read and
// checked whole first (leitura_pacote.h); then, in one transaction, every entry's rows are
// inserted table by table in the order of their foreign keys, each row under a new id
// from its table's generator and every reference to another row of the package replaced
// by that row's new id. Values are bound, never pasted into the statement, and only
// columns that the knowledge-base table has are named. Any failure rolls everything
// back: the project arrives whole or not at all (generator values taken are lost).
// Runs on the caller's thread over the knowledge-base connection it is given.
#include "engine/package/pacote_projeto_regras.h"

#include <QByteArray>
#include <optional>

class DbConnection;

// Imports the package as a new project placed in folder APasta (none: no folder), and
// returns the new project's id. A public variable whose trimmed name is already a public
// variable's gets that name followed by its new id. A reference that the package's
// parent entry does not hold, a column the table lacks, a failing insert or anything
// LerPacoteProjeto refuses raises ErroPacoteProjeto with the text for the user, the
// knowledge base left as it was.
int ImportarPacoteProjeto(DbConnection& kb, const QByteArray& pacote, std::optional<int> APasta,
                          const LimitesPacote& limites = {});
