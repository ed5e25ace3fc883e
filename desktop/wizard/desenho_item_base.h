#pragma once
// What the item drawings of the wizard's table lists share (steps 4 and 5): the item's
// background, focus and selection drawn by the style without its text, and the text,
// colour, font and area the drawing then writes its parts with. GUI thread only.
#include <QStyledItemDelegate>

class DesenhoItemBase : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    struct ItemPreparado {
        QString texto;     // the item's text, trimmed
        QColor corTexto;   // the text colour for the item's state
        QFont fonte;
        QRect area;        // where the text goes
    };
    ItemPreparado desenharFundo(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
