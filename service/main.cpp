// OstraveltService: runs in the foreground (systemd Type=notify) until SIGTERM or SIGINT.
#include "common/kb/firebird_environment.h"
#include "service/service_installer.h"
#include "service/service_ostravelt.h"
#include "service/systemd_notify.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// OSTRAVELT_SERVICE_CLOCK="hh:mm:ss" starts the time of day the schedules are compared with
// at that time, running on from there (tests run the real program without waiting for a
// minute to come round); otherwise the machine's clock.
TServiceOstravelt::Relogio relogioDoAmbiente()
{
    const QTime inicio = QTime::fromString(qEnvironmentVariable("OSTRAVELT_SERVICE_CLOCK"), QStringLiteral("hh:mm:ss"));
    if (!inicio.isValid())
        return {};
    auto decorrido = std::make_shared<QElapsedTimer>();
    decorrido->start();
    return [inicio, decorrido] { return inicio.addMSecs(int(decorrido->elapsed() % (24 * 3600 * 1000))); };
}

}  // namespace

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
        // --install [--usuario NAME]: the account the service runs as.
        QString usuario;
        for (int i = 0; i < argumentos.size(); ++i) {
            if (argumentos[i] == QLatin1String("--usuario"))
                usuario = argumentos.value(i + 1);
            else if (argumentos[i].startsWith(QLatin1String("--usuario=")))
                usuario = argumentos[i].mid(10);
        }
        bool ok = false;
        const QString mensagem = argumentos.contains(QStringLiteral("--install"))
            ? InstalarServico(QCoreApplication::applicationFilePath(), usuario, ok)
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
        NotificarSystemd("STOPPING=1");
        app.quit();
    });

    int resultado = 0;
    {
        TServiceOstravelt servico(nullptr, relogioDoAmbiente());
        servico.ServiceCreate();
        NotificarSystemd("READY=1");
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
