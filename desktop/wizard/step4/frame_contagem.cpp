// The step-4 frame's row counting: "&Contar Registros" starts one counting thread per side
// on copies of the wizard's connections, a timer of the frame writes the counts the
// threads stored into the list items, and the status timer frees the buttons once both
// threads have ended (also after the thread manager finished one).
#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/connection_clone.h"
#include "desktop/wizard/step4/contagem_registros.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

#include <QPushButton>
#include <QTimer>

namespace {

QStringList nomesDaLista(const ListaTabelasEtapa4* lista) { return lista->nomes(); }

}  // namespace

// Reloads both lists first, which raises each side's generation, then locks the buttons and starts
// the status timer. After that it starts one counting thread for each side whose connection is
// connected. Each thread works on a copy of its connection, not on the wizard's own one.
void TfrmFrameGetSetSelTablesConv::btnContarClick()
{
    btnAtualizar1Click();
    TravarBtn(false);
    tmChkStatus_->start();
    const ContextoExecucao c = dm().contexto().snapshot();
    // The knowledge-base connection is copied only when it is connected; otherwise the threads get
    // no base.
    const std::optional<CopiaConexao> base =
        dm().SQLConectionBaseOstravelt().connected() ? std::optional(CopiarConexao(dm().SQLConectionBaseOstravelt()))
                                                     : std::nullopt;
    if (DbConnection* origem = ConexaoDoLado(dm(), TTypeConnection::tcOrigem); origem && origem->connected()) {
        ContagemTabelas::Parametros p;
        p.tipoBase = c.TipoBaseOrigem;
        p.conexao = CopiarConexao(*origem);
        p.base = base;
        // Only the source side reads DEFAULT_COLCHET_ODBC_ORG: its default "S" turns colchetes on,
        // and any other value turns them off.
        p.colchetes = GetConfiguracao(QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), QStringLiteral("S"),
                                      dm().SQLConectionBaseOstravelt(), ui())
                      == QLatin1String("S");
        p.tabelas = nomesDaLista(lstBoxTablesOrigem());
        // The generation taken here, after the reload above, lets aplicarContagens drop these
        // counts once the list is loaded again.
        p.geracao = geracaoLista_[0];
        ThreadContagemOrigem = TContTabOrigem::criar(std::move(p), dm().registroThreads());
        ThreadContagemOrigem->iniciar();
    }
    if (DbConnection* destino = ConexaoDoLado(dm(), TTypeConnection::tcDestino); destino && destino->connected()) {
        ContagemTabelas::Parametros p;
        p.tipoBase = c.TipoBaseDestino;
        p.conexao = CopiarConexao(*destino);
        p.base = base;
        p.tabelas = nomesDaLista(lstBoxTablesDest());
        p.geracao = geracaoLista_[1];
        ThreadContagemDestino = TContTabDest::criar(std::move(p), dm().registroThreads());
        ThreadContagemDestino->iniciar();
    }
    // tmContagens_ applies the stored counts through pintarContagens and stops itself once both
    // threads are gone.
    tmContagens_->start();
}

void TfrmFrameGetSetSelTablesConv::aplicarContagens(ContagemTabelas& thread, ListaTabelasEtapa4* lista)
{
    // Index 1 is the target side and 0 the source, matching geracaoLista_.
    const int lado = lista == lstBoxTablesDest() ? 1 : 0;
    for (const ContagemItem& c : thread.retirarContagens()) {
        // Counts of a list that was loaded again since are dropped.
        if (thread.geracao() != geracaoLista_[lado] || c.indice >= lista->count())
            continue;
        QListWidgetItem* item = lista->item(c.indice);
        const QString nome = thread.tabela(c.indice);
        // Beyond the generation, the item at that index must still name the table the thread
        // counted there.
        if (ListaTabelasEtapa4::nomeDoItem(item) != nome)
            continue;
        // An error text replaces the count for that item.
        if (c.erro.isEmpty())
            lista->mostrarContagem(c.indice, c.registros);
        else
            lista->mostrarFalhaContagem(c.indice, c.erro);
    }
}

void TfrmFrameGetSetSelTablesConv::pintarContagens()
{
    // Read the end first: every count stored before it is taken in the same pass.
    if (ThreadContagemOrigem) {
        const bool fim = ThreadContagemOrigem->terminou();
        aplicarContagens(*ThreadContagemOrigem, lstBoxTablesOrigem());
        // A thread is released only after the counts it stored before ending were applied.
        if (fim)
            ThreadContagemOrigem.reset();
    }
    if (ThreadContagemDestino) {
        const bool fim = ThreadContagemDestino->terminou();
        aplicarContagens(*ThreadContagemDestino, lstBoxTablesDest());
        if (fim)
            ThreadContagemDestino.reset();
    }
    if (!ThreadContagemOrigem && !ThreadContagemDestino)
        tmContagens_->stop();
}

void TfrmFrameGetSetSelTablesConv::TmChkStatusTimer()
{
    // Pending counts are applied first, which may release a finished thread and change the checks
    // below.
    pintarContagens();
    const bool origem = ThreadContagemOrigem != nullptr;
    const bool destino = ThreadContagemDestino != nullptr;
    // While both threads are held, the buttons wait until both report tsTerminated, and are
    // unlocked then only if btnAtualizar and btnContar are both disabled.
    if (origem && destino) {
        if (ThreadContagemOrigem->status() != TThreadStatus::tsTerminated
            || ThreadContagemDestino->status() != TThreadStatus::tsTerminated)
            return;
        if (!botao(QStringLiteral("btnAtualizar"))->isEnabled() && !botao(QStringLiteral("btnContar"))->isEnabled())
            TravarBtn(true);
        tmChkStatus_->stop();
        return;
    }
    // With one thread still held, the next tick checks again.
    if (origem || destino)
        return;
    // No thread is left, either because both ended and were applied or because none started, so
    // the buttons are unlocked.
    TravarBtn(true);
    tmChkStatus_->stop();
}

void TfrmFrameGetSetSelTablesConv::ligarTmChkStatus()
{
    // QTimer::start on a running timer restarts its interval, which this check avoids.
    if (!tmChkStatus_->isActive())
        tmChkStatus_->start();
}
