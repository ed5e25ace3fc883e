#pragma once
// The unprivileged account the installed service runs as: the one named at --install,
// or "ostravelt", created as a system account without a login when missing. Never root.
#include <QString>
#include <optional>
#include <sys/types.h>

inline constexpr const char* kUsuarioServicoPadrao = "ostravelt";

struct ContaServico {
    QString usuario;
    QString grupo;      // the account's primary group
    uid_t uid = 0;
    gid_t gid = 0;
};

// The account of that name, if it exists.
std::optional<ContaServico> LerContaServico(const QString& usuario);

// The account, created when missing (useradd --system, its own group, no home, no
// shell). On failure returns nothing and says why in erro; an account with user id 0
// is refused.
std::optional<ContaServico> ObterContaServico(const QString& usuario, QString& erro);
