/*
 * Holds the default name lookup for every staged source and the size-and-time signature that
 * file-based sources use.
 */
#include "dbaccess/staged/staged_source.h"

#include <QDateTime>
#include <QFileInfo>

std::optional<QString> StagedSource::resolver(const QString& nomeEscrito) const
{
    // Returns the first listed table equal to the written name, ignoring case.
    for (const QString& t : tabelas())
        if (t.compare(nomeEscrito, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

QString AssinaturaArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    // A missing file gives an empty signature.
    if (!info.exists())
        return {};
    return QString::number(info.size()) + QLatin1Char(';')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
}
