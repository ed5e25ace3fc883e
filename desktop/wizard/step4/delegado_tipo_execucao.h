#pragma once
// The editor of the grid's "Tipo Execução" column (wwDBComboBox1): a drop-down list of
// the items of SetAtualizaTipoExec that shows an item's text and writes its value.
// GUI thread only.
#include "desktop/wizard/step4/tipos_execucao.h"

#include <QStyledItemDelegate>
#include <functional>

class DelegadoTipoExecucao : public QStyledItemDelegate {
    Q_OBJECT
public:
    // itens: the list as it stands when an editor opens.
    DelegadoTipoExecucao(std::function<QList<ItemTipoExecucao>()> itens, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<QList<ItemTipoExecucao>()> itens_;
};
