/*
 * Table model over a list of CampoConfigTabela. The flag column shows "S"/"N" as a check box, the
 * name column is read-only and shaded with kReadOnlyColor, and the type column is editable text.
 * carregar replaces the whole list through a model reset. Every change made through setData or
 * marcarTodos emits dataChanged and campoAlterado with the row, so listeners can track which rows
 * changed. PrepararGradeCamposTabela attaches the model to a GridView by pointer, so the model
 * must stay alive while the grid uses it.
 */
#include "editors/mappings/modelo_campos_tabela.h"

#include "desktop/base/grid_view.h"

#include <QHeaderView>

#include "desktop/base/kb_dataset_model.h"

namespace {
const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");
}  // namespace

ModeloCamposTabela::ModeloCamposTabela(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloCamposTabela::carregar(const QList<CampoConfigTabela>& campos)
{
    beginResetModel();
    campos_ = campos;
    endResetModel();
}

void ModeloCamposTabela::marcarTodos(bool marcar)
{
    for (int i = 0; i < campos_.size(); ++i) {
        // campoAlterado is sent once per row, then one dataChanged covers the flag column. For
        // three rows that is three campoAlterado signals and one dataChanged over rows 0 to 2. An
        // empty list emits nothing, since rowCount() - 1 would give an invalid index.
        campos_[i].flag = marcar ? kSim : kNao;
        emit campoAlterado(i);
    }
    if (!campos_.isEmpty())
        emit dataChanged(index(0, ColFlag), index(rowCount() - 1, ColFlag));
}

int ModeloCamposTabela::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(campos_.size());
}

int ModeloCamposTabela::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant ModeloCamposTabela::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= campos_.size())
        return {};
    const CampoConfigTabela& c = campos_[index.row()];
    switch (index.column()) {
    case ColFlag:
        if (role == Qt::CheckStateRole)
            return c.flag == kSim ? Qt::Checked : Qt::Unchecked;
        break;
    case ColCampo:
        if (role == Qt::DisplayRole)
            return c.campo;
        if (role == Qt::BackgroundRole)
            return kReadOnlyColor;
        break;
    case ColAtributo:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return c.tipo;
        break;
    default:
        break;
    }
    return {};
}

bool ModeloCamposTabela::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= campos_.size())
        return false;
    CampoConfigTabela& c = campos_[index.row()];
    // A partially checked state is not Qt::Checked, so it stores "N". Type text is trimmed before
    // it is stored.
    if (index.column() == ColFlag && role == Qt::CheckStateRole)
        c.flag = value.toInt() == Qt::Checked ? kSim : kNao;
    else if (index.column() == ColAtributo && role == Qt::EditRole)
        c.tipo = value.toString().trimmed();
    else
        return false;
    emit dataChanged(index, index);
    emit campoAlterado(index.row());
    return true;
}

Qt::ItemFlags ModeloCamposTabela::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColFlag)
        f |= Qt::ItemIsUserCheckable;
    else if (index.column() == ColAtributo)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloCamposTabela::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColCampo:
        return QStringLiteral("Campo");
    case ColAtributo:
        return QStringLiteral("Atributo");
    default:
        return QString();
    }
}

void PrepararGradeCamposTabela(GridView& grade, ModeloCamposTabela& modelo)
{
    grade.setSourceModel(&modelo);
    // The flag column fits "WWW" and the name column fits thirty zeros; the last column, the type,
    // takes the rest of the width.
    grade.setColumnWidth(ModeloCamposTabela::ColFlag, grade.widthForText(QStringLiteral("WWW")));
    grade.setColumnWidth(ModeloCamposTabela::ColCampo, grade.widthForText(QString(30, QLatin1Char('0'))));
    grade.horizontalHeader()->setStretchLastSection(true);
    // Pressing any key starts editing an editable cell, so typing over a selected type replaces it
    // directly.
    grade.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}
