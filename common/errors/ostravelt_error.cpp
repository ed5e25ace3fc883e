/*
 * Reads the message out of any exception and writes the warning line that a catch which goes on
 * without the error leaves behind.
 */
#include "common/errors/ostravelt_error.h"

#include <QtGlobal>

QString TextoErro(const std::exception& e)
{
    if (const auto* nosso = dynamic_cast<const ErroOstravelt*>(&e))
        return nosso->texto();
    return QString::fromUtf8(e.what());
}

void RegistrarErroDescartado(const char* onde, const std::exception& e)
{
    qWarning("%s: %s", onde, qUtf8Printable(TextoErro(e)));
}

void RegistrarErroDescartado(const char* onde)
{
    qWarning("%s: erro desconhecido", onde);
}
