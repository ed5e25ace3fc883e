#pragma once
// TfrmFrameSelTabelasConverte: step 5: the tables to run.
// Until its own work fills it, the frame says what it will hold.
#include "desktop/base/tfrm_frame_principal.h"

class TfrmFrameSelTabelasConverte : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameSelTabelasConverte(TDMOstravelt& dm, QWidget* parent = nullptr);
};
