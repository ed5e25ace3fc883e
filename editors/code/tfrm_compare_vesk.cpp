/*
 * Compares two texts line by line and shows them side by side. The grid's model is
 * ModeloComparacao, and the Desenho delegate paints its four columns: two 40-pixel narrow ones and
 * two text halves. The caller sets _sourceName1/2 and _sourceCode1/2 before showing. The first
 * show loads both texts and runs Comparar, which stores the diffLines result, fills the model and
 * writes the counts into status panels 3 to 6. Next and previous jump between blocks of changed
 * rows using the model's per-row change type.
 */
#include "editors/code/tfrm_compare_vesk.h"

#include "common/ui/uihooks.h"
#include "desktop/base/guarded_slot.h"
#include "editors/code/modelo_comparacao.h"
#include "ui_tfrm_compare_vesk.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {
constexpr int kAlturaLinha = 17;
constexpr int kLarguraNumero = 40;
constexpr int kPaineis = 7;

// Legend colours of the status bar: deleted, added, modified.
const QColor kCorLegenda[3] = {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green)};
const char* const kLegenda[3] = {"-", "+", "~"};
const char* const kDicaLegenda[3] = {"Deleted", "Added", "Modified"};
}  // namespace

// Draws a cell of the grid: its background from the model, the text 3 right and 2 down of
// the corner, the column rules, and one focus rectangle over the whole selected row.
class TfrmCompareVesk::Desenho : public QStyledItemDelegate {
public:
    explicit Desenho(TfrmCompareVesk& janela) : QStyledItemDelegate(&janela), janela_(janela) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, index.data(Qt::BackgroundRole).value<QColor>());
        p->setPen(QColor(Qt::black));
        p->setFont(option.font);
        p->drawText(r.adjusted(3, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
        // Column rules are drawn only when at least one side has text, so an empty grid stays
        // plain.
        const bool algumTexto = !janela_.source1.isEmpty() || !janela_.source2.isEmpty();
        if (algumTexto) {
            const int coluna = index.column();
            // Odd columns get a light left edge, column 1's right edge splits the two halves in
            // dark grey, and even columns get a white right edge.
            if (coluna % 2 == 1) {
                p->setPen(QColor(Qt::lightGray));
                p->drawLine(r.topLeft(), r.bottomLeft());
            }
            if (coluna == 1) {
                p->setPen(QColor(0x33, 0x33, 0x33));
                p->drawLine(r.topRight(), r.bottomRight());
            }
            if (coluna % 2 == 0) {
                p->setPen(QColor(Qt::white));
                p->drawLine(r.topRight(), r.bottomRight());
            }
        }
        // Every cell of the current row draws its part of one dotted frame.
        if (index.row() == janela_.linhaSelecionada()) {
            // The row's frame: top and bottom on every cell, the sides on the outer cells.
            p->setPen(QPen(QColor(Qt::black), 1, Qt::DotLine));
            p->drawLine(r.topLeft(), r.topRight());
            p->drawLine(r.bottomLeft(), r.bottomRight());
            if (index.column() == 0)
                p->drawLine(r.topLeft(), r.bottomLeft());
            if (index.column() == 3)
                p->drawLine(r.topRight(), r.bottomRight());
        }
        p->restore();
    }

private:
    TfrmCompareVesk& janela_;
};

TfrmCompareVesk::TfrmCompareVesk(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmCompareVesk>()), modelo_(new ModeloComparacao(this))
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    QTableView* grade = ui_->ResultGrid;
    grade->setModel(modelo_);
    grade->setItemDelegate(new Desenho(*this));
    grade->horizontalHeader()->hide();
    grade->verticalHeader()->hide();
    // Rows are fixed at kAlturaLinha pixels; linhasVisiveis divides by the same height.
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->verticalHeader()->setDefaultSectionSize(kAlturaLinha);
    grade->setShowGrid(false);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setWordWrap(false);
    grade->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setFont(QFont(QStringLiteral("Monospace")));
    // The viewport is repainted when the current row changes; otherwise the old row would keep its
    // frame.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade->viewport(),
            qOverload<>(&QWidget::update));

    // Panels 0 to 2 are the colour legend and panels 3 to 6 hold the counts that limparContagens
    // clears.
    for (int i = 0; i < kPaineis; ++i) {
        auto* painel = new QLabel(ui_->StatusBar1);
        painel->setObjectName(QStringLiteral("Panel%1").arg(i));
        painel->setFrameShape(QFrame::StyledPanel);
        QFont negrito = painel->font();
        negrito.setBold(true);
        painel->setFont(negrito);
        if (i < 3) {
            painel->setFixedWidth(20);
            painel->setAlignment(Qt::AlignCenter);
            painel->setText(QString::fromLatin1(kLegenda[i]));
            painel->setToolTip(QString::fromLatin1(kDicaLegenda[i]));
            // Navy on the blue legend could not be read: its sign is white.
            painel->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }")
                                      .arg(kCorLegenda[i].name(), i == 1 ? QStringLiteral("white") : QStringLiteral("navy")));
        } else {
            painel->setMinimumWidth(100);
            painel->setIndent(3);
            painel->setStyleSheet(QStringLiteral("QLabel { color: navy; }"));
        }
        ui_->StatusBar1->addWidget(painel);
        paineis_ << painel;
    }

    connect(ui_->btnProxima, &QPushButton::clicked, this, guarded(ui(), [this] { ProximaClick(); }));
    connect(ui_->btnAnterior, &QPushButton::clicked, this, guarded(ui(), [this] { AnteriorClick(); }));
    connect(ui_->btnComparar, &QPushButton::clicked, this, guarded(ui(), [this] { Comparar(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, guarded(ui(), [this] { Comparar(); }));
}

TfrmCompareVesk::~TfrmCompareVesk() = default;

QTableView* TfrmCompareVesk::ResultGrid() const
{
    return ui_->ResultGrid;
}

QLabel* TfrmCompareVesk::painel(int indice) const
{
    return paineis_.value(indice);
}

void TfrmCompareVesk::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        runGuarded(ui(), [this] { FormShow(); });
    }
    ajustarColunas();
}

void TfrmCompareVesk::resizeEvent(QResizeEvent* event)
{
    TfrmComum::resizeEvent(event);
    // lblSource1 takes half the window width minus the layout's left margin, never less than 0.
    ui_->lblSource1->setFixedWidth(qMax(0, width() / 2 - layout()->contentsMargins().left()));
    ajustarColunas();
}

void TfrmCompareVesk::ajustarColunas()
{
    QTableView* grade = ui_->ResultGrid;
    // For example, a 600-pixel viewport gives (600 - 80) / 2 = 260 pixels per text column; the
    // width never drops below 40.
    const int texto = qMax(40, (grade->viewport()->width() - 2 * kLarguraNumero) / 2);
    grade->setColumnWidth(0, kLarguraNumero);
    grade->setColumnWidth(1, texto);
    grade->setColumnWidth(2, kLarguraNumero);
    grade->setColumnWidth(3, texto);
}

void TfrmCompareVesk::limparContagens()
{
    for (int i = 3; i < paineis_.size(); ++i)
        paineis_[i]->clear();
}

void TfrmCompareVesk::carregarTexto(int texto, const QString& nome, const QString& codigo)
{
    // Loading either text makes the last comparison stale, so the diff and the count panels are
    // cleared before the model shows the new lines.
    QStringList& linhas = texto == 0 ? source1 : source2;
    linhas = splitLines(codigo);
    diff_ = {};
    limparContagens();
    (texto == 0 ? ui_->lblSource1 : ui_->lblSource2)
        ->setText((texto == 0 ? QStringLiteral(" SQL/Tabela Source: ") : QStringLiteral(" SQL/Tabela Target: ")) + nome);
    modelo_->mostrarTexto(texto, linhas);
}

void TfrmCompareVesk::FormShow()
{
    modelo_->limpar();
    source1.clear();
    source2.clear();
    carregarTexto(0, _sourceName1, _sourceCode1);
    carregarTexto(1, _sourceName2, _sourceCode2);
    Comparar();
}

void TfrmCompareVesk::Comparar()
{
    // Nothing is compared while either side has no lines.
    if (source1.isEmpty() || source2.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor when Comparar returns or throws.
    struct Restaura {
        ~Restaura() { QApplication::restoreOverrideCursor(); }
    } restaura;
    diff_ = diffLines(source1, source2);
    modelo_->mostrarComparacao(diff_, source1, source2);
    paineis_[3]->setText(QStringLiteral(" Matches: %1").arg(diff_.matches));
    paineis_[4]->setText(QStringLiteral(" Modifies: %1").arg(diff_.modifies));
    paineis_[5]->setText(QStringLiteral(" Adds: %1").arg(diff_.adds));
    paineis_[6]->setText(QStringLiteral(" Deletes: %1").arg(diff_.deletes));
    // The first row is selected so that next and previous have a starting point.
    if (modelo_->rowCount() > 0)
        selecionarLinha(0);
}

int TfrmCompareVesk::linhaSelecionada() const
{
    const QModelIndex atual = ui_->ResultGrid->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

int TfrmCompareVesk::linhasVisiveis() const
{
    // At least 1, so that scroll arithmetic still works when the viewport is shorter than a row.
    return qMax(1, ui_->ResultGrid->viewport()->height() / kAlturaLinha);
}

void TfrmCompareVesk::selecionarLinha(int linha)
{
    QTableView* grade = ui_->ResultGrid;
    // Out-of-range rows, such as -1 on an empty grid, are ignored.
    if (linha < 0 || linha >= modelo_->rowCount())
        return;
    grade->setCurrentIndex(modelo_->index(linha, 0));
    grade->selectRow(linha);
    grade->viewport()->update();
}

void TfrmCompareVesk::ProximaClick()
{
    const int total = modelo_->rowCount();
    int linha = linhaSelecionada();
    if (total == 0 || linha >= total - 1)
        return;
    // With no selection the search starts at row 0.
    if (linha < 0)
        linha = 0;
    const LineChange tipoAtual = modelo_->tipo(linha);
    int i = linha;
    // First skips the rest of the current block of the same change type, then any unchanged rows.
    // For example, with types None, Add, Add, None, Modify and row 1 current, it lands on row 4;
    // with no later change it stops on the last row.
    while (i < total && modelo_->tipo(i) == tipoAtual)
        ++i;
    while (i < total && modelo_->tipo(i) == LineChange::None)
        ++i;
    if (i >= total)
        i = total - 1;
    selecionarLinha(i);
    QScrollBar* barra = ui_->ResultGrid->verticalScrollBar();
    const int visiveis = linhasVisiveis();
    // The view scrolls only when the target is below the visible rows, making the target the top
    // row but no further than the last full page.
    if (i >= barra->value() + visiveis)
        barra->setValue(qMax(0, qMin(i, total - visiveis)));
}

void TfrmCompareVesk::AnteriorClick()
{
    const int total = modelo_->rowCount();
    const int linha = linhaSelecionada();
    // Nothing happens on the first row or with no selection.
    if (total == 0 || linha <= 0)
        return;
    const LineChange tipoAtual = modelo_->tipo(linha);
    int i = linha;
    // Walks back over the current block and then over unchanged rows, landing on the last row of
    // the previous change block. For example, with None, Add, Add, None, Modify and row 4 current,
    // it lands on row 2.
    while (i >= 0 && modelo_->tipo(i) == tipoAtual)
        --i;
    while (i >= 0 && modelo_->tipo(i) == LineChange::None)
        --i;
    if (i < 0)
        i = 0;
    selecionarLinha(i);
    QScrollBar* barra = ui_->ResultGrid->verticalScrollBar();
    // When the target is above the view, it is scrolled to the bottom of the visible rows.
    if (i < barra->value())
        barra->setValue(qMax(0, i - linhasVisiveis() + 1));
}
