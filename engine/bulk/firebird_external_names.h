#pragma once
// Names of the Firebird external table of a bulk-insert run.
//
// The table itself is a work table of the run: its name is made so that it never meets a
// table of the user (a "T" in front of the target's name could be one, and "T" in front of
// a quoted name is no name at all) nor the work table of another run, of this program or
// of another one on another machine, loading the same table of the same database at the
// same time. It is a plain upper-case word, so the catalogue holds it as it is written.
//
// Column names: the source field's
// name, trimmed and upper-cased, cut to its first 30 characters plus a number when it is
// longer than 31 (the first long name of a prefix gets 1, the second 2), and written in
// double quotes wherever Firebird would not take it bare (a reserved word, or a name
// that is no plain identifier, such as one with accents or blanks). The file step and
// the copy of the load step name the columns the same way. Text only.
#include <QString>
#include <QStringList>

// The work table of a table's run: "OSTRAVELT$" and twenty hexadecimal digits (30 bytes,
// within Firebird's 31), drawn from the base name of the run's work files of the table
// (bulk_work_files.h: the table and the run) and a number this process drew at random,
// so that the file step and the load of one run name the same table.
QString NomeTabelaExterna(const QString& arquivo);

// The eight words of the external-table rule: quoted when the kind is "Firebird".
QString TratarPalavraReservadaFB(const QString& ANome, const QString& ATipoBase);

// The external table's column names of the source fields, in field order (unquoted).
QStringList NomesColunasExternas(const QStringList& camposOrigem);

// A column name as the statements write it: bare, or in double quotes (embedded ones doubled).
QString NomeColunaFirebird(const QString& nome);
