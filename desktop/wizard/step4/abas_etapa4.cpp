// The tabs of step 4, one line each (see README.md of this folder):
//     frame.instalarAba(PaginaEtapa4::SQLOrigem, std::make_unique<AbaSQLOrigem>(frame));
#include "desktop/wizard/step4/abas_etapa4.h"

#include "desktop/wizard/step4/aba_condicao_limpar.h"
#include "desktop/wizard/step4/aba_depara.h"
#include "desktop/wizard/step4/aba_gatilhos.h"
#include "desktop/wizard/step4/aba_mapeamento_campos.h"
#include "desktop/wizard/step4/aba_sql_origem.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

#include <memory>

// Each page key is paired with one new tab object, passed to the frame as a unique_ptr, and the
// tabs are installed in the order of these lines.
void instalarAbasEtapa4(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.instalarAba(PaginaEtapa4::SQLOrigem, std::make_unique<AbaSQLOrigem>(frame));
    frame.instalarAba(PaginaEtapa4::MapeamentoCampos, std::make_unique<AbaMapeamentoCampos>(frame));
    frame.instalarAba(PaginaEtapa4::CondicaoLimpar, std::make_unique<AbaCondicaoLimpar>(frame));
    frame.instalarAba(PaginaEtapa4::Gatilhos, std::make_unique<AbaGatilhos>(frame));
}

// Builds nothing itself: the returned lambda is run later with the frame and the page widget, and
// it yields an AbaDepara over that page.
FabricaAbaDepara fabricaAbaDepara()
{
    return [](TfrmFrameGetSetSelTablesConv& frame, QWidget* pagina) { return std::make_unique<AbaDepara>(frame, pagina); };
}
