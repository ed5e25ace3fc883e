/*
 * Table model over a list of ItemDicionario that the window replaces as a whole through setItens
 * and reads back through itens(). Only the comment column accepts edits. setComentario goes
 * through setData, so a programmatic change raises dataChanged and comentarioAlterado just as a
 * grid edit does.
 */
#include "editors/dictionary/modelo_itens_dicionario.h"

#include "desktop/base/kb_dataset_model.h"

#include <QFont>

void ModeloItensDicionario::setItens(QList<ItemDicionario> itens)
{
    beginResetModel();
    itens_ = std::move(itens);
    endResetModel();
}

void ModeloItensDicionario::setComentario(int linha, const QString& comentario)
{
    setData(index(linha, Comentario), comentario);
}

int ModeloItensDicionario::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(itens_.size());
}

int ModeloItensDicionario::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : QuantidadeColunas; }

QVariant ModeloItensDicionario::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= itens_.size())
        return {};
    const ItemDicionario& item = itens_.at(index.row());
    // The flag is compared after trimming, so "S " also strikes the row out.
    const bool excluido = item.excluido.trimmed() == QLatin1String("S");
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Posicao: return item.posicao;
        case Chave: return item.chave;
        case Campo: return item.campo;
        case Tipo: return item.tipo;
        // The display role stays empty so the cell shows only its check box; the text is still
        // given for editing.
        case Obrigatorio: return role == Qt::EditRole ? QVariant(item.obrigatorio) : QVariant();
        case Comentario: return item.comentario;
        case Excluido: return item.excluido;
        default: return {};
        }
    case Qt::CheckStateRole:
        // Checked only for "S" after trimming; any other text, blank included, is unchecked.
        if (index.column() == Obrigatorio)
            return item.obrigatorio.trimmed() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::FontRole:
        if (excluido) {
            QFont fonte;
            fonte.setStrikeOut(true);
            return fonte;
        }
        return {};
    case Qt::BackgroundRole:
        // Columns before Comentario (# through Obrigatório) get the read-only colour; Comentário
        // and Excluído keep the default.
        return index.column() < Comentario ? QVariant(kReadOnlyColor) : QVariant();
    case Qt::ForegroundRole:
        return index.column() < Comentario ? QVariant(QColor(Qt::black)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == Posicao ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant ModeloItensDicionario::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of Coluna; a section outside 0 to 6 has no title.
    static const char* const titulos[] = {"#", "PK", "Campo", "Tipo Campo", "Obrigatório", "Comentário", "Excluído"};
    return section >= 0 && section < QuantidadeColunas ? QString::fromUtf8(titulos[section]) : QVariant();
}

Qt::ItemFlags ModeloItensDicionario::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Obrigatório is not made user-checkable, so its box only shows the value.
    if (index.column() == Comentario)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloItensDicionario::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Comentario || role != Qt::EditRole || index.row() >= itens_.size())
        return false;
    QString& comentario = itens_[index.row()].comentario;
    // When the text is unchanged, the call is accepted with no signals, so re-entering the same
    // comment does not mark the form modified.
    if (comentario == value.toString())
        return true;
    comentario = value.toString();
    emit dataChanged(index, index);
    emit comentarioAlterado();
    return true;
}
