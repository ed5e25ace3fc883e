/*
 * Shows a QStandardItemModel of checkable items in a QComboBox whose read-only line edit holds the
 * checked items' short descriptions. Event filters on the line edit, the popup view and its
 * viewport open the list on a click and toggle items by click or space bar. They swallow those
 * events, so the popup stays open. Each check-state change reaches atualizarTexto through
 * itemChanged, which rewrites the text and emits checkedTextChanged.
 */
#include "editors/project/check_combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace {
// Item data role that holds the short description alongside the display text.
constexpr int kPapelCurta = Qt::UserRole + 1;
}

CheckComboBox::CheckComboBox(QWidget* parent) : QComboBox(parent), modelo_(new QStandardItemModel(this))
{
    setModel(modelo_);
    // Editable with a read-only line edit, so the box can show text that matches no single item,
    // such as "A,C".
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    // Choosing an item in the list must not replace the text with its description.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { atualizarTexto(); });
    // Fires on each check-state change, so setChecked and clicks refresh the text without further
    // calls.
    connect(modelo_, &QStandardItemModel::itemChanged, this, [this] { atualizarTexto(); });
    atualizarTexto();
}

void CheckComboBox::setDelimiter(const QString& delimitador)
{
    delimitador_ = delimitador;
    atualizarTexto();
}

void CheckComboBox::addCheckItem(const QString& descricao, const QString& descricaoCurta, bool marcado)
{
    auto* item = new QStandardItem(descricao);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setData(marcado ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    item->setData(descricaoCurta, kPapelCurta);
    modelo_->appendRow(item);
    atualizarTexto();
}

bool CheckComboBox::isChecked(int indice) const
{
    const QStandardItem* item = modelo_->item(indice);
    // An index out of range reads as unchecked, and setChecked ignores it.
    return item && item->checkState() == Qt::Checked;
}

void CheckComboBox::setChecked(int indice, bool marcado)
{
    if (QStandardItem* item = modelo_->item(indice))
        item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

QString CheckComboBox::shortDescription(int indice) const
{
    const QStandardItem* item = modelo_->item(indice);
    return item ? item->data(kPapelCurta).toString() : QString();
}

QString CheckComboBox::checkedText() const
{
    QStringList marcados;
    for (int i = 0; i < modelo_->rowCount(); ++i)
        if (isChecked(i))
            marcados << shortDescription(i);
    // For example, items A (checked), B and C (checked) with delimiter ";" give "A;C"; nothing
    // checked gives an empty string.
    return marcados.join(delimitador_);
}

void CheckComboBox::atualizarTexto()
{
    const QString texto = checkedText();
    if (lineEdit()->text() != texto)
        lineEdit()->setText(texto);
    lineEdit()->setCursorPosition(0);
    emit checkedTextChanged(texto);
}

bool CheckComboBox::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == lineEdit() && evento->type() == QEvent::MouseButtonRelease) {
        showPopup();
        return true;
    }
    if (objeto == view()->viewport() && evento->type() == QEvent::MouseButtonRelease) {
        // A release outside any item is swallowed too and toggles nothing.
        const QModelIndex indice = view()->indexAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
        if (indice.isValid())
            setChecked(indice.row(), !isChecked(indice.row()));
        return true;   // the list stays open
    }
    if (objeto == view() && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
        const QModelIndex atual = view()->currentIndex();
        if (atual.isValid())
            setChecked(atual.row(), !isChecked(atual.row()));
        return true;
    }
    return QComboBox::eventFilter(objeto, evento);
}
