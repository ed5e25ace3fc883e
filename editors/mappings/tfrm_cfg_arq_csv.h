#pragma once
// TfrmCfgArqCSV (frmCfgArqCSV, "Configuração Arquivo <file>"): the section of one file of a
// CSV source folder in the folder's Schema.ini (header line, delimiter, decimal symbol,
// rows scanned for types, character set), loaded when the window is made (a folder without
// Schema.ini gets the file's initial section at once), written by "&Ok" (other keys, other
// sections and other files' sections stay as they are), reset to the initial values by
// "Resetar Configurações". The caller opens it with open(); it frees itself when closed.
#include "desktop/base/tfrm_comum.h"

#include <memory>

namespace Ui {
class TfrmCfgArqCSV;
}

class TfrmCfgArqCSV : public TfrmComum {
    Q_OBJECT
public:
    TfrmCfgArqCSV(TDMOstravelt& dm, const QString& ACaminhoArqCSV, const QString& AArqCSV, QWidget* parent = nullptr);
    ~TfrmCfgArqCSV() override;

    const QString& FArqCSV() const { return FArqCSV_; }
    const QString& FCaminhoArq() const { return FCaminhoArq_; }

    void CarregarSchemaIni();
    void btnOkClick();
    void btnResetarClick();

private:
    std::unique_ptr<Ui::TfrmCfgArqCSV> ui_;
    QString FArqCSV_;
    QString FCaminhoArq_;
};
