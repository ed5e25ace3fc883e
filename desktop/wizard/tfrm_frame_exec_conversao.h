#pragma once
// TfrmFrameExecConversao: step 6: the run with its log, figures and progress.
// Until its own work fills it, the frame says what it will hold.
#include "desktop/base/tfrm_frame_principal.h"

class TfrmFrameExecConversao : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameExecConversao(TDMOstravelt& dm, QWidget* parent = nullptr);
};
