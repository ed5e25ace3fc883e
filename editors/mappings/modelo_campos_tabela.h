#pragma once
// The grid of a table's columns as the table-creation windows edit them: the include
// flag as a check box (ticked "S", unticked "N", no caption), "Campo" read-only and
// "Atributo" (the type text) editable. It holds its own copy of the rows and says which
// row the user changed, so that a window can keep its own store in step. GUI thread only.
#include "editors/mappings/configuracao_tabelas.h"

#include <QAbstractTableModel>

class GridView;

class ModeloCamposTabela : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { ColFlag, ColCampo, ColAtributo, ColCount };

    explicit ModeloCamposTabela(QObject* parent = nullptr);

    void carregar(const QList<CampoConfigTabela>& campos);
    const QList<CampoConfigTabela>& campos() const { return campos_; }
    // "Selecionar Todos" / "Selecionar Nenhum".
    void marcarTodos(bool marcar);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user changed the row (its flag or its type text).
    void campoAlterado(int linha);

private:
    QList<CampoConfigTabela> campos_;
};

// The grid over the model as the table-creation windows show it: a narrow flag column, the
// column names, the type texts filling the rest and editable as the user types.
void PrepararGradeCamposTabela(GridView& grade, ModeloCamposTabela& modelo);
