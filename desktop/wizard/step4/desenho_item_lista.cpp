#include "desktop/wizard/step4/desenho_item_lista.h"

#include <QApplication>
#include <QPainter>

PartesItemLista PartesDoItem(const QString& textoItem)
{
    const QString texto = textoItem.trimmed();
    const qsizetype abre = texto.indexOf(QLatin1Char('('));
    if (abre < 0)
        return {texto, {}};
    const qsizetype fecha = texto.indexOf(QLatin1Char(')'), abre);
    return {texto.left(abre), fecha < 0 ? texto.mid(abre) : texto.mid(abre, fecha - abre + 1)};
}

DesenharItemLista::DesenharItemLista(std::function<bool(const QString&)> vinculada, QObject* parent)
    : QStyledItemDelegate(parent), vinculada_(std::move(vinculada))
{
}

bool DesenharItemLista::riscado(const QString& textoItem) const
{
    const QString texto = textoItem.trimmed();
    return vinculada_ && !texto.contains(QLatin1Char('(')) && vinculada_(texto);
}

QColor DesenharItemLista::corDaContagem(const QString& contagem)
{
    return contagem == QLatin1String("(0)") ? kCorContagemVazia : kCorContagem;
}

QSize DesenharItemLista::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Room for the name and, after it, the smaller count part.
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(s.height() + 4);
    const PartesItemLista partes = PartesDoItem(index.data().toString());
    if (!partes.contagem.isEmpty()) {
        QFont pequena = option.font;
        pequena.setPointSizeF(8);
        s.setWidth(QFontMetrics(option.font).horizontalAdvance(partes.nome)
                   + QFontMetrics(pequena).horizontalAdvance(partes.contagem) + 12);
    }
    return s;
}

void DesenharItemLista::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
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
    const PartesItemLista partes = PartesDoItem(texto);

    painter->save();
    QFont fonte = opt.font;
    painter->setPen(corTexto);
    if (partes.contagem.isEmpty()) {
        fonte.setStrikeOut(riscado(texto));
        painter->setFont(fonte);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
    } else {
        painter->setFont(fonte);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, partes.nome);
        const int largura = QFontMetrics(fonte).horizontalAdvance(partes.nome);
        QFont pequena = fonte;
        pequena.setPointSizeF(8);
        painter->setFont(pequena);
        painter->setPen(corDaContagem(partes.contagem));
        painter->drawText(area.adjusted(largura, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                          partes.contagem);
    }
    painter->restore();
}
