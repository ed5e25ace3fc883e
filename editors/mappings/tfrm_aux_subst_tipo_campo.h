#pragma once
// TfrmAuxSubstTipoCampo ("Substituir Tipos de Campos Tabelas Selecionadas"): replaces one
// column type text by another in the table-creation settings of several source tables at
// once. When shown it lists the type texts the tables' source structures give (both boxes
// also take a text typed freely); "&Substituir" asks once and changes every table, giving
// settings from the source structure to a table that has none. Opened modally by the
// step-4 frame for its selected source tables and by TfrmConfigTabelas for its one table;
// freed when closed (Esc, "&Cancelar"). GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
namespace Ui {
class TfrmAuxSubstTipoCampo;
}

class TfrmAuxSubstTipoCampo : public TfrmComum {
    Q_OBJECT
public:
    // AListTabelas: the table names of the caller's selected items, in list order.
    TfrmAuxSubstTipoCampo(TDMOstravelt& dm, const QStringList& AListTabelas, QWidget* parent = nullptr);
    ~TfrmAuxSubstTipoCampo() override;

    const QStringList& tabelas() const { return tabelas_; }
    QComboBox* cbbTipoCampoFind() const;
    QComboBox* cbbTipoCampoSubst() const;
    QCheckBox* chkCaseSensitive() const;

    // FormShow: the type texts of the tables' source structures into both boxes.
    void ConsultarTiposCampos();
    // "&Substituir".
    void btnSubstituirClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAuxSubstTipoCampo> ui_;
    QStringList tabelas_;
    bool consultado_ = false;
};
