/*
 * A QListWidget of table names that keeps each name in item data (PapelNome) beside the text it
 * shows. carregar stores the names; the count methods always rebuild the text from the stored
 * name, so a new count replaces the old one instead of stacking. The selection mode moves between
 * single, set by localizar, and extended, set by a mouse press or selecionarTodas. A drop is
 * accepted only from a QListWidget and never changes the items: it becomes the itensSoltos signal.
 */
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"

#include <QCollator>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <algorithm>

// Items can be both dragged out and dropped in, with copy as the default action. The double click
// is forwarded as a signal that carries no item.
ListaTabelasEtapa4::ListaTabelasEtapa4(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit itemDuploClique(); });
}

QString ListaTabelasEtapa4::nomeTabela(const QString& textoItem)
{
    // "CLIENTES (12)" gives "CLIENTES"; a text without "(" is returned whole, trimmed.
    const qsizetype parentese = textoItem.indexOf(QLatin1Char('('));
    return (parentese < 0 ? textoItem : textoItem.left(parentese)).trimmed();
}

QString ListaTabelasEtapa4::nomeDoItem(const QListWidgetItem* item)
{
    if (!item)
        return {};
    const QVariant nome = item->data(PapelNome);
    // An item added without PapelNome data falls back to cutting its shown text.
    return nome.isValid() ? nome.toString() : nomeTabela(item->text());
}

void ListaTabelasEtapa4::carregar(const QStringList& nomes)
{
    // Blank names are dropped and the rest are trimmed. stable_sort keeps names that the collator
    // finds equal, such as "Abc" and "ABC", in their input order.
    QStringList ordenados;
    for (const QString& n : nomes)
        if (!n.trimmed().isEmpty())
            ordenados << n.trimmed();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(ordenados.begin(), ordenados.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // clear() removes every old item, and every count with it.
    clear();
    for (const QString& nome : ordenados) {
        auto* item = new QListWidgetItem(nome, this);
        item->setData(PapelNome, nome);
    }
}

void ListaTabelasEtapa4::mostrarContagem(int linha, qint64 registros)
{
    if (QListWidgetItem* it = item(linha)) {
        // The text is rebuilt from the stored name: "PEDIDOS" counted at 40 shows "PEDIDOS(40)",
        // and a later count of 41 shows "PEDIDOS(41)", not "PEDIDOS(40)(41)". A row out of range
        // gives a null item, and nothing happens.
        it->setText(nomeDoItem(it) + QLatin1Char('(') + QString::number(registros) + QLatin1Char(')'));
        it->setToolTip(QString());
    }
}

void ListaTabelasEtapa4::mostrarFalhaContagem(int linha, const QString& erro)
{
    if (QListWidgetItem* it = item(linha)) {
        it->setText(nomeDoItem(it) + QStringLiteral("(Erro)"));
        it->setToolTip(QStringLiteral("Não foi possível contar os registros: ") + erro.trimmed());
    }
}

bool ListaTabelasEtapa4::temContagens() const
{
    // Any item whose text differs from its name counts here, "(Erro)" included.
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() != nomeDoItem(item(i)))
            return true;
    return false;
}

QStringList ListaTabelasEtapa4::linhas() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        r << item(i)->text();
    return r;
}

QStringList ListaTabelasEtapa4::nomes() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        r << nomeDoItem(item(i));
    return r;
}

QString ListaTabelasEtapa4::texto() const
{
    QString r;
    // Every name is followed by "\r\n", the last one too; an empty list gives an empty string.
    for (const QString& l : nomes())
        r += l + QStringLiteral("\r\n");
    return r;
}

QStringList ListaTabelasEtapa4::nomesSelecionados() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected() && !nomeDoItem(item(i)).trimmed().isEmpty())
            r << nomeDoItem(item(i));
    return r;
}

QString ListaTabelasEtapa4::nomeFocado() const
{
    const QListWidgetItem* atual = currentItem();
    // A focused item that is not selected gives an empty name.
    return atual && atual->isSelected() ? nomeDoItem(atual) : QString();
}

int ListaTabelasEtapa4::indiceDoNome(const QString& nome, Qt::CaseSensitivity caso) const
{
    const QString procurado = nome.trimmed();
    // The first match wins; -1 when none matches.
    for (int i = 0; i < count(); ++i)
        if (nomeDoItem(item(i)).trimmed().compare(procurado, caso) == 0)
            return i;
    return -1;
}

void ListaTabelasEtapa4::localizar(const QString& texto)
{
    // Single selection is set even for empty text. The match is a prefix of the shown text, counts
    // included, which still starts with the name.
    setSelectionMode(QAbstractItemView::SingleSelection);
    if (texto.isEmpty())
        return;
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().startsWith(texto, Qt::CaseInsensitive)) {
            // ClearAndSelect replaces any earlier selection with this one row.
            setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            scrollToItem(item(i));
            return;
        }
}

void ListaTabelasEtapa4::selecionarTodas()
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    selectAll();
}

void ListaTabelasEtapa4::mousePressEvent(QMouseEvent* event)
{
    // Extended selection is restored before Qt handles the click, so the click itself can already
    // select several items.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    QListWidget::mousePressEvent(event);
}

void ListaTabelasEtapa4::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are consumed here, so QListWidget's own key handling never sees them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressionado();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListaTabelasEtapa4::dragEnterEvent(QDragEnterEvent* event)
{
    // Any QListWidget is accepted as a source, this list included; every other source is ignored.
    if (qobject_cast<QListWidget*>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListaTabelasEtapa4::dragMoveEvent(QDragMoveEvent* event)
{
    if (qobject_cast<QListWidget*>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListaTabelasEtapa4::dropEvent(QDropEvent* event)
{
    // The drag's copy of the items is never inserted: what a drop does is the frame's.
    QWidget* origem = qobject_cast<QWidget*>(event->source());
    // Accepting with IgnoreAction marks the drop as handled while Qt inserts nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // The signal is sent only when the source is a QWidget.
    if (origem)
        emit itensSoltos(origem);
}
