#pragma once
// TfrmFrameGetSetSelTablesConv: step 4: the table links, source SQL, field mapping and hook scripts.
// Until its own work fills it, the frame says what it will hold.
#include "desktop/base/tfrm_frame_principal.h"
#include <QStringList>

class TfrmFrameGetSetSelTablesConv : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameGetSetSelTablesConv(TDMOstravelt& dm, QWidget* parent = nullptr);
    // ListTabelasSel: the tables selected in the step's lists.
    QStringList ListTabelasSel;
};
