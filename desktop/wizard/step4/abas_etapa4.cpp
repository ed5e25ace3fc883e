// The tabs of step 4, one line each (see README.md of this folder):
//     frame.instalarAba(PaginaEtapa4::SQLOrigem, std::make_unique<AbaSQLOrigem>(frame));
#include "desktop/wizard/step4/abas_etapa4.h"

#include "desktop/wizard/step4/aba_gatilhos.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

void instalarAbasEtapa4(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.instalarAba(PaginaEtapa4::Gatilhos, std::make_unique<AbaGatilhos>(frame));
}

FabricaAbaDepara fabricaAbaDepara()
{
    return {};
}
