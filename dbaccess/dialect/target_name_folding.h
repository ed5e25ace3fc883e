#pragma once
// Whether two spellings of a table name name the same table of a target kind: a name as a
// list shows it (quoted where the catalogue needs quotes), as a link stores it (perhaps in
// upper case, unquoted) or as a user typed it. Each part (schema or owner, table) is taken
// as the kind's catalogue takes it: without its quotes when it is quoted, otherwise folded
// to the case the kind keeps bare names in (PostgreSQL lower, Firebird, Interbase and
// Oracle upper). Kinds whose catalogue finds names without regard to letter case (SQLite,
// SQL Server and the kinds without a rule of their own) then compare ignoring case;
// MySQL keeps the case it was given. Text only.
#include <QString>

// The name as the kind's catalogue holds it, part by part ("public.ALBUM" on PostgreSQL
// gives "public.album"; "public.\"MinhaTabela\"" gives "public.MinhaTabela").
QString NomeTabelaNoCatalogo(const QString& nome, const QString& tipo);

bool MesmaTabelaNoDestino(const QString& umNome, const QString& outroNome, const QString& tipo);
