#pragma once
// TfrmAuxGetIniSettingScTg: the dialog of step 2 that reuses the source ("Org") or target
// ("Dest") connection settings saved for any project. It lists the projects that have a
// saved section of that side, shows the saved values of the entry clicked (masked
// password), and tells its caller whether "&Selecionar" closed it and which project was
// chosen. What is typed into the value fields is never used. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <QStringList>
#include <functional>
#include <memory>

class ConfigFile;
namespace Ui {
class TfrmAuxGetIniSettingScTg;
}

// The entries of the list: "007 - Vendas" for every section BaseOstravelt<orgDest><id>
// (prefix compared without regard to case) whose project has a name, sorted by text.
QStringList ListarConexoesSalvas(const ConfigFile& config, const QString& orgDest,
                                 const std::function<QString(int conversaoId)>& nomeDoProjeto);

class TfrmAuxGetIniSettingScTg : public TfrmComum {
    Q_OBJECT
public:
    TfrmAuxGetIniSettingScTg(TDMOstravelt& dm, const QString& orgDest, QWidget* parent = nullptr);
    ~TfrmAuxGetIniSettingScTg() override;

    // The result: "&Selecionar" closed the dialog (Tag 1), and the entry last clicked
    // (FConversaoId; 0 when none was).
    bool selecionado() const { return tag_ == 1; }
    int conversaoId() const { return FConversaoId; }

    // FormShow: fills the list.
    void FormShow();
    // Shows the values saved for the entry at that row.
    void lstConexoesClick(int linha);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAuxGetIniSettingScTg> ui_;
    QString FOrgDest;
    int FConversaoId = 0;
    int tag_ = 0;
};
