/*
 * Puts the mappings window into a step-4 page and keeps that page in line with how many mappings
 * the project has. AtualizarAbaDepara counts the VESK_FROMTO_SETTINGS rows of the current project.
 * It drops the page when that page is stale, when a rebuild is asked for, or when there are none.
 * Otherwise it reloads the surviving page or installs a new one. ligarComandosDepara registers the
 * grid menu's two Depara commands.
 */
#include "desktop/wizard/step4/aba_depara.h"

#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_count.h"
#include "desktop/wizard/step4/abas_etapa4.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/mappings/abas_depara.h"
#include "editors/mappings/comandos_depara.h"
#include "editors/mappings/tfrm_from_to_all.h"

#include <QTabWidget>

AbaDepara::AbaDepara(TfrmFrameGetSetSelTablesConv& frame, QWidget* pagina)
    : form_(AbrirDeparaNaPagina(frame.modulo(), *pagina))
{
}

bool AbaDepara::filtrarPorTabela(int tabelaId) { return FiltrarAbasDepara(*form_, tabelaId); }

// This count of inner tabs is what AtualizarAbaDepara compares with the database count.
int AbaDepara::quantidadeDeparas() const { return form_->pgControlFromToAll()->count(); }

void AtualizarAbaDepara(TfrmFrameGetSetSelTablesConv& frame, bool reconstroi)
{
    TDMOstravelt& dm = frame.modulo();
    const qint64 deparas =
        GetQtdRegistros(QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("Firebird"), &dm.SQLConectionBaseOstravelt(),
                        QStringLiteral("VESK_CONVERSAO_ID = ?"), false, nullptr, {dm.contexto().snapshot().ConversaoAtualId});
    AbaEtapa4* atual = frame.aba(PaginaEtapa4::Depara);
    // A page with no tab, or with a tab count that differs, is dropped: 3 inner tabs against 4
    // rows removes it.
    if (frame.paginaDepara() && (!atual || atual->quantidadeDeparas() != deparas))
        frame.removerPaginaDepara();
    if (reconstroi)
        frame.removerPaginaDepara();
    if (deparas <= 0) {
        frame.removerPaginaDepara();
        return;
    }
    // A surviving page only has its mappings reloaded; otherwise a new page is created and the
    // factory's tab is installed on it.
    if (dynamic_cast<AbaDepara*>(frame.aba(PaginaEtapa4::Depara)))
        AbrirDeparaNaPagina(dm, *frame.paginaDepara());   // the same page: its mappings again
    else
        frame.instalarAbaDepara(fabricaAbaDepara()(frame, frame.criarPaginaDepara()));
    // The step goes back to page 0 after every update with mappings.
    frame.cxPgControl()->setCurrentIndex(0);
}

void ligarComandosDepara(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.disponibilizar(QStringLiteral("Manutencao1"), [&frame] { ComandoManutencaoDepara(frame.modulo(), &frame); });
    frame.disponibilizar(QStringLiteral("Configurao1"), [&frame] {
        // The command reads the context at the moment it runs, so it uses the project that is
        // current then, not the one current at registration.
        const ContextoExecucao c = frame.modulo().contexto().snapshot();
        ParametrosConfiguracaoDepara p;
        p.conversaoId = c.ConversaoAtualId;
        p.tabelasDestino = frame.lstBoxTablesDest()->texto();
        p.tabelasOrigem = frame.lstBoxTablesOrigem()->texto();
        p.tipoBaseDestino = c.TipoBaseDestino;
        p.tipoBaseOrigem = c.TipoBaseOrigem;
        p.tabelaDestino = frame.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed();
        p.sqlOrigem = frame.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM")).toString();
        p.tabelaId = frame.tabelaAtualId();
        // The callback rebuilds as the flag asks, then clears the SQL completion list and updates
        // the editor keywords, each only if the frame has set that hook.
        ComandoConfiguracaoDepara(frame.modulo(), &frame, p, [&frame](bool reconstroi) {
            AtualizarAbaDepara(frame, reconstroi);
            if (frame.LimparListaCompletarSQL)
                frame.LimparListaCompletarSQL();
            if (frame.AtualizarPalavrasChaveEditor)
                frame.AtualizarPalavrasChaveEditor();
        });
    });
}
