/*
 * A table view that shows its data through an internal sort proxy. Callers set a source model and
 * work in source rows, while sorting happens in the proxy. Header clicks and the header menu drive
 * sorting, column hiding and width fitting, and at least one column is kept visible. An empty
 * grid, or one with no model, paints a placeholder caption. Current-row changes and double clicks
 * are re-emitted as signals.
 */
#include "desktop/base/grid_view.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>

namespace {
constexpr int kCellMargin = 14;
constexpr int kMaxFitWidth = 600;
constexpr int kRowsMeasured = 500;   // best fit measures at most these rows
}  // namespace

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    // Sorting on EditRole orders typed values such as dates and numbers by value rather than by
    // their displayed text; strings are compared ignoring case.
    proxy_.setSortRole(Qt::EditRole);
    proxy_.setSortCaseSensitivity(Qt::CaseInsensitive);
    QTableView::setModel(&proxy_);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { emit currentSourceRowChanged(currentSourceRow()); });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu* menu = headerMenu(horizontalHeader()->logicalIndexAt(p));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(horizontalHeader()->mapToGlobal(p));
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // A click sorts ascending, the next one descending, as the header arrow shows.
        const bool mesma = horizontalHeader()->sortIndicatorSection() == coluna && horizontalHeader()->isSortIndicatorShown();
        const Qt::SortOrder ordem = mesma && horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        horizontalHeader()->setSortIndicatorShown(true);
        sortByColumn(coluna, ordem);
    });
}

void GridView::setSourceModel(QAbstractItemModel* modelo)
{
    proxy_.setSourceModel(modelo);
}

int GridView::currentSourceRow() const
{
    const QModelIndex atual = currentIndex();
    if (!atual.isValid())
        return -1;
    // The current index is in proxy coordinates; mapping it returns the source row, whatever the
    // sort order.
    return proxy_.mapToSource(atual).row();
}

void GridView::setCurrentSourceRow(int linha)
{
    // A missing model or an out-of-range row clears the current index.
    if (!proxy_.sourceModel() || linha < 0 || linha >= proxy_.sourceModel()->rowCount()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    // Keeps the current column when there is one, so moving to another row does not jump the
    // cursor back to column 0.
    int coluna = currentIndex().isValid() ? proxy_.mapToSource(currentIndex()).column() : 0;
    if (coluna < 0 || coluna >= proxy_.sourceModel()->columnCount())
        coluna = 0;
    const QModelIndex alvo = proxy_.mapFromSource(proxy_.sourceModel()->index(linha, coluna));
    setCurrentIndex(alvo);
    scrollTo(alvo);
}

QList<int> GridView::visibleColumns() const
{
    QList<int> colunas;
    const QHeaderView* h = horizontalHeader();
    // Walks visual positions, so the result follows the order the user dragged the columns into.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logica = h->logicalIndex(visual);
        if (!isColumnHidden(logica))
            colunas << logica;
    }
    return colunas;
}

int GridView::widthForText(const QString& texto) const
{
    return fontMetrics().horizontalAdvance(texto) + kCellMargin;
}

void GridView::bestFit(int coluna)
{
    if (!model() || coluna < 0 || coluna >= model()->columnCount())
        return;
    int largura = horizontalHeader()->fontMetrics().horizontalAdvance(
                      model()->headerData(coluna, Qt::Horizontal).toString())
                  + kCellMargin + 16;   // room for the sort arrow
    // Only the first 500 rows are measured, and the result is capped at 600 pixels.
    const int linhas = qMin(model()->rowCount(), kRowsMeasured);
    for (int i = 0; i < linhas; ++i)
        largura = qMax(largura, widthForText(model()->index(i, coluna).data().toString()));
    setColumnWidth(coluna, qMin(largura, kMaxFitWidth));
}

void GridView::bestFitAll()
{
    for (int c : visibleColumns())
        bestFit(c);
}

QMenu* GridView::headerMenu(int coluna)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuCabecalhoGrid"));
    const bool temColuna = coluna >= 0;
    QAction* asc = menu->addAction(QStringLiteral("O&rdenar Ascendente"), this, [this, coluna] {
        horizontalHeader()->setSortIndicatorShown(true);
        sortByColumn(coluna, Qt::AscendingOrder);
    });
    QAction* desc = menu->addAction(QStringLiteral("Or&denar Descendente"), this, [this, coluna] {
        horizontalHeader()->setSortIndicatorShown(true);
        sortByColumn(coluna, Qt::DescendingOrder);
    });
    menu->addAction(QStringLiteral("&Limpar Ordenação"), this, [this] {
        horizontalHeader()->setSortIndicatorShown(false);
        // Sorting by column -1 returns the proxy to the source model's order.
        proxy_.sort(-1);
    });
    menu->addSeparator();
    QAction* remover = menu->addAction(QStringLiteral("Re&mover esta Coluna"), this, [this, coluna] {
        // Hiding is refused when this is the last visible column.
        if (visibleColumns().size() > 1)
            setColumnHidden(coluna, true);
    });
    QMenu* escolher = menu->addMenu(QStringLiteral("Escol&her Campos"));
    if (model())
        for (int c = 0; c < model()->columnCount(); ++c) {
            QAction* a = escolher->addAction(model()->headerData(c, Qt::Horizontal).toString());
            a->setCheckable(true);
            a->setChecked(!isColumnHidden(c));
            connect(a, &QAction::toggled, this, [this, c](bool marcado) {
                // Showing a column is always allowed; hiding one needs another visible column to
                // remain.
                if (marcado || visibleColumns().size() > 1)
                    setColumnHidden(c, !marcado);
            });
        }
    menu->addSeparator();
    QAction* ajustar = menu->addAction(QStringLiteral("Melhor t&amanho"), this, [this, coluna] { bestFit(coluna); });
    menu->addAction(QStringLiteral("Melhor t&amanho(Todos)"), this, [this] { bestFitAll(); });
    // A click on empty header area gives -1, which leaves only the actions that need no column
    // enabled.
    for (QAction* a : {asc, desc, remover, ajustar})
        a->setEnabled(temColuna);
    return menu;
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // The caption is drawn after the normal paint, and only when there is no model or no rows.
    if (model() && model()->rowCount() > 0)
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, emptyCaption());
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Emitted for every double click, whether on a cell or not.
    emit gridDoubleClicked();
}
