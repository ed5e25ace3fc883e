/*
 * A borderless frame base that keeps the data module for its step frames.
 */
#include "desktop/base/tfrm_frame_principal.h"

TfrmFramePrincipal::TfrmFramePrincipal(TDMOstravelt& dm, QWidget* parent) : QFrame(parent), dm_(dm)
{
    setFrameShape(QFrame::NoFrame);
    resize(320, 240);
}
