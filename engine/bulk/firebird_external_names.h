#pragma once
// Names of the Firebird external table of a bulk-insert run.
//
// The table itself is a work table of the load: its name is made so that it never meets a
// table of the user (a "T" in front of the target's name could be one, and "T" in front of
// a quoted name is no name at all) and so that every run of one target table names the
// same one: a work table left by a run that was killed is found and dropped by the next
// run of that table. Two runs never load one table at once (the table claims). It is a
// plain upper-case word, so the catalogue holds it as it is written.
//
// Column names: the source field's
// name, trimmed and upper-cased, cut to its first 30 characters plus a number when it is
// longer than 31 (the first long name of a prefix gets 1, the second 2), and written in
// double quotes wherever Firebird would not take it bare (a reserved word, or a name
// that is no plain identifier, such as one with accents or blanks). The file step and
// the copy of the load step name the columns the same way. Text only.
#include <QString>
#include <QStringList>

// The work table of a target table, as the table list shows it (tipo: the target kind):
// "OSTRAVELT$" and twenty hexadecimal digits of a digest of the name the catalogue holds
// (30 bytes, within Firebird's 31), so that twins in another letter case get two.
QString NomeTabelaExterna(const QString& tabela, const QString& tipo);

// The eight words of the external-table rule: quoted when the kind is "Firebird".
QString TratarPalavraReservadaFB(const QString& ANome, const QString& ATipoBase);

// The external table's column names of the source fields, in field order (unquoted).
QStringList NomesColunasExternas(const QStringList& camposOrigem);

// A column name as the statements write it: bare, or in double quotes (embedded ones doubled).
QString NomeColunaFirebird(const QString& nome);
