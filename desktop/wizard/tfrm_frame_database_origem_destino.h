#pragma once
// TfrmFrameDataBaseOrigemDestino: step 2: the source and target databases of the current project.
// Until its own work fills it, the frame says what it will hold.
#include "desktop/base/tfrm_frame_principal.h"

class TfrmFrameDataBaseOrigemDestino : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameDataBaseOrigemDestino(TDMOstravelt& dm, QWidget* parent = nullptr);
};
