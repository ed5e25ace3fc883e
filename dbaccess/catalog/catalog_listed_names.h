#pragma once
// The form in which a table list hands each name on: with its schema or owner and a "."
// in front where the kind has one, in double quotes where the kind needs them. Later
// routines write these names into statements as they stand, so a name that could not be
// written bare (a space, a quote, a ";", upper-case letters on PostgreSQL) is quoted in
// the kind's identifier quotes, with any such quote inside it doubled: a name read from a
// catalogue never reaches a statement as loose SQL text. Text only.
#include <QString>
#include <QStringList>

// A row of the Firebird table-list statement, trimmed: a name that is not all upper case
// already comes in double quotes; an upper-case one is quoted only when it is no regular
// identifier.
QString NomeListadoFirebird(const QString& linha);

// schema + "." + table; the table in double quotes when its first character is upper case
// (or no letter) or it is no plain lower-case identifier; the schema only in the latter case.
QString NomeListadoPostgreSQL(const QString& schema, const QString& tabela);

// A MySQL table from SHOW TABLES: bare when it is a plain identifier, otherwise between
// backticks (MySQL's own identifier quotes), inner backticks doubled.
QString NomeListadoMySQL(const QString& tabela);

// An SQLite table: bare when it is a plain identifier, otherwise in double quotes.
QString NomeListadoSQLite(const QString& tabela);

// A name in double quotes, inner double quotes doubled.
QString IdentificadorEntreAspas(const QString& nome);

// The CSV files of a folder as listed: "#" shown as ".", only names holding ".CSV" (any case).
QStringList NomesListadosCSV(const QStringList& tabelas);

// Sybase tables from the connection's list, each behind the owner (a "." appended to a
// non-blank owner that has none); a blank owner leaves the names bare.
QStringList NomesListadosSybase(const QStringList& tabelas, const QString& owner);
