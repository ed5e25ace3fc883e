/*
 * Serves the project tree as a single-column Qt item model built from nodes, each node owning its
 * children and the hidden root owning the top level. An index carries a raw pointer to its node,
 * and an invalid index stands for the root. A pending flag makes a node show as expandable before
 * its children are loaded; adding or moving a child clears it. Icons are cached per picture
 * number, and a dragged project travels as its id under the tree's own MIME type.
 */
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"

#include "desktop/wizard/project_tree/figuras_arvore.h"

#include <QFont>
#include <QMimeData>

#include <functional>

struct ModeloArvoreProjetos::No {
    TipoNoArvore tipo = TipoNoArvore::Pasta;
    int id = 0;
    QString nome;
    int figura = FiguraNo::PastaFechada;
    bool pendente = false;
    No* pai = nullptr;
    std::vector<std::unique_ptr<No>> filhos;

    // Finds the row by a linear search of the parent's children, so it needs a parent; the root
    // has none.
    int linha() const
    {
        for (size_t i = 0; i < pai->filhos.size(); ++i)
            if (pai->filhos[i].get() == this)
                return static_cast<int>(i);
        return -1;
    }
};

ModeloArvoreProjetos::ModeloArvoreProjetos(QObject* parent) : QAbstractItemModel(parent), raiz_(std::make_unique<No>()) {}

ModeloArvoreProjetos::~ModeloArvoreProjetos() = default;

ModeloArvoreProjetos::No* ModeloArvoreProjetos::no(const QModelIndex& index) const
{
    // Every index made by this model points at a node that is still alive, because removal and
    // reset go through begin/end notifications.
    return index.isValid() ? static_cast<No*>(index.internalPointer()) : raiz_.get();
}

QModelIndex ModeloArvoreProjetos::indiceDe(No* n) const
{
    return (!n || n == raiz_.get()) ? QModelIndex() : createIndex(n->linha(), 0, n);
}

void ModeloArvoreProjetos::limpar()
{
    // Clearing the root's children destroys every node, so all indexes held elsewhere become stale
    // and the reset tells views so.
    beginResetModel();
    raiz_->filhos.clear();
    endResetModel();
}

QModelIndex ModeloArvoreProjetos::adicionar(const QModelIndex& pai, TipoNoArvore tipo, int id, const QString& nome,
                                            int figura, int linha)
{
    No* p = no(pai);
    // Out-of-range rows append. For example, with 3 children, a row of 7 or -1 becomes 3.
    const int posicao = (linha < 0 || linha > static_cast<int>(p->filhos.size())) ? static_cast<int>(p->filhos.size()) : linha;
    auto novo = std::make_unique<No>();
    novo->tipo = tipo;
    novo->id = id;
    novo->nome = nome;
    novo->figura = figura;
    novo->pai = p;
    No* criado = novo.get();
    const bool eraPendente = p->pendente;
    beginInsertRows(pai, posicao, posicao);
    p->filhos.insert(p->filhos.begin() + posicao, std::move(novo));
    p->pendente = false;
    endInsertRows();
    // A parent that showed an arrow only because it was pending is announced again once it has
    // real children.
    if (eraPendente)
        emit dataChanged(pai, pai);
    return createIndex(posicao, 0, criado);
}

void ModeloArvoreProjetos::remover(const QModelIndex& indice)
{
    No* n = no(indice);
    // An invalid index would mean the root, so nothing is removed.
    if (!indice.isValid())
        return;
    const int linha = n->linha();
    beginRemoveRows(indice.parent(), linha, linha);
    // Erasing the owning pointer destroys the node and its whole subtree.
    n->pai->filhos.erase(n->pai->filhos.begin() + linha);
    endRemoveRows();
}

QModelIndex ModeloArvoreProjetos::mover(const QModelIndex& indice, const QModelIndex& novoPai)
{
    No* n = no(indice);
    No* destino = no(novoPai);
    if (!indice.isValid() || n == destino)
        return indice;
    const int linha = n->linha();
    const int fim = static_cast<int>(destino->filhos.size());
    // A node that is already the destination's last child is left in place, since appending it
    // would not move it.
    if (n->pai == destino && linha == fim - 1)
        return indice;
    // Qt refuses moves such as into the node's own subtree; the node then stays where it was.
    if (!beginMoveRows(indice.parent(), linha, linha, novoPai, fim))
        return indice;
    std::unique_ptr<No> movido = std::move(n->pai->filhos[linha]);
    n->pai->filhos.erase(n->pai->filhos.begin() + linha);
    movido->pai = destino;
    destino->filhos.push_back(std::move(movido));
    destino->pendente = false;
    endMoveRows();
    // The index is built again because the node's row has changed.
    return indiceDe(n);
}

void ModeloArvoreProjetos::renomear(const QModelIndex& indice, const QString& nome)
{
    if (!indice.isValid())
        return;
    no(indice)->nome = nome;
    emit dataChanged(indice, indice, {Qt::DisplayRole});
}

void ModeloArvoreProjetos::definirFigura(const QModelIndex& indice, int figura)
{
    if (!indice.isValid() || no(indice)->figura == figura)
        return;
    no(indice)->figura = figura;
    // The font is announced as well, since bold text follows the current-project picture.
    emit dataChanged(indice, indice, {Qt::DecorationRole, Qt::FontRole, PapelFigura});
}

void ModeloArvoreProjetos::definirConteudoPendente(const QModelIndex& indice, bool pendente)
{
    if (!indice.isValid())
        return;
    no(indice)->pendente = pendente;
    emit dataChanged(indice, indice);
}

// An invalid index reads the root's type, which stays at its default, Pasta.
TipoNoArvore ModeloArvoreProjetos::tipo(const QModelIndex& indice) const { return no(indice)->tipo; }
int ModeloArvoreProjetos::id(const QModelIndex& indice) const { return indice.isValid() ? no(indice)->id : 0; }
QString ModeloArvoreProjetos::nome(const QModelIndex& indice) const { return indice.isValid() ? no(indice)->nome : QString(); }
int ModeloArvoreProjetos::figura(const QModelIndex& indice) const { return indice.isValid() ? no(indice)->figura : -1; }

// Counts ancestors up to the root. For example, a project inside a subfolder of a top-level folder
// is at level 2.
int ModeloArvoreProjetos::nivel(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return -1;
    int n = 0;
    for (No* p = no(indice)->pai; p != raiz_.get(); p = p->pai)
        ++n;
    return n;
}

QModelIndex ModeloArvoreProjetos::localizar(TipoNoArvore tipo, int id, int nivel) const
{
    // A linear search over every node; the first node in depth-first order that matches level,
    // type and id wins.
    for (const QModelIndex& i : todosEmOrdem())
        if (this->nivel(i) == nivel && no(i)->tipo == tipo && no(i)->id == id)
            return i;
    return {};
}

bool ModeloArvoreProjetos::contemFilho(const QModelIndex& pai, TipoNoArvore tipo, int id) const
{
    // Only the direct children are checked, not grandchildren.
    for (const auto& f : no(pai)->filhos)
        if (f->tipo == tipo && f->id == id)
            return true;
    return false;
}

QList<QModelIndex> ModeloArvoreProjetos::todosEmOrdem() const
{
    QList<QModelIndex> todos;
    // Walks depth-first, listing each node before its children; the std::function lets the lambda
    // call itself.
    std::function<void(No*)> visitar = [&](No* n) {
        for (const auto& f : n->filhos) {
            todos << indiceDe(f.get());
            visitar(f.get());
        }
    };
    visitar(raiz_.get());
    return todos;
}

QModelIndex ModeloArvoreProjetos::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    No* p = no(parent);
    if (row >= static_cast<int>(p->filhos.size()))
        return {};
    return createIndex(row, 0, p->filhos[row].get());
}

QModelIndex ModeloArvoreProjetos::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indiceDe(no(child)->pai);
}

int ModeloArvoreProjetos::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(no(parent)->filhos.size());
}

int ModeloArvoreProjetos::columnCount(const QModelIndex&) const { return 1; }

bool ModeloArvoreProjetos::hasChildren(const QModelIndex& parent) const
{
    const No* n = no(parent);
    // A pending node reports children before any are loaded, so the view draws its expand arrow.
    return !n->filhos.empty() || n->pendente;
}

QVariant ModeloArvoreProjetos::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const No* n = no(index);
    switch (role) {
    case Qt::DisplayRole:
        return n->nome;
    case Qt::DecorationRole: {
        // The cache is filled lazily, with one icon per picture number, inside a const method.
        auto figura = figuras_.find(n->figura);
        if (figura == figuras_.end())
            figura = figuras_.insert(n->figura, FiguraArvore(n->figura));
        return *figura;
    }
    case Qt::FontRole: {
        // The current project stands out in bold besides its picture.
        if (n->figura != FiguraNo::ProjetoAtual)
            return {};
        QFont fonte;
        fonte.setBold(true);
        return fonte;
    }
    case PapelId:
        return n->id;
    case PapelTipo:
        return static_cast<int>(n->tipo);
    case PapelFigura:
        return n->figura;
    default:
        return {};
    }
}

Qt::ItemFlags ModeloArvoreProjetos::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every node accepts drops, but only projects can be dragged.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (no(index)->tipo == TipoNoArvore::Projeto)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList ModeloArvoreProjetos::mimeTypes() const { return {QLatin1String(kMimeProjetoArvore)}; }

QMimeData* ModeloArvoreProjetos::mimeData(const QModelIndexList& indexes) const
{
    // Only the first project among the indexes is carried, its id as decimal text (12 becomes
    // "12"); with no project there is nothing to drag.
    for (const QModelIndex& i : indexes) {
        if (ehProjeto(i)) {
            auto* dados = new QMimeData;
            dados->setData(QLatin1String(kMimeProjetoArvore), QByteArray::number(id(i)));
            return dados;
        }
    }
    return nullptr;
}

// Moving is the only action offered, both for dragging and for dropping.
Qt::DropActions ModeloArvoreProjetos::supportedDropActions() const { return Qt::MoveAction; }
Qt::DropActions ModeloArvoreProjetos::supportedDragActions() const { return Qt::MoveAction; }
