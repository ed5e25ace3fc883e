/*
 * Finds the data module's connection for one side from that side's base kind in a context
 * snapshot, then lists its tables through the catalogue, on a clone when asked. The connection's
 * layer decides which of ListaTabelas' two connection parameters gets it.
 */
#include "desktop/wizard/step4/listas_etapa4.h"

#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_tables.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/connection/module_connections.h"

namespace {
QString tipoDoLado(TDMOstravelt& dm, TTypeConnection lado)
{
    const ContextoExecucao c = dm.contexto().snapshot();
    return lado == TTypeConnection::tcDestino ? c.TipoBaseDestino : c.TipoBaseOrigem;
}
}  // namespace

DbConnection* ConexaoDoLado(TDMOstravelt& dm, TTypeConnection lado)
{
    const std::optional<Layer> camada = GetClasseConexao(tipoDoLado(dm, lado));
    if (!camada)
        return nullptr;
    // A kind with no layer gives nullptr. The flag is true for every side except tcDestino.
    return &ConexaoDoModulo(dm, *camada, lado != TTypeConnection::tcDestino);
}

QStringList ListarTabelasLado(TDMOstravelt& dm, TTypeConnection lado, bool clonar)
{
    const QString tipo = tipoDoLado(dm, lado);
    DbConnection* conexao = ConexaoDoLado(dm, lado);
    if (!conexao || !conexao->connected())
        return {};
    std::unique_ptr<DbConnection> clone;
    if (clonar) {
        // Zeos connections have their own clone function. If no clone is made, the listing falls
        // back to the original connection, and unique_ptr frees a clone on return.
        clone = conexao->layer() == Layer::Zeos ? ClonarConexaoZeos(*conexao) : ClonarConexao(*conexao, 0);
        if (clone)
            conexao = clone.get();
    }
    const LeitorConfiguracao configuracao = LeitorConfiguracaoBase(dm.SQLConectionBaseOstravelt(), dm.ui());
    const bool zeos = conexao->layer() == Layer::Zeos;
    // Exactly one of the two pointers is set, by the layer of the connection actually used.
    return ListaTabelas(tipo, zeos ? nullptr : conexao, zeos ? conexao : nullptr, configuracao);
}
