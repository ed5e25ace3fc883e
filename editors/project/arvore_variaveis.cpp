/*
 * Sets up a read-only, single-selection tree that accepts only drags started inside itself and
 * reports the drop to its owner through aoArrastar and aoSoltar.
 */
#include "editors/project/arvore_variaveis.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

ArvoreVariaveis::ArvoreVariaveis(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    // A copy, so that the view never removes the dragged node: the window moves it.
    setDefaultDropAction(Qt::CopyAction);
}

bool ArvoreVariaveis::aceita(QDropEvent* event) const
{
    // Refused when the drag comes from elsewhere, when no aoArrastar is set, or when it returns
    // false.
    return event->source() == this && aoArrastar && aoArrastar();
}

void ArvoreVariaveis::dragEnterEvent(QDragEnterEvent* event)
{
    if (!aceita(event)) {
        event->ignore();
        return;
    }
    // Forcing CopyAction keeps the internal move from removing the dragged item after the drop.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ArvoreVariaveis::dragMoveEvent(QDragMoveEvent* event)
{
    if (!aceita(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ArvoreVariaveis::dropEvent(QDropEvent* event)
{
    // Only the source is checked again here; aoArrastar was already asked during enter and move.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // itemAt gives null when the pointer is not over an item, and aoSoltar receives that null as
    // is.
    if (aoSoltar)
        aoSoltar(itemAt(event->position().toPoint()));
}
