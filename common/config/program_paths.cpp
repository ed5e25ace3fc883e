/*
 * Finds the program folder and builds the fixed paths by appending a name to it, so every path
 * follows OSTRAVELT_HOME when set.
 */
#include "common/config/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString PastaPrograma()
{
    const QString home = qEnvironmentVariable("OSTRAVELT_HOME").trimmed();
    if (!home.isEmpty())
        return QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication, the resolved /proc/self/exe path loses its last component, e.g.
    // /opt/app/bin/prog gives /opt/app/bin.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString CaminhoArquivoConfiguracao() { return PastaPrograma() + QStringLiteral("/Ostravelt.cfg"); }
QString PastaDados() { return PastaPrograma() + QStringLiteral("/Dados"); }
QString PastaDepara() { return PastaPrograma() + QStringLiteral("/Depara"); }
QString PastaLogs() { return PastaPrograma() + QStringLiteral("/Logs"); }
