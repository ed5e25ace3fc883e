#include "desktop/run/run_connection_copies.h"

#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "engine/run/conversion_thread.h"

namespace {

// The open connection of one side; raises when the kind is unknown or it is not open.
const DbConnection& ladoAberto(TDMOstravelt& dm, const QString& tipo, bool origem)
{
    const std::optional<Layer> layer = GetClasseConexao(tipo.trimmed());
    if (!layer)
        throw ErroOstravelt(QStringLiteral("Tipo de base desconhecido: %1.").arg(tipo.trimmed()));
    DbConnection& conexao = ConexaoDoModulo(dm, *layer, origem);
    if (!conexao.connected())
        throw ErroOstravelt(QStringLiteral("A conexão com a base de dados (%1) não foi aberta.").arg(tipo.trimmed()));
    return conexao;
}

}  // namespace

void CopiarConexoesExecucao(TDMOstravelt& dm, const ContextoExecucao& contexto, CamposExecutarScript& campos)
{
    const DbConnection& origem = ladoAberto(dm, contexto.TipoBaseOrigem, true);
    const DbConnection& destino = ladoAberto(dm, contexto.TipoBaseDestino, false);
    if (!dm.SQLConectionBaseOstravelt().connected())
        throw ErroOstravelt(QStringLiteral("A conexão com a base de conhecimento não foi aberta."));

    if (origem.layer() == Layer::Zeos)
        campos.ZConnectOrig = CopiarConexao(origem);
    else
        campos.CustomConectOrg = CopiarConexao(origem);
    // An ADO target gets its copy too: the run never reaches back into the data module.
    if (destino.layer() == Layer::Zeos)
        campos.ZConnectDest = CopiarConexao(destino);
    else
        campos.CustomConectDest = CopiarConexao(destino);
    campos.CustomConectVesk = CopiarConexao(dm.SQLConectionBaseOstravelt());
}
