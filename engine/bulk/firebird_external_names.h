#pragma once
// Column names of the Firebird external table of a bulk-insert run: the source field's
// name, trimmed and upper-cased, cut to its first 30 characters plus a number when it is
// longer than 31 (the first long name of a prefix gets 1, the second 2), and written in
// double quotes wherever Firebird would not take it bare (a reserved word, or a name
// that is no plain identifier, such as one with accents or blanks). The file step and
// the copy of the load step name the columns the same way. Text only.
#include <QString>
#include <QStringList>

// The eight words of the external-table rule: quoted when the kind is "Firebird".
QString TratarPalavraReservadaFB(const QString& ANome, const QString& ATipoBase);

// The external table's column names of the source fields, in field order (unquoted).
QStringList NomesColunasExternas(const QStringList& camposOrigem);

// A column name as the statements write it: bare, or in double quotes (embedded ones doubled).
QString NomeColunaFirebird(const QString& nome);
