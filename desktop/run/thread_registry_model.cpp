/*
 * Presents the thread registry as a two-level tree: top rows are the visible threads and their
 * children are each thread's tables ordered by ORDEM. refresh copies a snapshot of both lists and
 * resets the model, so views must not hold indexes across it. An index's internal id encodes its
 * level, 0 for a thread row and the parent thread's row plus one for a table row, which lets
 * parent, rowCount and data locate any row without pointers into the vectors.
 */
#include "desktop/run/thread_registry_model.h"

#include <algorithm>

namespace {

// internalId of a thread row; a table row stores its thread's row plus one.
constexpr quintptr kLinhaThread = 0;

QString dataHora(const QDateTime& valor)
{
    return valor.isValid() ? valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

}  // namespace

ThreadRegistryModel::ThreadRegistryModel(RegistroThreads& registro, QObject* parent)
    : QAbstractItemModel(parent), registro_(registro)
{
    refresh();
}

void ThreadRegistryModel::refresh()
{
    std::vector<LinhaThread> threads = registro_.threadsVisiveis();
    const std::vector<LinhaTabelaThread> todas = registro_.tabelas();
    // One table list per visible thread, at the same index as its thread.
    std::vector<std::vector<LinhaTabelaThread>> tabelas(threads.size());
    for (std::size_t i = 0; i < threads.size(); ++i) {
        // Each visible thread scans every table, so tables of threads the filter hides are
        // dropped.
        for (const LinhaTabelaThread& t : todas)
            if (t.THREAD == threads[i].THREAD)
                tabelas[i].push_back(t);
        // The stable sort keeps registry order among tables with equal ORDEM.
        std::stable_sort(tabelas[i].begin(), tabelas[i].end(),
                         [](const LinhaTabelaThread& a, const LinhaTabelaThread& b) { return a.ORDEM < b.ORDEM; });
    }
    // The swap sits inside the reset so attached views never see the old and new lists mixed.
    beginResetModel();
    threads_ = std::move(threads);
    tabelas_ = std::move(tabelas);
    endResetModel();
}

const LinhaThread* ThreadRegistryModel::thread(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // A table row resolves to its thread, e.g. internal id 3 gives thread row 2.
    const std::size_t linha = index.internalId() == kLinhaThread ? index.row() : index.internalId() - 1;
    return linha < threads_.size() ? &threads_[linha] : nullptr;
}

QModelIndex ThreadRegistryModel::indexOfThread(int thread) const
{
    for (std::size_t i = 0; i < threads_.size(); ++i)
        if (threads_[i].THREAD == thread)
            return index(static_cast<int>(i), 0);
    return {};
}

QModelIndex ThreadRegistryModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, kLinhaThread);
    // A table under thread row 2 gets internal id 3.
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex ThreadRegistryModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kLinhaThread)
        return {};
    // Inverts the encoding: a child with id 3 has thread row 2, column 0, as its parent.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kLinhaThread);
}

int ThreadRegistryModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(threads_.size());
    // Only column 0 of a thread row has children, and table rows have none, which keeps the tree
    // at two levels.
    if (parent.column() != 0 || parent.internalId() != kLinhaThread)
        return 0;
    return static_cast<int>(tabelas_[parent.row()].size());
}

int ThreadRegistryModel::columnCount(const QModelIndex&) const { return ColumnCount; }

QVariant ThreadRegistryModel::data(const QModelIndex& index, int role) const
{
    // Tooltips show the same text as the cells.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    if (index.internalId() == kLinhaThread) {
        const LinhaThread& t = threads_[index.row()];
        switch (index.column()) {
        case Flag:
            return t.FLAG;
        case Thread:
            return t.THREAD;
        case Prioridade:
            return t.PRIORIDADE;
        case Descricao:
            return t.DESCRICAO;
        case Inicio:
            return dataHora(t.DATEINITHREAD);
        case Status:
            return t.STATUS;
        case Termino:
            return dataHora(t.DATEFINTHREAD);
        default:
            return {};
        }
    }
    // Table rows fill only the description, start, status and end columns; Flag, Thread and
    // Prioridade stay empty.
    const LinhaTabelaThread& t = tabelas_[index.internalId() - 1][index.row()];
    switch (index.column()) {
    case Descricao:
        return t.TABELA;
    case Inicio:
        return dataHora(t.DATAHORAIN_TABELA);
    case Status:
        return t.STATUS;
    case Termino:
        return dataHora(t.DATAHORAFIN_TABELA);
    default:
        return {};
    }
}

QVariant ThreadRegistryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titulos[] = {"#", "Thread", "Prioridade", "Descrição Thread", "Inicio Thread", "Status",
                                          "Término/Susp. Thread"};
    // A section outside the columns gets an empty header.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titulos[section]) : QVariant();
}
