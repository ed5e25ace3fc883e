/*
 * Decodes a name again as UTF-8 only when its Latin-1 bytes form UTF-8 that encodes back to
 * exactly those bytes.
 */
#include "dbaccess/connection/firebird_names.h"

#include <QByteArray>

QString NomeFirebirdLido(const QString& lido)
{
    bool ascii = true;
    for (QChar c : lido) {
        // A character above Latin-1 cannot come from a Latin-1 decoding, so the name is kept as
        // read.
        if (c.unicode() >= 256)
            return lido;
        ascii = ascii && c.unicode() < 128;
    }
    if (ascii)
        return lido;
    const QByteArray bytes = lido.toLatin1();
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.toUtf8() == bytes && !utf8.contains(QChar::ReplacementCharacter) ? utf8 : lido;
}
