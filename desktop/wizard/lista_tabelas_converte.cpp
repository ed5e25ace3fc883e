#include "desktop/wizard/lista_tabelas_converte.h"

#include <QApplication>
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
    if (parceira_ && event->source() == parceira_.data())
        emit recebidosDaParceira();
}

void DesenhoItemTabela::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString texto = opt.text.trimmed();
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selecionado = opt.state & QStyle::State_Selected;
    const QColor corTexto = opt.palette.color(selecionado ? QPalette::HighlightedText : QPalette::Text);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);

    // The id part is the last "(...)" of the line, so that a name holding "(" keeps it.
    qsizetype inicioId = texto.endsWith(QLatin1Char(')')) ? texto.lastIndexOf(QLatin1Char('('))
                                                           : texto.indexOf(QLatin1Char('('));
    if (inicioId <= 0)
        inicioId = texto.size();
    const QString nome = texto.left(inicioId);
    const QString parteId = texto.mid(inicioId);

    painter->save();
    painter->setPen(corTexto);
    painter->setFont(opt.font);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, nome);
    if (!parteId.isEmpty()) {
        const int largura = QFontMetrics(opt.font).horizontalAdvance(nome);
        QFont pequena = opt.font;
        pequena.setPointSizeF(8);
        QColor apagada = corTexto;
        apagada.setAlphaF(0.55);
        painter->setFont(pequena);
        painter->setPen(apagada);
        const QRect areaId = area.adjusted(largura + 1, 0, 0, -2);
        painter->drawText(areaId, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, parteId);
    }
    painter->restore();
}
