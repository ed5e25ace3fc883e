// Entry point of every test program: a QApplication (offscreen) and a Firebird root
// shared by the test processes of one run, prepared before the first Firebird call.
#include "common/kb/firebird_environment.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("OSTRAVELT_FIREBIRD_ROOT"))
        qputenv("OSTRAVELT_FIREBIRD_ROOT",
                QFile::encodeName(QDir::tempPath() + QStringLiteral("/ostravelt-tests-firebird-%1").arg(::getuid())));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/ostravelt-tests-runtime-%1").arg(::getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QApplication app(argc, argv);
    PrepararAmbienteFirebird();
    ::testing::InitGoogleTest(&argc, argv);
    const int resultado = RUN_ALL_TESTS();
    EncerrarFirebird();
    return resultado;
}
