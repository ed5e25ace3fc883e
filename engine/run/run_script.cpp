/*
 * Builds a run's field-code script object and fills its code connection with both sides' kinds and
 * connections, each placed by access layer.
 */
#include "engine/run/run_script.h"

#include "engine/run/run_status.h"
#include "engine/script/code_implement.h"

namespace {

// Sets only the slot matching the connection's layer and leaves the other two as they were. A null
// connection sets none.
void ligar(DbConnection* conexao, DbConnection*& dbx, DbConnection*& ado, DbConnection*& zeos)
{
    if (!conexao)
        return;
    switch (conexao->layer()) {
    case Layer::DbExpress: dbx = conexao; break;
    case Layer::Ado: ado = conexao; break;
    case Layer::Zeos: zeos = conexao; break;
    }
}

}  // namespace

std::unique_ptr<TCodeImplement> CriarScriptExecucao(const EntradaScriptExecucao& e)
{
    auto script = std::make_unique<TCodeImplement>(DonoScript::Aplicacao, e.log, e.conversaoId, 0, e.vesk, e.threadId, true);
    if (e.thread)
        script->setStopRequest(e.thread->sinalParada());
    script->setTimeLimitMs(TCodeImplement::kPrazoCodigoCampoMs);
    // The slots are emptied first, so after the two ligar calls only the slots matching each
    // side's layer hold a connection.
    script->ClearConnections();
    TCodeConnection& cc = script->CodeConnection();
    cc.TypeConnectionOr = e.tipoOrigem;
    cc.TypeConnectionDs = e.tipoDestino;
    ligar(e.origem, cc.SQLConnectionOr, cc.AdoConnectionOr, cc.ZConnectonOr);
    ligar(e.destino, cc.SQLConnectionDs, cc.AdoConnectionDs, cc.ZConnectonDs);
    return script;
}
