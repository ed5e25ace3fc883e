/*
 * Keeps the value-mapping table as one flat vector of cells, row after row, plus `ordem_`, which
 * maps each position to a stable row id. Sorting therefore only permutes ids and never moves
 * cells. `definirEstrutura` builds the columns (the eight fixed ones, then the receiving fields,
 * then the computed names) and the grid's display order. The row methods take positions and go
 * through `ordem_` to reach the cells. The Qt model methods turn grid columns into table columns
 * through `ordemExibicao_`. `iniciarAlteracoes`/`terminarAlteracoes` bracket bulk work, and while
 * `alteracoes_` is nonzero every per-row begin/end and `dataChanged` signal is skipped in favour
 * of one reset.
 */
#include "editors/mappings/tabela_depara.h"

#include "desktop/base/kb_dataset_model.h"
#include "editors/mappings/depara_campos.h"

#include <algorithm>
#include <numeric>

namespace {

// Grid captions of the fixed columns (file order).
const char* const kTitulos[] = {"Origem",     "Origem",           "Qtde",           "Descrição Destino",
                                "Automático", "OVT_TARGET_TABLE", "OVT_TARGET_TABLE_ID", "Data/Hora Alteração"};

// The text a sort compares, without a copy when the value holds a text (sorting a large
// table compares millions of times); null is the empty text.
QStringView textoParaOrdenar(const QVariant& v, QString& copia)
{
    // A text value is viewed in place, and the view lives as long as `v`. Null gives an empty
    // view. Any other type is converted into the caller's `copia`, which must outlive the returned
    // view; that is why `comparar` owns `ca` and `cb`.
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    if (v.isNull())
        return {};
    copia = v.toString();
    return copia;
}

int comparar(const QVariant& a, const QVariant& b)
{
    // Null and the empty text sort alike, before every other text.
    QString ca, cb;
    // The result is negative, zero or positive. For example, null against "A" compares the empty
    // text with "A" and gives a negative result, so null sorts first. Case is kept, so "B" sorts
    // before "a" because uppercase code units are lower.
    return textoParaOrdenar(a, ca).compare(textoParaOrdenar(b, cb), Qt::CaseSensitive);
}

}  // namespace

// Even an empty table has the eight fixed columns and their display order, so `largura_` starts at
// 8.
TabelaDepara::TabelaDepara(QObject* parent) : QAbstractTableModel(parent) { definirEstrutura({}, {}); }

void TabelaDepara::adicionarColuna(const QString& nome, TipoColuna tipo, int tamanho)
{
    colunas_.push_back({nome, tipo, tamanho});
}

void TabelaDepara::definirEstrutura(const QStringList& camposDestino, const QStringList& calculados)
{
    beginResetModel();
    colunas_.clear();
    celulas_.clear();
    ordem_.clear();
    // The fixed columns are added in enum order, so each column's index equals its `ColunaFixa`
    // value. The sizes go on to `paraTabelaMemoria`.
    adicionarColuna(kOvtSourceDisplay, TipoColuna::Texto, 1000);
    adicionarColuna(kOvtSource, TipoColuna::Texto, 4000);
    adicionarColuna(kOvtQtde, TipoColuna::Inteiro, 0);
    adicionarColuna(kOvtTargetDescricao, TipoColuna::Texto, 4000);
    adicionarColuna(kOvtAutomatico, TipoColuna::Texto, 1);
    adicionarColuna(kOvtTargetTable, TipoColuna::Texto, 300);
    adicionarColuna(kOvtTargetTableId, TipoColuna::Inteiro, 0);
    adicionarColuna(kOvtDataChanged, TipoColuna::DataHora, 0);
    camposDestino_.clear();
    colunasDestino_.clear();
    colunasCalculadas_.clear();
    for (const QString& campo : camposDestino) {
        if (campo.isEmpty())
            continue;
        // The lookup ignores case, so a field repeated or named like a fixed column reuses that
        // column. It is still appended again to `camposDestino_` and `colunasDestino_`, and that
        // column then becomes editable.
        int c = coluna(campo);
        if (c < 0) {
            c = static_cast<int>(colunas_.size());
            adicionarColuna(campo, TipoColuna::Texto, 1000);
        }
        camposDestino_ << campo;
        colunasDestino_ << c;
    }
    // Computed names that match an existing column reuse it, and `colunasCalculadas_` holds each
    // column only once.
    for (const QString& nome : calculados) {
        if (nome.isEmpty())
            continue;
        int c = coluna(nome);
        if (c < 0) {
            c = static_cast<int>(colunas_.size());
            adicionarColuna(nome, TipoColuna::Texto, 2000);
        }
        if (!colunasCalculadas_.contains(c))
            colunasCalculadas_ << c;
    }
    // This is set only after every column exists. `celulas_` is already empty, so no cell uses the
    // old stride.
    largura_ = static_cast<size_t>(colunas_.size());
    // Grid column i shows table column `ordemExibicao_[i]`. For example, grid column 1 shows
    // `cQtde` (2). Columns 8 onward keep their table order, so a receiving field at column 8 stays
    // at grid column 8.
    ordemExibicao_ = {cSourceDisplay, cQtde, cAutomatico, cDataChanged, cTargetDescricao, cSource, cTargetTable,
                      cTargetTableId};
    for (int c = kColunasFixas; c < colunas_.size(); ++c)
        ordemExibicao_ << c;
    endResetModel();
}

// Only the names are carried over. `definirEstrutura` resolves them again against the rebuilt
// columns, and the rows of both tables are left out.
void TabelaDepara::copiarEstrutura(const TabelaDepara& outra)
{
    QStringList calculados;
    for (int c : outra.colunasCalculadas_)
        calculados << outra.colunas_.at(c).nome;
    definirEstrutura(outra.camposDestino_, calculados);
}

// This is a linear scan, and the first match wins.
int TabelaDepara::coluna(const QString& nome) const
{
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TabelaDepara::limparLinhas()
{
    // Inside a bulk change the reset is left to `terminarAlteracoes`.
    if (!alteracoes_)
        beginResetModel();
    celulas_.clear();
    ordem_.clear();
    if (!alteracoes_)
        endResetModel();
}

void TabelaDepara::reservar(int linhas)
{
    // This uses the current `largura_`, so call it after `definirEstrutura`. The size_t product
    // avoids int overflow on large loads.
    celulas_.reserve(static_cast<size_t>(linhas) * largura_);
    ordem_.reserve(static_cast<size_t>(linhas));
}

int TabelaDepara::novaLinha()
{
    // The id is the count of rows already in `celulas_`. For example, with `largura_` 10 and 30
    // cells the new id is 3, and cells 30..39 are added as null. Growing the vector can invalidate
    // references returned by `valor`.
    const int id = static_cast<int>(largura_ ? celulas_.size() / largura_ : 0);
    celulas_.resize(celulas_.size() + largura_);
    return id;
}

int TabelaDepara::adicionarLinha() { return adicionarCopia({}); }

int TabelaDepara::adicionarCopia(const QVector<QVariant>& valores)
{
    // The new row's position is the current end of `ordem_`, and that position is returned, not
    // the id. Values past `largura_` are ignored, and missing ones stay null.
    const int posicao = quantidade();
    if (!alteracoes_)
        beginInsertRows({}, posicao, posicao);
    const int id = novaLinha();
    for (int c = 0; c < valores.size() && c < static_cast<int>(largura_); ++c)
        celula(id, c) = valores.at(c);
    ordem_.push_back(id);
    if (!alteracoes_)
        endInsertRows();
    return posicao;
}

QVector<QVariant> TabelaDepara::linha(int posicao) const
{
    // `posicao` must be in 0..`quantidade()`-1.
    QVector<QVariant> r;
    r.reserve(static_cast<qsizetype>(largura_));
    for (size_t c = 0; c < largura_; ++c)
        r << celula(ordem_[posicao], static_cast<int>(c));
    return r;
}

QString TabelaDepara::texto(int linha, int coluna) const
{
    const QVariant& v = valor(linha, coluna);
    return v.isNull() ? QString() : v.toString();
}

void TabelaDepara::definir(int linha, int coluna, const QVariant& v)
{
    // An empty text is stored as null so that sorting, `texto` and `paraTabelaMemoria` treat both
    // alike. `coluna` is a table column, and the signal converts it to its grid column.
    const bool vazio = v.isNull() || (v.typeId() == QMetaType::QString
                                      && static_cast<const QString*>(v.constData())->isEmpty());
    celula(ordem_[linha], coluna) = vazio ? QVariant() : v;
    if (!alteracoes_) {
        const int c = colunaNoModelo(coluna);
        emit dataChanged(index(linha, c), index(linha, c));
    }
}

int TabelaDepara::linhaDoId(int id) const
{
    // Returns -1 for an id that is no longer in `ordem_`, for example after `limparLinhas`.
    const auto it = std::find(ordem_.begin(), ordem_.end(), id);
    return it == ordem_.end() ? -1 : static_cast<int>(it - ordem_.begin());
}

void TabelaDepara::reordenar(const std::vector<int>& colunasChave)
{
    if (!alteracoes_)
        beginResetModel();
    // The first key column with a nonzero comparison decides the order. A full tie returns false,
    // so `stable_sort` keeps the earlier relative order. Cells stay put, so ids remain valid.
    std::stable_sort(ordem_.begin(), ordem_.end(), [this, &colunasChave](int a, int b) {
        for (int c : colunasChave) {
            const int r = comparar(celula(a, c), celula(b, c));
            if (r != 0)
                return r < 0;
        }
        return false;
    });
    if (!alteracoes_)
        endResetModel();
}

void TabelaDepara::ordenarPorDestino()
{
    // For example, receiving columns [8, 9] give the keys 8, 9 and then 1 (`cSource`).
    std::vector<int> chave(colunasDestino_.begin(), colunasDestino_.end());
    chave.push_back(cSource);
    reordenar(chave);
}

void TabelaDepara::ordenarPorOrigem() { reordenar({cSource}); }

void TabelaDepara::iniciarAlteracoes()
{
    // The counter allows nesting. Only the outermost start begins the reset, and only the last end
    // finishes it; an end with no matching start does nothing.
    if (alteracoes_++ == 0)
        beginResetModel();
}

void TabelaDepara::terminarAlteracoes()
{
    if (alteracoes_ > 0 && --alteracoes_ == 0)
        endResetModel();
}

TabelaMemoria TabelaDepara::paraTabelaMemoria() const
{
    TabelaMemoria t;
    // Columns go in table order, not display order. Null cells are not set.
    for (const ColunaTabela& c : colunas_)
        t.adicionarColuna(c.nome, c.tipo, c.tamanho);
    for (int id : ordem_) {
        const int i = t.adicionarLinha();
        for (size_t c = 0; c < largura_; ++c)
            if (!celula(id, static_cast<int>(c)).isNull())
                t.definir(i, static_cast<int>(c), celula(id, static_cast<int>(c)));
    }
    return t;
}

bool TabelaDepara::colunaOculta(int colunaModelo) const
{
    // Takes a grid column, not a table column.
    const int c = colunaDoModelo(colunaModelo);
    return c == cSource || c == cTargetTable || c == cTargetTableId;
}

// Takes a table column.
bool TabelaDepara::editavel(int coluna) const { return !somenteLeitura_ && colunasDestino_.contains(coluna); }

int TabelaDepara::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : quantidade(); }

int TabelaDepara::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TabelaDepara::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // `c` is the table column behind the grid column.
    const int c = colunaDoModelo(index.column());
    const QVariant& v = valor(index.row(), c);
    const bool amarela = c == cSourceDisplay || c == cQtde || c == cDataChanged || c == cTargetDescricao;
    switch (role) {
    case Qt::DisplayRole:
        if (c == cAutomatico)
            return {};
        return KbDatasetModel::displayText(v);
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        // Any value other than "S", null included, shows as unticked.
        if (c == cAutomatico)
            return v.toString() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        // Highlighted columns get the read-only background with black text.
        return amarela ? QVariant(kReadOnlyColor) : QVariant();
    case Qt::ForegroundRole:
        return amarela ? QVariant(QColor(Qt::black)) : QVariant();
    case Qt::TextAlignmentRole:
        if (c == cQtde)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TabelaDepara::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int c = colunaDoModelo(section);
    if (c < 0)
        return {};
    // Fixed captions are indexed by table column; the other columns show their own names.
    if (c < kColunasFixas)
        return QString::fromUtf8(kTitulos[c]);
    return colunas_.at(c).nome;
}

Qt::ItemFlags TabelaDepara::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editavel(colunaDoModelo(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TabelaDepara::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The value is stored as its text, and an empty text becomes null through `definir`. Only this
    // cell changes.
    definir(index.row(), colunaDoModelo(index.column()), value.isNull() ? QVariant() : QVariant(value.toString()));
    return true;
}
