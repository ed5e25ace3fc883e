/*
 * Adapts a KbDataset to a Qt table model. Each column maps to a dataset field index, and data()
 * turns a value into grid text, a check state, the raw edit value or the read-only colours.
 * setData() writes one cell through the dataset's edit, set, post and optional apply steps. The
 * constructor registers onDatasetChanged as the dataset's change hook and the destructor removes
 * it. That hook compares the row count with knownRows_ to choose between a full reset and a
 * repaint of every cell, and writing_ holds its notices back until a write ends.
 */
#include "desktop/base/kb_dataset_model.h"

#include "common/errors/ostravelt_error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// Starts with every field of the definition, in definition order, with no captions; knownRows_ is
// read once the hook is in place, so the first change is compared with the count at creation.
KbDatasetModel::KbDatasetModel(KbDataset& dataset, QObject* parent) : QAbstractTableModel(parent), dataset_(dataset)
{
    QStringList todos;
    for (const CampoDataset& c : dataset_.definicao().campos)
        todos << c.nome;
    setColumns(todos);
    observer_ = dataset_.observarAlteracoes([this] { onDatasetChanged(); });
    knownRows_ = rowCount();
}

// observer_ is the id observarAlteracoes returned; dataset_ is a reference, so the dataset must
// outlive the model.
KbDatasetModel::~KbDatasetModel() { dataset_.deixarDeObservar(observer_); }

// Every name is resolved before the reset begins, so an unknown field throws with the shown
// columns unchanged. Captions match columns by position; a missing or empty one falls back to the
// field name in headerData.
void KbDatasetModel::setColumns(const QStringList& campos, const QStringList& titulos)
{
    QList<int> colunas;
    for (const QString& campo : campos) {
        const int i = dataset_.definicao().campo(campo);
        if (i < 0)
            throw ErroDataset(QStringLiteral("Campo %1 inexistente em %2.").arg(campo, dataset_.nome()));
        colunas << i;
    }
    beginResetModel();
    columns_ = colunas;
    titles_ = titulos;
    endResetModel();
}

// The field's name from the definition, never its caption; a column out of range gives an empty
// string.
QString KbDatasetModel::fieldName(int column) const
{
    if (column < 0 || column >= columns_.size())
        return {};
    return dataset_.definicao().campos.at(columns_.at(column)).nome;
}

// Case-insensitive match over the shown columns only; with columns "NOME", "CODIGO",
// columnOf("codigo") gives 1 and a field that is not shown gives -1.
int KbDatasetModel::columnOf(const QString& campo) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (fieldName(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void KbDatasetModel::setEditable(bool editavel, DbConnection* aplicarEm)
{
    // A reset, because flags and both colour roles of every cell depend on editable_; a null
    // aplicarEm makes setData post without applying.
    beginResetModel();
    editable_ = editavel;
    applyTo_ = aplicarEm;
    endResetModel();
}

void KbDatasetModel::setReadOnlyFields(const QStringList& campos)
{
    beginResetModel();
    readOnly_ = campos;
    endResetModel();
}

void KbDatasetModel::setCheckFields(const QStringList& campos, const QString& valorMarcado)
{
    beginResetModel();
    checkFields_ = campos;
    checkedValue_ = valorMarcado;
    endResetModel();
}

void KbDatasetModel::setDisplayTexts(const QString& campo, const QMap<QString, QString>& textos)
{
    beginResetModel();
    // Keys are upper-cased so data() finds them in any case; a second call for the same field
    // replaces its whole map.
    displayTexts_.insert(campo.toUpper(), textos);
    endResetModel();
}

int KbDatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !dataset_.aberto())
        return 0;
    // While inserting, the new record is one extra last row: 5 rows plus an insertion give 6. A
    // closed dataset shows none.
    return dataset_.quantidade() + (dataset_.estado() == KbDataset::Estado::Inserindo ? 1 : 0);
}

int KbDatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString KbDatasetModel::displayText(const QVariant& valor)
{
    // Null or invalid values show nothing; types other than dates and times use QVariant's own
    // text conversion.
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return valor.toString();
    }
}

QVariant KbDatasetModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant valor = dataset_.valor(index.row(), columns_.at(index.column()));
    const QString campo = fieldName(index.column());
    // Check fields are matched case-insensitively and show only a check state, never text.
    const bool marcavel = checkFields_.contains(campo, Qt::CaseInsensitive);
    switch (role) {
    case Qt::DisplayRole: {
        if (marcavel)
            return {};
        const QString texto = displayText(valor);
        const auto textos = displayTexts_.constFind(campo.toUpper());
        if (textos != displayTexts_.constEnd())
            return textos->value(texto.trimmed(), texto);
        return texto;
    }
    case Qt::CheckStateRole:
        if (!marcavel)
            return {};
        // The trimmed value must equal checkedValue_ exactly, case included: with "S", "s" is
        // unchecked.
        return valor.toString().trimmed() == checkedValue_ ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return valor;
    case Qt::BackgroundRole:
        // Only a grid made editable tints its locked cells; in a read-only grid no cell gets the
        // colour.
        if (editable_ && !(flags(index) & Qt::ItemIsEditable))
            return kReadOnlyColor;
        return {};
    case Qt::ForegroundRole:
        // Dark text on the pale colour whatever the style's text colour is.
        if (editable_ && !(flags(index) & Qt::ItemIsEditable))
            return QColor(Qt::black);
        return {};
    default:
        return {};
    }
}

QVariant KbDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columns_.size())
        return {};
    const QString titulo = titles_.value(section);
    return titulo.isEmpty() ? fieldName(section) : titulo;
}

Qt::ItemFlags KbDatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const CampoDataset& campo = dataset_.definicao().campos.at(columns_.at(index.column()));
    // Editable only when all three hold: the grid is editable, the field is marked atualiza, and
    // it is not in readOnly_ (compared case-insensitively).
    if (editable_ && campo.atualiza && !readOnly_.contains(campo.nome, Qt::CaseInsensitive))
        f |= Qt::ItemIsEditable;
    return f;
}

bool KbDatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString campo = fieldName(index.column());
    // editar, definir, postar and aplicar may each fire the change hook; writing_ drops those
    // notices, and the single refresh below replaces them.
    writing_ = true;
    QString erro;
    try {
        // A row is opened for editing only from navigation; while editing or inserting, the value
        // goes into the record already open.
        if (dataset_.estado() == KbDataset::Estado::Navegando)
            dataset_.editar(index.row());
        dataset_.definir(campo, value);
        dataset_.postar();
        if (applyTo_) {
            erro = dataset_.aplicar(*applyTo_);
            // aplicar reports refusal as text; descartarAlteracoes then drops the posted change so
            // nothing stays pending.
            if (!erro.isEmpty())
                dataset_.descartarAlteracoes();
        }
    } catch (const std::exception& e) {
        erro = TextoErro(e);
        // A throw at any step cancels the open edit and its message is reported like a refused
        // apply.
        dataset_.cancelar();
    }
    writing_ = false;
    // Runs after success and failure alike, so the grid shows the value the dataset really holds
    // after any undo.
    onDatasetChanged();
    if (!erro.isEmpty()) {
        emit writeFailed(erro);
        return false;
    }
    return true;
}

void KbDatasetModel::onDatasetChanged()
{
    // While a write goes through its steps, one notice at its end is enough.
    if (writing_)
        return;
    const int linhas = rowCount();
    // Views learn of added or removed rows only through a reset: cancelling an insertion takes 6
    // rows to 5 and resets; an unchanged count just repaints the whole rectangle.
    if (linhas != knownRows_) {
        beginResetModel();
        knownRows_ = linhas;
        endResetModel();
    } else if (linhas > 0 && !columns_.isEmpty()) {
        emit dataChanged(index(0, 0), index(linhas - 1, columnCount() - 1));
    }
    emit datasetChanged();
}
