// The items and buttons of step 4 that open other windows, one line per feature (see
// README.md of this folder); ligarComandosDDL, for one, calls
// frame.disponibilizar("CopiarDDL1", ...) in desktop/wizard/step4/comandos_ddl.cpp.
#include "desktop/wizard/step4/comandos_etapa4.h"

#include "desktop/wizard/step4/aba_depara.h"
#include "desktop/wizard/step4/comandos_anotacoes_dicionario.h"
#include "desktop/wizard/step4/comandos_codigo_campo.h"
#include "desktop/wizard/step4/comandos_csv.h"
#include "desktop/wizard/step4/comandos_ferramentas.h"
#include "desktop/wizard/step4/comandos_scripts.h"
#include "desktop/wizard/step4/comandos_validacoes.h"
#include "desktop/wizard/step4/comandos_variaveis.h"
#include "desktop/wizard/step4/ddl_destino.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

void instalarComandosEtapa4(TfrmFrameGetSetSelTablesConv& frame)
{
    ligarComandosDepara(frame);
    ligarComandosAnotacoesDicionario(frame);
    ligarComandosFerramentas(frame);
    ligarComandosCSV(frame);
    ligarComandosScripts(frame);
    ligarComandosVariaveis(frame);
    ligarComandosDDL(frame);
    ligarComandosCodigoCampo(frame);
    ligarComandosValidacoes(frame);
}
