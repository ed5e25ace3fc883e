#include "desktop/wizard/tfrm_frame_lembrete.h"

#include "desktop/base/pending_feature.h"

TfrmFrameLembrete::TfrmFrameLembrete(TDMOstravelt& dm, QWidget* parent) : TfrmFramePrincipal(dm, parent)
{
    mostrarConteudoFuturo(this, QStringLiteral("Aqui ficará o lembrete do projeto, um texto formatado guardado na base de conhecimento."));
}
