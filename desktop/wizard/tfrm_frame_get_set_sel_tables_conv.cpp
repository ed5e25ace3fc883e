#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

#include "desktop/base/pending_feature.h"

TfrmFrameGetSetSelTablesConv::TfrmFrameGetSetSelTablesConv(TDMOstravelt& dm, QWidget* parent) : TfrmFramePrincipal(dm, parent)
{
    mostrarConteudoFuturo(this, QStringLiteral("Aqui ficarão as ligações entre as tabelas de origem e de destino, o SQL de origem, o mapeamento dos campos e os gatilhos de cada tabela."));
}
