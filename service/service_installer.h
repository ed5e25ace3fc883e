#pragma once
// Installs and removes the systemd unit of the service (the --install and --uninstall
// switches). The unit runs the program in the foreground and stops it with SIGTERM.
#include <QString>

inline constexpr const char* kNomeServico = "ServiceOstravelt";
inline constexpr const char* kNomeExibicaoServico = "Ostravelt Service Windows";

// The unit's text for the given program file and folder.
QString TextoUnidadeSystemd(const QString& executavel, const QString& pasta);

// Folder of the unit files: OSTRAVELT_SYSTEMD_DIR or /etc/systemd/system.
QString PastaUnidadesSystemd();

// Writes (or removes) the unit and, when systemctl is at hand and the folder is the
// system's, reloads systemd and enables (or disables) the service. Returns a message
// for the user; ok tells whether it worked.
QString InstalarServico(const QString& executavel, bool& ok);
QString DesinstalarServico(bool& ok);
