#pragma once
// Prepares the embedded Firebird engine of this process: a private Firebird root with
// ServerMode = SuperClassic (so the desktop program and the service can open one
// database file at once) and a shared lock folder. Must run before the first
// Firebird call of the process; later calls do nothing. Environment variables that
// are already set (FIREBIRD, FIREBIRD_LOCK) are respected.
#include <QString>

// The root is OSTRAVELT_FIREBIRD_ROOT when set, else <program folder>/firebird.
void PrepararAmbienteFirebird();
QString PastaRaizFirebird();

// Lays out a private Firebird root in the folder: firebird.conf and real copies of the
// system's character-set files. With regravar every file is written anew (the service's
// installation); otherwise only missing ones are. False when a file could not be written.
bool PrepararRaizFirebird(const QString& raiz, bool regravar);

// Stops the engine's own threads before the process exits (an embedded attachment that
// failed can leave one running, which then crashes the exit). Call once, at the very end.
void EncerrarFirebird();
