#pragma once
// Installs and removes the systemd unit of the service (the --install and --uninstall
// switches). Installing (as root) takes or creates the service's unprivileged account,
// copies the program and its Firebird root where only root can change them, opens to the
// account's group what the service reads and writes in the program folder, and writes a
// unit that runs the program in the foreground as that account, confined by systemd's
// sandboxing, and stops it with SIGTERM.
#include "service/service_account.h"

#include <QString>

inline constexpr const char* kNomeServico = "ServiceOstravelt";
inline constexpr const char* kNomeExibicaoServico = "Ostravelt Service Windows";

// What the unit names.
struct UnidadeServico {
    QString executavel;      // the installed copy of the program
    QString pasta;           // the program folder (OSTRAVELT_HOME of the service)
    QString usuario;
    QString grupo;
    QString raizFirebird;    // the service's own Firebird root
};

// The unit's text.
QString TextoUnidadeSystemd(const UnidadeServico& unidade);

// Folder of the unit files: OSTRAVELT_SYSTEMD_DIR or /etc/systemd/system.
QString PastaUnidadesSystemd();

// Installs for the account (empty: "ostravelt") and, when systemctl is at hand and the
// folder is the system's, reloads systemd and enables the service. Returns a message for
// the user; ok tells whether it worked.
QString InstalarServico(const QString& executavel, const QString& usuario, bool& ok);
QString DesinstalarServico(bool& ok);
