/*
 * Gives the "Tipo Execução" column a drop-down editor. createEditor fills it from the itens_
 * callback, setEditorData selects the entry whose value matches the cell's edit value, and
 * setModelData writes the chosen value back only when it differs.
 */
#include "desktop/wizard/step4/delegado_tipo_execucao.h"

#include <QComboBox>

DelegadoTipoExecucao::DelegadoTipoExecucao(std::function<QList<ItemTipoExecucao>()> itens, QObject* parent)
    : QStyledItemDelegate(parent), itens_(std::move(itens))
{
}

QWidget* DelegadoTipoExecucao::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("wwDBComboBox1"));
    // The list is asked for each time an editor opens, so it follows the current target kind.
    for (const ItemTipoExecucao& item : itens_())
        combo->addItem(item.texto, item.valor);
    // A choice is written as soon as it is made.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        // commitData is emitted on a const this inside the lambda, hence the cast.
        emit const_cast<DelegadoTipoExecucao*>(this)->commitData(combo);
    });
    return combo;
}

void DelegadoTipoExecucao::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // A cell value that is not among the items makes findData return -1, which leaves no entry
    // selected, so setModelData then writes nothing.
    combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toInt()));
}

void DelegadoTipoExecucao::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    if (combo->currentIndex() < 0)
        return;
    const int valor = combo->currentData().toInt();
    const QVariant atual = index.data(Qt::EditRole);
    // A null cell always receives the value; an equal one is not written again.
    if (atual.isNull() || atual.toInt() != valor)
        model->setData(index, valor, Qt::EditRole);
}
