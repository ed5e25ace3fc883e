// The step-4 frame's " Re&lac. Tabelas": links every target table to the same-named
// source table and maps their same-named fields (RelacionarTabelasDataPump).
#include "desktop/wizard/step4/relacionar_tabelas.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

void TfrmFrameGetSetSelTablesConv::btnDataPumpClick() { RelacionarTabelasDataPump(*this); }
