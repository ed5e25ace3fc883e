#pragma once
// TfrmFrameLembrete: step 3: the project's reminder.
// Until its own work fills it, the frame says what it will hold.
#include "desktop/base/tfrm_frame_principal.h"

class TfrmFrameLembrete : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameLembrete(TDMOstravelt& dm, QWidget* parent = nullptr);
    // SetLembrete: saves the reminder of the current project (run when the program closes
    // on this step). Nothing to save until the reminder editor is here.
    void SetLembrete() {}
};
