#pragma once
// TfrmCreateTableForSQLFields ("Configuração Campos Tabela"): the column list of one table
// defined by SQL, edited in the parent window's in-memory list (which columns are created,
// with which column definition). The columns are the stored ones, or, when none are
// stored, the ones the definition's SELECT gives. Changes stay in memory until the parent
// saves. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class GridView;
class ModeloCamposTabela;
struct TabelasSQL;
namespace Ui {
class TfrmCreateTableForSQLFields;
}

class TfrmCreateTableForSQLFields : public TfrmComum {
    Q_OBJECT
public:
    TfrmCreateTableForSQLFields(TDMOstravelt& dm, TabelasSQL& dados, QWidget* parent = nullptr);
    ~TfrmCreateTableForSQLFields() override;

    // The rows of that definition not marked for deletion are the ones shown.
    void SetFilterTableFields(int definicaoId);
    // Fills the definition's column list when it is empty (stored rows, else from the SQL).
    void GetFieldsTables(int definicaoId, const QString& tabela, const QString& sql);

    ModeloCamposTabela& modelo() const { return *modelo_; }
    GridView* cxGrdCampos() const;

    // "Resetar Configurações": after a confirmation, the list is read again.
    void btnResetarClick();

private:
    void mostrar();
    void gravarLinha(int linha);

    std::unique_ptr<Ui::TfrmCreateTableForSQLFields> ui_;
    TabelasSQL& dados_;
    ModeloCamposTabela* modelo_ = nullptr;
    int FTabelaSqlId = 0;
    QString FTabelaSel;
    QString FSQL;
};
