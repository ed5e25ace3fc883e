#pragma once
// Tells systemd how the service stands (Type=notify): "READY=1" once it has started,
// "STATUS=<text>" for what keeps the schedules from running (a refused knowledge base, one
// that went away; an empty text once nothing does) and "STOPPING=1" when it begins to
// stop, as a datagram to the socket NOTIFY_SOCKET names.
// Without that variable (started by hand) nothing is sent. Failures are ignored: the
// service works the same whether systemd listens or not.
#include <QByteArray>

void NotificarSystemd(const QByteArray& estado);
