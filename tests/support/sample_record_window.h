#pragma once
// A record window built on TfrmPadrao as every real one is (an edit panel .ui plus a few
// overrides), over the ignored-errors dataset of one project: a choice on the first tab,
// a required text on the second. The base-window tests and the screenshots use it.
#include "desktop/base/tfrm_padrao.h"

#include <memory>

namespace Ui {
class SampleRecordWindow;
}

class SampleRecordWindow : public TfrmPadrao {
    Q_OBJECT
public:
    SampleRecordWindow(TDMOstravelt& dm, int projeto, QWidget* parent = nullptr);
    ~SampleRecordWindow() override;

protected:
    void btnNovoClick() override;

private:
    std::unique_ptr<Ui::SampleRecordWindow> ui_;
    int projeto_;
};
