/*
 * Maps a kind name to its access layer through LayerOfName.
 */
#include "dbaccess/connection/access_layers.h"

std::optional<Layer> GetClasseConexao(const QString& ATipoBase)
{
    return LayerOfName(ATipoBase);
}
