/*
 * Adapts the cdsCampos dataset model for the field-mapping grid. Six "S"/"N" fields become check
 * boxes, "Converte Registro?" shows its description, and a fixed set of columns gets the read-only
 * colour. Check-box changes are translated to "S"/"N" before the base model writes them. Changes
 * to "Converte?" go through marcarConverte, which can refuse them and warn through UiHooks.
 */
#include "desktop/wizard/step4/modelo_mapeamento_campos.h"

#include "common/ui/uihooks.h"

namespace {
const QString kConverte = QStringLiteral("VESK_CONVERSAO_CONVERTE");
const QString kManter = QStringLiteral("VESK_CONVERSAO_CAMPOS_MANTER");
// These fields are matched by field name, not column position, so they work wherever the column
// set places them.
const QStringList kMarcaveis{QStringLiteral("VESK_CONVERSAO_CAMPO_PK"), QStringLiteral("VESK_CONVERSAO_CAMPOS_MATCH"),
                             kConverte, QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_OBRI"),
                             QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV"),
                             QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_ATIN")};
// Painted on the read-only colour whether the link is finished or not.
const QStringList kSomenteLeitura{QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), QStringLiteral("VESK_CONVERSAO_CAMPO_PK"),
                                  QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"),
                                  QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_TPCP"),
                                  QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_OBRI"),
                                  QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV")};
}  // namespace

ModeloMapeamentoCampos::ModeloMapeamentoCampos(KbDataset& campos, UiHooks& ui, QObject* parent)
    : KbDatasetModel(campos, parent), ui_(ui)
{
}

QString ModeloMapeamentoCampos::descricaoManter(const QVariant& chave)
{
    // Any other key, including a null or non-numeric value (toInt gives 0), shows as empty text.
    switch (chave.toInt()) {
    case 1:
        return QStringLiteral("Is Null");
    case 2:
        return QStringLiteral("Is Not Null");
    default:
        return {};
    }
}

bool ModeloMapeamentoCampos::colunaMarcavel(int coluna) const
{
    return kMarcaveis.contains(fieldName(coluna));
}

QVariant ModeloMapeamentoCampos::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QString campo = fieldName(index.column());
    if (colunaMarcavel(index.column())) {
        if (role == Qt::CheckStateRole)
            return dataset().valor(index.row(), campo).toString().trimmed() == QLatin1String("S") ? Qt::Checked
                                                                                                 : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
    }
    if (campo == kManter && role == Qt::DisplayRole)
        return descricaoManter(dataset().valor(index.row(), campo));
    // Every column is drawn in black, including the ones on the read-only background.
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    if (role == Qt::BackgroundRole && kSomenteLeitura.contains(campo))
        return kReadOnlyColor;
    return KbDatasetModel::data(index, role);
}

Qt::ItemFlags ModeloMapeamentoCampos::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = KbDatasetModel::flags(index);
    // The check-box flag is added only where the base model already allows editing. A read-only
    // marked column still shows its state but cannot be toggled.
    if (index.isValid() && colunaMarcavel(index.column()) && (f & Qt::ItemIsEditable))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ModeloMapeamentoCampos::marcarConverte(int linha, bool marcar)
{
    KbDataset& ds = dataset();
    // Only marking is checked; unmarking always goes through. A row qualifies when it has a
    // non-blank source field or a non-blank default.
    if (marcar) {
        const bool semOrigem = ds.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM")).toString().trimmed().isEmpty();
        const bool semPadrao = ds.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT")).toString().trimmed().isEmpty();
        if (semOrigem && semPadrao) {
            ui_.mostrarAviso(QStringLiteral("Campo [%1] Não pode Ser Marcado para ser Convertido. Pois não há campo de "
                                            "origem selecionado ou Valor Default.")
                                 .arg(ds.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO")).toString().trimmed()));
            // A refused row that was stored as something other than "N" (for example "S" after its
            // source was cleared) is brought back to "N". A row already at "N" is not written
            // again.
            if (ds.valor(linha, kConverte).toString() != QLatin1String("N"))
                KbDatasetModel::setData(index(linha, columnOf(kConverte)), QStringLiteral("N"));
            return false;
        }
    }
    const int coluna = columnOf(kConverte);
    // Returns false when the dataset model has no "Converte?" column.
    if (coluna < 0)
        return false;
    return KbDatasetModel::setData(index(linha, coluna), marcar ? QStringLiteral("S") : QStringLiteral("N"));
}

bool ModeloMapeamentoCampos::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole && colunaMarcavel(index.column())) {
        const bool marcar = value.toInt() == Qt::Checked;
        // Only "Converte?" goes through the row rule; the other marked fields take "S" or "N"
        // directly.
        if (fieldName(index.column()) == kConverte)
            return marcarConverte(index.row(), marcar);
        return KbDatasetModel::setData(index, marcar ? QStringLiteral("S") : QStringLiteral("N"));
    }
    return KbDatasetModel::setData(index, value, role);
}
