/*
 * Binds a new query to a connection chosen by side and layer: the caller's connection for that
 * side and layer comes first, then the data module's, and the query is built on the layer with
 * whatever was found. conexaoDaCamada reads the caller's struct, conexaoDoModulo reads the data
 * module, and the second overload only supplies the data module instance.
 */
#include "dbaccess/connection/query_factory.h"

#include "common/runtime/dm_ostravelt.h"

namespace {

DbConnection* conexaoDaCamada(const ConexoesCamadas& c, Layer layer)
{
    switch (layer) {
    case Layer::DbExpress:
        return c.dbExpress;
    case Layer::Ado:
        return c.ado;
    case Layer::Zeos:
        return c.zeos;
    }
    return nullptr;
}

DbConnection* conexaoDoModulo(TDMOstravelt* dm, Layer layer, int lado)
{
    if (!dm)
        return nullptr;
    // Only 1 counts as the source here; the caller has already limited lado to 1 or 2, so 2 takes
    // the target branch.
    const bool origem = lado == 1;
    switch (layer) {
    case Layer::DbExpress:
        return origem ? &dm->SQLConectionBaseOrigem() : &dm->SQLConectionBaseDestino();
    case Layer::Ado:
        return origem ? &dm->ADOConectionOrigem() : &dm->ADOConectionDestino();
    case Layer::Zeos:
        return origem ? &dm->ZConnectionOrigem() : &dm->ZConnectionDestino();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<ConnectionQuery> CriarQueryConexao(std::optional<Layer> AClasse, int ATipo,
                                                   const ConexoesCamadas& origem, const ConexoesCamadas& destino,
                                                   TDMOstravelt* dm)
{
    if (!AClasse)
        return nullptr;
    DbConnection* conexao = nullptr;
    // Any other ATipo, 0 say, leaves conexao null and the query is built unbound.
    if (ATipo == 1 || ATipo == 2) {
        conexao = conexaoDaCamada(ATipo == 1 ? origem : destino, *AClasse);
        if (!conexao)
            conexao = conexaoDoModulo(dm, *AClasse, ATipo);
    }
    auto query = std::make_unique<ConnectionQuery>(*AClasse, conexao);
    query->setForwardOnly(*AClasse == Layer::Ado);
    return query;
}

std::unique_ptr<ConnectionQuery> CriarQueryConexao(std::optional<Layer> AClasse, int ATipo,
                                                   const ConexoesCamadas& origem, const ConexoesCamadas& destino)
{
    return CriarQueryConexao(AClasse, ATipo, origem, destino, TDMOstravelt::instancia());
}
