#pragma once
// TfrmPermissao ("Permissão Grupo"): what one user group may open: the six wizard steps
// and every named item of the main menu. The group's rows are saved in one transaction.
// Permissions govern the program's windows only. Created once by the main menu, shown
// modally; the menu it lists is the main window's. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <QStringList>
#include <memory>

namespace Ui {
class TfrmPermissao;
}
class QMenuBar;

class TfrmPermissao : public TfrmComum {
    Q_OBJECT
public:
    TfrmPermissao(TDMOstravelt& dm, QMenuBar* menu, QWidget* parent = nullptr);
    ~TfrmPermissao() override;

    void FormShow();
    void DBLookupComboBox1Click();
    void CarregarPermissoes(int grupoId);
    void btnGravarClick();
    void PermitirTodos1Click();
    void RetirarTodas1Click();

    QStringList StringListCaption;
    QStringList StringListName;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmPermissao> ui_;
    QMenuBar* menu_;
};
