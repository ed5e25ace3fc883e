/*
 * Runs the given links through the conversion thread as step 6 starts one. The run gets the test's
 * base kinds and project, copies of its source, target and knowledge-base connections, and a log
 * kept in memory. It then waits for the thread and returns that log's lines joined by newlines.
 */
#include "tests/desktop/wizard/step4_run.h"

#include "common/runtime/thread_registry.h"
#include "common/ui/memo_log.h"
#include "dbaccess/connection/connection_clone.h"
#include "engine/run/conversion_thread.h"

#include <gtest/gtest.h>

QString ExecutarLigacoesNaThread(ProjetoEtapa4& p, const QString& tabelas, int tipoExecucao)
{
    CamposExecutarScript c;
    c.TipoExecucao = tipoExecucao;
    c.AbortScriptErros = true;
    c.NumMaxErros = 10;
    c.CommitarCadaRegt = 100;
    c.TpBaseOrg = p.origem.tipoBase();
    c.TpBaseDest = p.destino.tipoBase();
    c.TipoBaseDestino = p.destino.tipoBase();
    c.ConversaoId = p.projeto;
    c.TabelasSelecionadas = tabelas;
    const CopiaConexao origem = CopiarConexao(p.origem.conexao());
    const CopiaConexao destino = CopiarConexao(p.destino.conexao());
    (origem.layer == Layer::Zeos ? c.ZConnectOrig : c.CustomConectOrg) = origem;
    (destino.layer == Layer::Zeos ? c.ZConnectDest : c.CustomConectDest) = destino;
    c.CustomConectVesk = CopiarConexao(p.kb.conexao());
    auto log = std::make_shared<MemoLista>();
    c.controles.MemLogs = log;
    RegistroThreads registro;
    auto thread = TExecutarScript::criar(c, registro, p.t.ui);
    thread->iniciar();
    // The wait lasts up to 300000 ms (5 min). A timeout fails the test, but the log so far is
    // still returned.
    EXPECT_TRUE(thread->aguardarTermino(300000));
    return log->linhas().join(QLatin1Char('\n'));
}
