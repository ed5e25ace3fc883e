#pragma once
// TfrmRequisitos ("Requisitos Mínimos de Sistema"): a fixed, read-only text with the
// minimum requirements of this program on this platform. Not modal; created at the first
// use and kept by the main window.
#include "desktop/base/tfrm_comum.h"

#include <memory>

namespace Ui {
class TfrmRequisitos;
}

class TfrmRequisitos : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmRequisitos(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmRequisitos() override;

    // The text shown, as plain text.
    QString texto() const;

private:
    std::unique_ptr<Ui::TfrmRequisitos> ui_;
};
