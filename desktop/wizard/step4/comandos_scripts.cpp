/*
 * Registers "btnExecutarScript", which opens the saved-scripts window. The window gets the current
 * project, both base kinds from a snapshot of the module context taken at click time, and the
 * texts of both table lists.
 */
#include "desktop/wizard/step4/comandos_scripts.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/tfrm_execute_script.h"

void ligarComandosScripts(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.disponibilizar(QStringLiteral("btnExecutarScript"), [&frame] {
        TDMOstravelt& dm = frame.modulo();
        const ContextoExecucao c = dm.contexto().snapshot();
        // Modal; the window goes when it is closed.
        auto* janela = new TfrmExecuteScript(dm, c.ConversaoAtualId, c.TipoBaseOrigem, c.TipoBaseDestino,
                                             frame.lstBoxTablesOrigem()->texto(), frame.lstBoxTablesDest()->texto(),
                                             &frame);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->open();
    });
}
