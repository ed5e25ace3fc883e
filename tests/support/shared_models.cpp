/*
 * Keeps one model file per name and user in the temporary folder, made by the first caller under a
 * lock file. Each test then copies it into its own folder and gives the copy owner and group
 * permissions.
 */
#include "tests/support/shared_models.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

QString sharedModel(const QString& name, const std::function<void(const QString& path)>& make)
{
    const QString pasta = QDir::tempPath();
    // The user id in the name keeps the models of different users apart. For example, uid 1000 and
    // name x give ostravelt-modelo-1000-x.
    const QString nome = QStringLiteral("ostravelt-modelo-%1-%2").arg(::getuid()).arg(name);
    const QString modelo = pasta + QLatin1Char('/') + nome;
    QLockFile trava(modelo + QStringLiteral(".lock"));
    // A stale time of 0 turns off age-based takeover of the lock file.
    trava.setStaleLockTime(0);
    // Waits for any other holder; the lock is released when trava leaves scope, after the model is
    // in place.
    if (!trava.lock())
        throw std::runtime_error(("cannot lock the model " + name).toStdString());
    if (!QFileInfo::exists(modelo)) {
        // Made aside and renamed into place, so that no process ever copies half a model.
        QTemporaryDir temporaria(pasta + QStringLiteral("/ostravelt-modelo-XXXXXX"));
        const QString feito = temporaria.filePath(QStringLiteral("modelo"));
        make(feito);
        // The copy goes to a .tmp name beside the model and is then renamed over it. The build
        // folder is deleted when temporaria leaves scope.
        if (!QFile::copy(feito, modelo + QStringLiteral(".tmp"))
            || ::rename(QFile::encodeName(modelo + QStringLiteral(".tmp")).constData(), QFile::encodeName(modelo).constData()) != 0)
            throw std::runtime_error(("cannot keep the model " + name).toStdString());
    }
    return modelo;
}

QString copyOfSharedModel(const QString& model, const QString& path)
{
    if (!QFile::copy(model, path))
        throw std::runtime_error(("cannot copy " + model + " to " + path).toStdString());
    // Replaces whatever permissions the model had with owner and group read and write.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::WriteGroup);
    return path;
}
