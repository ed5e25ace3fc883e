/*
 * Sends one datagram with the given text to the Unix socket named by NOTIFY_SOCKET, without
 * waiting for an answer.
 */
#include "service/systemd_notify.h"

#include <QtGlobal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

void NotificarSystemd(const QByteArray& estado)
{
    const QByteArray caminho = qgetenv("NOTIFY_SOCKET");
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // If the variable is missing, or the path does not fit in sun_path, nothing is sent.
    if (caminho.isEmpty() || size_t(caminho.size()) >= sizeof endereco.sun_path)
        return;
    std::memcpy(endereco.sun_path, caminho.constData(), size_t(caminho.size()));
    // A name starting with "@" is in the abstract namespace: its first byte is NUL.
    if (endereco.sun_path[0] == '@')
        endereco.sun_path[0] = '\0';
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    // The address length covers only the path's own bytes, with no trailing NUL, which an abstract
    // name needs.
    const socklen_t tamanho = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(caminho.size()));
    // The result is ignored because a notification nobody receives changes nothing for the
    // service.
    [[maybe_unused]] const auto enviados =
        ::sendto(s, estado.constData(), size_t(estado.size()), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&endereco), tamanho);
    ::close(s);
}
