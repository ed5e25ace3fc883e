#include "desktop/wizard/tfrm_frame_database_origem_destino.h"

#include "desktop/base/pending_feature.h"

TfrmFrameDataBaseOrigemDestino::TfrmFrameDataBaseOrigemDestino(TDMOstravelt& dm, QWidget* parent) : TfrmFramePrincipal(dm, parent)
{
    mostrarConteudoFuturo(this, QStringLiteral("Aqui ficarão as conexões de origem e de destino do projeto: o tipo de cada base, o servidor, o banco, o usuário e a senha, com Testar e Conectar."));
}
