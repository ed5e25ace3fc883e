/*
 * Maps a layer and a side to one of the data module's six connections. Ado, and any value outside
 * the switch, reaches the ADO pair at the end.
 */
#include "dbaccess/connection/module_connections.h"

#include "common/runtime/dm_ostravelt.h"

DbConnection& ConexaoDoModulo(TDMOstravelt& dm, Layer layer, bool origem)
{
    switch (layer) {
    case Layer::DbExpress:
        return origem ? dm.SQLConectionBaseOrigem() : dm.SQLConectionBaseDestino();
    case Layer::Zeos:
        return origem ? dm.ZConnectionOrigem() : dm.ZConnectionDestino();
    case Layer::Ado:
        break;
    }
    return origem ? dm.ADOConectionOrigem() : dm.ADOConectionDestino();
}
