#pragma once
// The view of the project tree (lstListaConverao): a QTreeView that reports what the tree
// widget acts on, and nothing more: Enter, a project drag (its start and its end, dropped
// or not) and a drop with the node under the cursor. The drag never removes a row by
// itself; the widget moves the node once the knowledge base took the move. GUI thread.
#include <QTreeView>

class VisaoArvoreProjetos : public QTreeView {
    Q_OBJECT
public:
    explicit VisaoArvoreProjetos(QWidget* parent = nullptr);

signals:
    void enterPressionado();
    void arrasteIniciado(const QModelIndex& no);
    void arrasteEncerrado();
    // A project dropped on the node under the cursor (invalid: no node there).
    void projetoSolto(int projeto, const QModelIndex& alvo);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
