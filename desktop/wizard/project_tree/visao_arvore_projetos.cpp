/*
 * Turns the tree view's key and drag events into the signals the tree widget acts on. Enter is
 * reported, not passed to QTreeView. A drag starts only from the current node and only when the
 * model allows it. Enter, move and drop accept only data of kMimeProjetoArvore. A drop reports the
 * project id and the node under the cursor, and leaves the model as it was.
 */
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"

#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"

#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace {

// False for null data, so each drag handler below can pass event->mimeData() without checking it.
bool carregaProjeto(const QMimeData* dados) { return dados && dados->hasFormat(QLatin1String(kMimeProjetoArvore)); }

}  // namespace

VisaoArvoreProjetos::VisaoArvoreProjetos(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Drops land on the node under the cursor, never between two nodes.
    setDragDropOverwriteMode(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void VisaoArvoreProjetos::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressionado();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void VisaoArvoreProjetos::startDrag(Qt::DropActions)
{
    // The supportedActions argument is not used: the drag carries only the current node and always
    // offers MoveAction.
    const QModelIndex no = currentIndex();
    if (!no.isValid() || !(model()->flags(no) & Qt::ItemIsDragEnabled))
        return;
    // When the model gives no data for the node, nothing is emitted, so each arrasteIniciado is
    // followed by an arrasteEncerrado once exec returns.
    QMimeData* dados = model()->mimeData({no});
    if (!dados)
        return;
    emit arrasteIniciado(no);
    auto* arraste = new QDrag(this);
    arraste->setMimeData(dados);
    arraste->setPixmap(model()->data(no, Qt::DecorationRole).value<QIcon>().pixmap(16, 16));
    // The result is not looked at: the drop itself asked for the move.
    arraste->exec(Qt::MoveAction, Qt::MoveAction);
    emit arrasteEncerrado();
}

void VisaoArvoreProjetos::dragEnterEvent(QDragEnterEvent* event)
{
    if (carregaProjeto(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VisaoArvoreProjetos::dragMoveEvent(QDragMoveEvent* event)
{
    if (!carregaProjeto(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    viewport()->update();
}

void VisaoArvoreProjetos::dropEvent(QDropEvent* event)
{
    if (!carregaProjeto(event->mimeData())) {
        event->ignore();
        return;
    }
    // The payload is parsed as an integer; QByteArray::toInt gives 0 when it is not a number.
    const int projeto = event->mimeData()->data(QLatin1String(kMimeProjetoArvore)).toInt();
    event->acceptProposedAction();
    // Over empty space indexAt gives an invalid index, which is passed on as is.
    emit projetoSolto(projeto, indexAt(event->position().toPoint()));
}
