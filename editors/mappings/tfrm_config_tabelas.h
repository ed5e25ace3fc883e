#pragma once
// TfrmConfigTabelas: how one source table of the current project is created in the
// target: whether an existing target table is dropped and created again, whether it gets
// its primary key, and which columns it has with which type text. The step-4 frame creates
// it once, calls GetFieldsTables and shows it modally. A table without stored settings
// shows its source structure, every column ticked; "&Ok" stores what the grid shows.
// GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class GridView;
class ModeloCamposTabela;
class QMenu;
namespace Ui {
class TfrmConfigTabelas;
}

class TfrmConfigTabelas : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmConfigTabelas(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmConfigTabelas() override;

    // Loads the settings of the table (stored ones, else the source's columns).
    void GetFieldsTables(int iVeskConversao_id, const QString& sTabela);

    const QString& ATabelaSel() const { return ATabelaSel_; }
    ModeloCamposTabela& cdsCfgTabelas() const { return *modelo_; }
    GridView* cxGrdCfgTabelas() const;
    QMenu* popMenuOpcoes() const { return popMenuOpcoes_; }

    // "&Ok": stores the settings and closes; "Resetar Configurações": back to the source.
    void btnOkClick();
    void btnResetarClick();
    // "Substituir Tipos de Campos": the replacement for this table, then a new load.
    void SubstituirTiposdeCampos1Click();

private:
    void mostrarTitulo();

    std::unique_ptr<Ui::TfrmConfigTabelas> ui_;
    ModeloCamposTabela* modelo_ = nullptr;
    QMenu* popMenuOpcoes_ = nullptr;
    QString ATabelaSel_;
    int conversaoId_ = 0;
};
