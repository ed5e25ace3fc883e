/*
 * Draws an item's background, selection and focus through the style with the text left out, and
 * returns the trimmed text, the text colour for the item's state, the font and the text rectangle,
 * so that a subclass can paint the text in its own way.
 */
#include "desktop/wizard/desenho_item_base.h"

#include <QApplication>
#include <QPainter>

DesenhoItemBase::ItemPreparado DesenhoItemBase::desenharFundo(QPainter* painter, const QStyleOptionViewItem& option,
                                                              const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    ItemPreparado item;
    item.texto = opt.text.trimmed();
    // Clearing the text makes drawControl paint everything except the text, which the caller then
    // draws itself.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const bool selecionado = opt.state & QStyle::State_Selected;
    item.corTexto = opt.palette.color(selecionado ? QPalette::HighlightedText : QPalette::Text);
    item.fonte = opt.font;
    // The text rectangle is pulled in by 2 px on the left and right so the caller's text does not
    // touch the item's edges.
    item.area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
    return item;
}
