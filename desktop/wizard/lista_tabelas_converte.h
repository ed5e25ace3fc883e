#pragma once
// The two lists of step 5 ("Não Converte" and "Converte"): lines "TABLE(id)" drawn with
// the id part apart (smaller, muted), several selected at once, moved to the partner list
// by double click, Enter or by dragging onto it. Drops from any other list do nothing.
// An item's data moves with it. GUI thread only.
#include <QListWidget>
#include <QPointer>
#include "desktop/wizard/desenho_item_base.h"

class ListaTabelasConverte : public QListWidget {
    Q_OBJECT
public:
    explicit ListaTabelasConverte(QWidget* parent = nullptr);

    // The list items are dropped on, and dragged to.
    void setParceira(ListaTabelasConverte* parceira) { parceira_ = parceira; }
    ListaTabelasConverte* parceira() const { return parceira_; }

    // The item texts, in list order.
    QStringList linhas() const;

signals:
    // The user asked to move this list's selected items to the partner (double click, Enter).
    void moverSelecionados();
    // Items of the partner list were dropped here.
    void recebidosDaParceira();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<ListaTabelasConverte> parceira_;
};

// DesenharItemTabela: the item's text, then its id part ("(" up to ")") again in a smaller
// muted font, placed after the name and aligned to the bottom of the row.
class DesenhoItemTabela : public DesenhoItemBase {
    Q_OBJECT
public:
    using DesenhoItemBase::DesenhoItemBase;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
