#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"

#include "desktop/base/pending_feature.h"

TfrmFrameSelTabelasConverte::TfrmFrameSelTabelasConverte(TDMOstravelt& dm, QWidget* parent) : TfrmFramePrincipal(dm, parent)
{
    mostrarConteudoFuturo(this, QStringLiteral("Aqui ficarão as tabelas finalizadas do projeto e a escolha das que serão convertidas."));
}
