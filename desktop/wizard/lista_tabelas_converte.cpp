/*
 * A list widget that lets several items be selected and dragged at once. Double click and Enter
 * both raise the same move request. A drop reports only items that come from the partner list, and
 * the move itself is left to whoever handles the signal. Its delegate draws the name first and
 * then the line's trailing "(...)" in a smaller, muted font.
 */
#include "desktop/wizard/lista_tabelas_converte.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QPainter>

ListaTabelasConverte::ListaTabelasConverte(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setItemDelegate(new DesenhoItemTabela(this));
    // The signal carries no items: the listener decides what to move, exactly as it does for Enter
    // in keyPressEvent.
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit moverSelecionados(); });
}

QStringList ListaTabelasConverte::linhas() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        r << item(i)->text();
    return r;
}

void ListaTabelasConverte::keyPressEvent(QKeyEvent* event)
{
    // Both Return and the keypad Enter are consumed here and not passed to QListWidget, so the
    // base list does not also act on them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit moverSelecionados();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListaTabelasConverte::dragEnterEvent(QDragEnterEvent* event)
{
    // Any list may drag over; only the partner's items are taken (dropEvent).
    if (qobject_cast<QListWidget*>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListaTabelasConverte::dragMoveEvent(QDragMoveEvent* event)
{
    if (qobject_cast<QListWidget*>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListaTabelasConverte::dropEvent(QDropEvent* event)
{
    // The move itself is the frame's (the same as the buttons'); the drag's own copy of the
    // items is never inserted, so a drop never duplicates or reorders anything.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // parceira_ is a QPointer, so a partner that has been destroyed reads as null and no signal is
    // sent.
    if (parceira_ && event->source() == parceira_.data())
        emit recebidosDaParceira();
}

void DesenhoItemTabela::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ItemPreparado item = desenharFundo(painter, option, index);
    const QString& texto = item.texto;
    const QRect& area = item.area;
    const QColor& corTexto = item.corTexto;

    // The id part is the last "(...)" of the line, so that a name holding "(" keeps it.
    qsizetype inicioId = texto.endsWith(QLatin1Char(')')) ? texto.lastIndexOf(QLatin1Char('('))
                                                           : texto.indexOf(QLatin1Char('('));
    // Both -1 (no "(") and 0 (the line starts with "(") mean there is no id part, so the whole
    // text is the name. For example, "CLIENTE(12)" gives the name "CLIENTE" and the id "(12)".
    if (inicioId <= 0)
        inicioId = texto.size();
    const QString nome = texto.left(inicioId);
    const QString parteId = texto.mid(inicioId);

    painter->save();
    painter->setPen(corTexto);
    painter->setFont(item.fonte);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, nome);
    if (!parteId.isEmpty()) {
        const int largura = QFontMetrics(item.fonte).horizontalAdvance(nome);
        QFont pequena = item.fonte;
        pequena.setPointSizeF(8);
        QColor apagada = corTexto;
        apagada.setAlphaF(0.55);
        painter->setFont(pequena);
        painter->setPen(apagada);
        // The id starts one pixel after the name's measured width and ends 2 px above the bottom
        // of the text area, so it sits low beside the name.
        const QRect areaId = area.adjusted(largura + 1, 0, 0, -2);
        painter->drawText(areaId, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, parteId);
    }
    painter->restore();
}
