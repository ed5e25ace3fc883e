#pragma once
// Where the installed service runs from and what it may write. Its program and its
// Firebird root (the engine's configuration and character-set library) are copied into a
// folder that only root can change, so that nobody who can write the program folder (the
// desktop's users, the service's own account) can change what the service loads. The
// program folder keeps the configuration, the daily logs and the engine's lock folder,
// shared with the desktop program through the service account's group.
#include "service/service_account.h"

#include <QString>

// OSTRAVELT_SERVICE_BIN_DIR, or /usr/local/lib/ostravelt.
QString PastaInstalacaoServico();
QString ExecutavelServicoInstalado();    // <installation folder>/OstraveltService
QString RaizFirebirdServico();           // <installation folder>/firebird
QString PastaBloqueiosFirebird(const QString& pastaPrograma);   // <program folder>/firebird/lock

// Empty when the folder and every folder above it can be changed by root alone (owned
// by root, writable by nobody else unless sticky); otherwise the message naming the one
// that fails.
QString VerificarPastaSoRoot(const QString& pasta);

// Copies the program into the installation folder and writes its Firebird root anew,
// all owned by root and read-only to everyone else. Empty, or the error.
QString InstalarProgramaServico(const QString& executavel);

// Gives the account what the service must reach in the program folder: the folder itself
// (read, with new files taking its group), the configuration (read), the logs folder
// and the engine's lock folder (write), and a local knowledge-base file named in the
// configuration (read and write). Empty, or the errors.
QString PrepararPastaPrograma(const QString& pastaPrograma, const ContaServico& conta);

// Removes what InstalarProgramaServico wrote.
void RemoverProgramaServico();
