/*
 * Registers the data-browser and diagram items and fills the frame's two completion-list hooks.
 * The browser items take their table either from the current link's target or from a list's
 * focused item. When none is available, they end with a warning and a CancelamentoSilencioso.
 * LimparListaCompletarSQL empties both sides' completion sources, and AtualizarPalavrasChaveEditor
 * reloads the source side's words. recarregarPalavrasAoFechar runs that second hook each time a
 * given dialog finishes.
 */
#include "desktop/wizard/step4/comandos_ferramentas.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "common/ui/uihooks.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/completion_source.h"
#include "editors/dictionary/tfrm_diagrama.h"
#include "editors/project/tfrm_aux_consulta_dados.h"

#include <QDialog>

namespace {

// The browser of a table, modal over the frame; it frees itself when closed.
void abrirNavegador(TfrmFrameGetSetSelTablesConv& frame, const QString& tabela, const QString& lado)
{
    // The side string, "Origem" or "Destino", is passed as given and selects which base the
    // browser reads.
    auto* navegador = new TfrmAuxConsultaDados(frame.modulo(), tabela, lado, &frame);
    navegador->open();
}

// The focused item's table of a list, or the warning, the focus on the list and a silent end.
QString tabelaFocada(TfrmFrameGetSetSelTablesConv& frame, ListaTabelasEtapa4* lista, const QString& aviso)
{
    const QString nome = lista->nomeFocado();
    // An empty name means no item is focused.
    if (nome.isEmpty()) {
        frame.ui().mostrarAviso(aviso);
        // The focus is put back on the list, then the throw ends the command without a further
        // message.
        lista->setFocus();
        throw CancelamentoSilencioso();
    }
    return nome;
}

}  // namespace

void ligarComandosFerramentas(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.disponibilizar(QStringLiteral("VisualizarDadosTabela1"), [&frame] {
        // An id of 0 means there is no current link; the target name is read only after this
        // check.
        if (frame.tabelaAtualId() == 0) {
            frame.ui().mostrarAviso(QStringLiteral("Não à Dados Disponível para Consulta."));
            throw CancelamentoSilencioso();
        }
        abrirNavegador(frame, frame.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed(),
                       QStringLiteral("Destino"));
    });
    frame.disponibilizar(QStringLiteral("VisualizarDadosTabelaOrigem1"), [&frame] {
        const QString tabela = tabelaFocada(frame, frame.lstBoxTablesOrigem(),
                                            QStringLiteral("Selecione uma Tabela para Configura-la."));
        // The flag is set only for the source-side browser, and before the browser opens.
        frame.RecarregarCampos = true;
        abrirNavegador(frame, tabela, QStringLiteral("Origem"));
    });
    frame.disponibilizar(QStringLiteral("VisualizarDadosTabelaDestino1"), [&frame] {
        abrirNavegador(frame,
                       tabelaFocada(frame, frame.lstBoxTablesDest(), QStringLiteral("Selecione uma Tabela para Visualizá-la.")),
                       QStringLiteral("Destino"));
    });
    frame.disponibilizar(QStringLiteral("VisualizarDiagrama1"), [&frame] {
        // The diagram is given the links dataset itself.
        auto* diagrama = new TfrmDiagrama(frame.modulo(), frame.cdsConvTabelas(), &frame);
        diagrama->open();
    });

    // "&Atualizar", a project change and a new connection empty the completion lists; the
    // source SQL editor's words: the source kind's, the source tables, the link's target fields.
    frame.LimparListaCompletarSQL = [&frame] {
        // Both sides are emptied, "Origem" first.
        for (const char* lado : {"Origem", "Destino"})
            FonteCompletarSQL::doLado(frame.modulo(), QLatin1String(lado)).esvaziar();
    };
    frame.AtualizarPalavrasChaveEditor = [&frame] {
        // Only the source side is reloaded, with the current link's trimmed target table, the
        // source list's text, false and "Destino".
        FonteCompletarSQL::doLado(frame.modulo(), QStringLiteral("Origem"))
            .carregar(frame.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed(),
                      frame.lstBoxTablesOrigem()->texto(), false, QStringLiteral("Destino"));
    };
}

void recarregarPalavrasAoFechar(TfrmFrameGetSetSelTablesConv& frame, QDialog& janela)
{
    // The frame is the connection's context, so the slot is dropped if the frame goes first; an
    // unset hook is skipped, and a set one runs through runGuarded with the frame's ui.
    QObject::connect(&janela, &QDialog::finished, &frame, [&frame] {
        if (frame.AtualizarPalavrasChaveEditor)
            runGuarded(frame.ui(), frame.AtualizarPalavrasChaveEditor);
    });
}
