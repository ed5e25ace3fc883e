// OstraveltService: runs in the foreground (systemd Type=simple) until SIGTERM or SIGINT.
#include "common/kb/firebird_environment.h"
#include "service/service_installer.h"
#include "service/service_ostravelt.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/signalfd.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // SIGTERM and SIGINT are blocked in every thread (the embedded database engine installs
    // handlers of its own) and read from a signalfd by the event loop instead.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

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

    const int descritorSinais = ::signalfd(-1, &sinais, SFD_CLOEXEC);
    if (descritorSinais < 0)
        return 1;
    QSocketNotifier notificador(descritorSinais, QSocketNotifier::Read);
    QObject::connect(&notificador, &QSocketNotifier::activated, &app, [&] {
        signalfd_siginfo info;
        [[maybe_unused]] auto r = ::read(descritorSinais, &info, sizeof info);
        app.quit();
    });

    int resultado = 0;
    {
        TServiceOstravelt servico;
        servico.ServiceCreate();
        resultado = app.exec();
        if (!servico.ServiceDestroy()) {
            // A conversion is still inside a server statement after the time limit: end the
            // process now; its open transaction is rolled back by the database server.
            std::fflush(stderr);
            std::_Exit(resultado);
        }
    }
    ::close(descritorSinais);
    EncerrarFirebird();
    return resultado;
}
