#pragma once
// How a link's source reaches the statements that read it on the source database. The
// source is a table name as the source list gave it (or as an older link stored it, a
// bare order) or a query. A table name is written by the source kind's own rule
// (NomeListadoExato), so that a name that is one of the kind's reserved words (SQLite or
// MySQL order, Firebird ORDER) is read as that table, not refused as a syntax error, and
// a name in quotes stays that very table. Text only.
#include <QString>

// The table name as a statement on the source writes it: NomeListadoExato for the kind
// when the text has the shape of a listed name (TemFormaDeNomeListado); any other text
// (a table with an alias, a "@" variable) trimmed and otherwise as it stands.
QString NomeTabelaOrigem(const QString& nome, const QString& tipoOrigem);

// The query that reads a link's source: a text holding SELECT as it is, a table name as
// "SELECT * FROM " and NomeTabelaOrigem.
QString SQLOrigemDaTabela(const QString& origem, const QString& tipoOrigem);
