#pragma once
// TfrmContato ("Contato Ostravelt"): how to reach the maker: the support and consultancy
// addresses, the web site and the social-network page. Not modal; created at the first
// use and kept by the main window.
#include "desktop/base/tfrm_comum.h"

#include <memory>

namespace Ui {
class TfrmContato;
}

class TfrmContato : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmContato(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmContato() override;

    void ImageFaceClick();

private:
    std::unique_ptr<Ui::TfrmContato> ui_;
};
