#pragma once
// Prepares the embedded Firebird engine of this process: a private Firebird root with
// ServerMode = SuperClassic (so the desktop program and the service can open one
// database file at once) and a shared lock folder. Must run before the first
// Firebird call of the process; later calls do nothing. Environment variables that
// are already set (FIREBIRD, FIREBIRD_LOCK) are respected.
//
// The root also lets the engine read external files, which the bulk insert into a
// Firebird target loads, but only inside the bulk work folders under the program folder
// (ExternalFileAccess = Restrict <program folder>/BULK_INSERT_FB): a database opened here
// can reach no other file through an external table. A root written before this line
// existed gets it added; a line the administrator wrote is kept as it is.
#include <QString>

// The folder of the Firebird work files of bulk insert, under a work-folder setting.
inline constexpr const char* kSubpastaBulkFirebird = "BULK_INSERT_FB";

// The root is OSTRAVELT_FIREBIRD_ROOT when set, else <program folder>/firebird.
void PrepararAmbienteFirebird();
QString PastaRaizFirebird();

// The firebird.conf text of a new private root.
QByteArray ConfiguracaoRaizFirebird();
// Writes that text into a missing file, or adds the external-file line to a file that has
// none; a file that already has one is left as it is. Atomic (temporary file + rename).
// False when the file could not be written.
bool AtualizarConfiguracaoRaizFirebird(const QString& arquivo);

// Lays out a private Firebird root in the folder: firebird.conf and real copies of the
// system's character-set files. With regravar every file is written anew (the service's
// installation); otherwise only missing ones are, and an older firebird.conf gets the
// external-file line. False when a file could not be written.
bool PrepararRaizFirebird(const QString& raiz, bool regravar);

// Stops the engine's own threads before the process exits (an embedded attachment that
// failed can leave one running, which then crashes the exit). Call once, at the very end.
void EncerrarFirebird();
