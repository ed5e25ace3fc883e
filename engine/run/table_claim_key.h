#pragma once
// The key of a claim on a target table: which table of which database a run writes, in one
// spelling whatever way a project wrote it, as a digest that fits the claim's column
// whatever the lengths. The thread registry of a program and the claims in the knowledge
// base (common/runtime/kb_table_claims.h) both tell tables apart by it.
//
// The database: its kind, the server (this machine by any of its loopback names, an empty
// port as the kind's default one) and the database or file (a file of this machine by its
// absolute path; a file on a server's machine without its "." folders and doubled
// separators).
// The table: as that database reads the name (quoted names exactly, bare names folded as
// the kind folds them, upper case where the kind's names ignore it), in the schema a bare
// name means where that is certain (PostgreSQL public; on MariaDB the connection's own
// database, so that db.table is the same table from any database of that server).
//
// Only spellings that certainly reach one database are made one: on MariaDB localhost (or
// no host) goes through the client's default socket whatever the port, so it stays apart
// from 127.0.0.1; an embedded Firebird file stays apart from a server's.
#include "common/connection/connection_settings.h"

#include <QString>

QString ChaveReservaTabela(const ConnectionSettings& destino, const QString& tipoDestino, const QString& tabela);
