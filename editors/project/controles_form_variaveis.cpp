/*
 * Sets up the per-variable input controls. Most of them only adjust a Qt widget. TLookupComboVesk
 * keeps the lookup rows in its own QStandardItemModel and shows them through a QTableView as its
 * drop-down. The model column is the return column, so the combo's current text is always that
 * column's value. Column widths are computed from the chosen row by ajustarLarguras, on each index
 * change and before each popup.
 */
#include "editors/project/controles_form_variaveis.h"

#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <limits>

TDBSpinEditVesk::TDBSpinEditVesk(QWidget* parent) : QSpinBox(parent)
{
    // The range leaves out only the lowest int value.
    setRange(std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max());
}

TDBMaskEditVesk::TDBMaskEditVesk(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TLookupComboVesk::TLookupComboVesk(QWidget* parent)
    : QComboBox(parent), modelo_(new QStandardItemModel(this)), grade_(new QTableView(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setModel(modelo_);
    grade_->setObjectName(QStringLiteral("gradePesquisa"));
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    grade_->setShowGrid(true);
    grade_->horizontalHeader()->setStretchLastSection(false);
    setView(grade_);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ajustarLarguras(); });
}

void TLookupComboVesk::setLookup(const QStringList& campos, const QList<QStringList>& linhas, int colunaRetorno)
{
    // The value shown before the rebuild is put back at the end, against the new rows.
    const QString atual = currentText();
    // clear() also drops the headers and the column count, which are set again just below.
    modelo_->clear();
    modelo_->setColumnCount(static_cast<int>(campos.size()));
    modelo_->setHorizontalHeaderLabels(campos);
    for (const QStringList& linha : linhas) {
        QList<QStandardItem*> itens;
        for (const QString& v : linha) {
            auto* item = new QStandardItem(v);
            item->setEditable(false);
            itens << item;
        }
        modelo_->appendRow(itens);
    }
    // findText and currentText work on this column, so the kept value comes from it.
    setModelColumn(colunaRetorno);
    // Typing looks the value up in the return column.
    auto* completar = new QCompleter(modelo_, this);
    completar->setCompletionColumn(colunaRetorno);
    completar->setCaseSensitivity(Qt::CaseInsensitive);
    completar->setCompletionMode(QCompleter::InlineCompletion);
    setCompleter(completar);
    setValor(atual);
}

void TLookupComboVesk::setValor(const QString& valor)
{
    const int linha = findText(valor.trimmed(), Qt::MatchExactly);
    // With no exact match the index is -1, so no row is chosen. The text is then written after the
    // index, so that a typed value with no matching row still shows and is returned by valor().
    setCurrentIndex(linha);
    setEditText(valor.trimmed());
    ajustarLarguras();
}

void TLookupComboVesk::ajustarLarguras()
{
    const int linha = currentIndex();
    const int caractere = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        const QString valor = linha >= 0 ? modelo_->index(linha, c).data().toString() : QString();
        const QString titulo = modelo_->headerData(c, Qt::Horizontal).toString();
        // Example: with the value "ABC" and the header "Codigo" the width is max(3, 6) + 5 = 11
        // times the width of '0'. With no row chosen, only the header counts.
        const int largura = std::max(valor.size(), titulo.size()) + 5;
        grade_->setColumnWidth(c, static_cast<int>(largura) * caractere);
    }
}

void TLookupComboVesk::showPopup()
{
    ajustarLarguras();
    int total = 24;   // room for the scroll bar
    for (int c = 0; c < modelo_->columnCount(); ++c)
        total += grade_->columnWidth(c);
    // The grid is at least as wide as the combo. Example: columns of 77 and 105 give 24 + 182 =
    // 206, and with a 150-wide combo the width is 206.
    grade_->setMinimumWidth(std::max(width(), total));
    QComboBox::showPopup();
}

void TLookupComboVesk::keyPressEvent(QKeyEvent* event)
{
    // The clear key empties the value.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        setCurrentIndex(-1);
        setEditText(QString());
        return;
    }
    QComboBox::keyPressEvent(event);
}

TComboBoxVesk::TComboBoxVesk(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed texts are not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
}
