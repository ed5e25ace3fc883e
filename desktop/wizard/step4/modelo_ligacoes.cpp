/*
 * Presents cdsConvTabelas as the four-column link grid. A KbDatasetModel owned by this proxy
 * supplies the stored values. The proxy turns the execution-type code into its item text and shows
 * "Finalizado?" as a centred check box backed by "S"/"N". Every edit attempt through the grid
 * emits linhaEditada after it is handed to the dataset.
 */
#include "desktop/wizard/step4/modelo_ligacoes.h"

namespace {
const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");
}  // namespace

ModeloLigacoes::ModeloLigacoes(KbDataset& cdsConvTabelas, QObject* parent)
    : QIdentityProxyModel(parent), dataset_(new KbDatasetModel(cdsConvTabelas, this))
{
    // The column order here must match the Coluna enum (ColDestino 0 through ColVerificado 3),
    // since the overrides test columns by those values.
    dataset_->setColumns({QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), QStringLiteral("VESK_CONVERSAO_ORDEM"),
                          QStringLiteral("VESK_CONVERSAO_TP_EXEC"), QStringLiteral("VESK_CONVERSAO_VERIFICADO")},
                         {QStringLiteral("Tabela de Destino"), QStringLiteral("Ordem de Conversão"),
                          QStringLiteral("Tipo Execução"), QStringLiteral("Finalizado?")});
    dataset_->setEditable(true);
    dataset_->setReadOnlyFields({QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")});
    setSourceModel(dataset_);
}

void ModeloLigacoes::setItensTipoExecucao(const QList<ItemTipoExecucao>& itens)
{
    itens_ = itens;
    // Tells views that the whole Tipo Execução column changed, so its texts are looked up again
    // with the new items. The call is skipped on an empty grid, where rowCount() - 1 would give an
    // invalid index.
    if (rowCount() > 0)
        emit dataChanged(index(0, ColTipoExec), index(rowCount() - 1, ColTipoExec));
}

void ModeloLigacoes::setDestinoEditavel(bool editavel)
{
    dataset_->setReadOnlyFields(editavel ? QStringList() : QStringList{QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")});
}

QVariant ModeloLigacoes::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == ColTipoExec && role == Qt::DisplayRole)
        return TextoTipoExecucao(itens_, QIdentityProxyModel::data(index, Qt::EditRole));
    if (index.isValid() && index.column() == ColVerificado) {
        const bool marcado = QIdentityProxyModel::data(index, Qt::EditRole).toString() == kSim;
        if (role == Qt::CheckStateRole)
            return marcado ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return QVariant();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    return QIdentityProxyModel::data(index, role);
}

bool ModeloLigacoes::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    QVariant valor = value;
    if (index.column() == ColVerificado) {
        // The check-box column accepts only check-state changes. Qt::Checked is stored as "S", and
        // anything else, including PartiallyChecked, as "N", written through EditRole.
        if (role != Qt::CheckStateRole)
            return false;
        valor = value.toInt() == Qt::Checked ? kSim : kNao;
        role = Qt::EditRole;
    }
    if (role != Qt::EditRole)
        return false;
    const bool gravado = QIdentityProxyModel::setData(index, valor, role);
    // Emitted even when the dataset refused the value, so listeners react to every edit attempt.
    emit linhaEditada();
    return gravado;
}

Qt::ItemFlags ModeloLigacoes::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (index.isValid() && index.column() == ColVerificado) {
        // No editor opens on this column; it is toggled only through the check box.
        f &= ~Qt::ItemIsEditable;
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}
