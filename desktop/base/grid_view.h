#pragma once
// The grid of every window: a QTableView over a model, sorted through a proxy, that shows
// "Sem Registros" when it has no rows and gives its column headers the grid menu of the
// common window in Portuguese (sort, clear the sort, remove a column, choose the columns,
// best fit of one or all columns). Column widths come from the font's metrics.
// Exports read the model (in the grid's order, its visible columns), never the paint.
#include <QSortFilterProxyModel>
#include <QTableView>

class QMenu;

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // The data model; the view shows it through its own sorting proxy.
    void setSourceModel(QAbstractItemModel* modelo);
    QAbstractItemModel* sourceModel() const { return proxy_.sourceModel(); }
    QSortFilterProxyModel& proxy() { return proxy_; }

    // The source row of the current index, -1 when there is none.
    int currentSourceRow() const;
    void setCurrentSourceRow(int linha);
    // The visible columns, in the order they stand on screen.
    QList<int> visibleColumns() const;

    // Column width that fits the text in this grid's font (with the cell margins).
    int widthForText(const QString& texto) const;
    // Best fit of one column: its caption and every value of it.
    void bestFit(int coluna);
    void bestFitAll();

    // The caption shown when the model has no rows.
    static QString emptyText() { return QStringLiteral("Sem Registros"); }
    // A window's own caption for its empty grid; empty: emptyText().
    void setEmptyCaption(const QString& texto) { emptyCaption_ = texto; }
    QString emptyCaption() const { return emptyCaption_.isEmpty() ? emptyText() : emptyCaption_; }

    // The header menu, built afresh for the column under the cursor (public for tests).
    QMenu* headerMenu(int coluna);

signals:
    void currentSourceRowChanged(int linha);
    // A double click anywhere on the grid, on a row or on its empty area.
    void gridDoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSortFilterProxyModel proxy_;
    QString emptyCaption_;
};
