#pragma once
// DesenharItemLista: how both table lists of step 4 draw an item. The trimmed text at the
// top left; a row count "(n)" after the name is written again smaller, green when it is
// "(0)" and red otherwise, at the bottom; in the target list the name of an item whose
// table is already linked (ListTabelasSel) is written struck through, counted or not.
// GUI thread only.
#include <QColor>
#include <QStringList>
#include "desktop/wizard/desenho_item_base.h"
#include <functional>

inline const QColor kCorContagemVazia(0x00, 0x80, 0x00);   // "(0)"
inline const QColor kCorContagem(0xFF, 0x00, 0x00);        // any other count

// The parts of an item text as they are drawn: the name before the first "(", the count
// part from that "(" to the first ")" after it (empty when none).
struct PartesItemLista {
    QString nome;
    QString contagem;
};
PartesItemLista PartesDoItem(const QString& textoItem);
// The same for an item that keeps its table name: the name as kept (a " (" inside it is
// part of the name), the count the rest of the text.
PartesItemLista PartesDoItem(const QString& textoItem, const QString& nome);

class DesenharItemLista : public DesenhoItemBase {
    Q_OBJECT
public:
    // vinculada: whether a trimmed item text is a linked table (target list only; empty
    // for the source list).
    explicit DesenharItemLista(std::function<bool(const QString&)> vinculada, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the item's name is drawn struck through.
    bool riscado(const QString& textoItem) const;
    bool riscado(const PartesItemLista& partes) const;
    // The colour of a count part.
    static QColor corDaContagem(const QString& contagem);

private:
    std::function<bool(const QString&)> vinculada_;
};
