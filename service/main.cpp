// OstraveltService: runs in the foreground (systemd Type=simple) until SIGTERM or SIGINT.
#include "common/firebird_environment.h"
#include "service/service_installer.h"
#include "service/service_ostravelt.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int sinalPipe[2] = {-1, -1};

void aoReceberSinal(int)
{
    const char c = 1;
    [[maybe_unused]] auto r = ::write(sinalPipe[1], &c, 1);
}
}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    if (argumentos.contains(QStringLiteral("--install")) || argumentos.contains(QStringLiteral("--uninstall"))) {
        bool ok = false;
        const QString mensagem = argumentos.contains(QStringLiteral("--install"))
            ? InstalarServico(QCoreApplication::applicationFilePath(), ok)
            : DesinstalarServico(ok);
        std::fprintf(ok ? stdout : stderr, "%s\n", qPrintable(mensagem));
        return ok ? 0 : 1;
    }
    PrepararAmbienteFirebird();

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinalPipe) != 0)
        return 1;
    struct sigaction acao {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
    QSocketNotifier notificador(sinalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notificador, &QSocketNotifier::activated, &app, [&] {
        char c;
        [[maybe_unused]] auto r = ::read(sinalPipe[0], &c, 1);
        app.quit();
    });

    int resultado = 0;
    {
        TServiceOstravelt servico;
        servico.ServiceCreate();
        resultado = app.exec();
    }
    return resultado;
}
