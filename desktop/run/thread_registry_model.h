#pragma once
// The thread manager's tree: the registry's visible threads (RxMemGerencThreads) as top
// rows and, under each conversion thread, the tables it runs (RxMemGerencThreadsItem).
// A table row fills the columns of its thread row that mean the same for a table
// (description: the table; start, status, end). It holds a snapshot that refresh() takes
// anew on the GUI thread; the registry itself may change from any thread meanwhile.
#include "common/runtime/thread_registry.h"

#include <QAbstractItemModel>
#include <vector>

class ThreadRegistryModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { Flag, Thread, Prioridade, Descricao, Inicio, Status, Termino, ColumnCount };

    explicit ThreadRegistryModel(RegistroThreads& registro, QObject* parent = nullptr);

    // Takes a new snapshot of the registry.
    void refresh();

    // The thread of a row (a table row gives its thread's); null for an invalid index.
    const LinhaThread* thread(const QModelIndex& index) const;
    // The row of a registered thread; invalid when it is not shown.
    QModelIndex indexOfThread(int thread) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    RegistroThreads& registro_;
    std::vector<LinhaThread> threads_;
    std::vector<std::vector<LinhaTabelaThread>> tabelas_;   // per thread row
};
