#pragma once
// The tree of the variables window (TfrmCadVariaveis): group nodes with their variables,
// read-only, the selection kept visible when unfocused, and variables dragged inside the
// tree onto another group. The tree only asks and tells: whether the drag may start and
// where a variable was dropped are the window's decisions (aoArrastar, aoSoltar); the
// tree never moves a node itself. GUI thread only.
#include <QTreeWidget>
#include <functional>

class ArvoreVariaveis : public QTreeWidget {
    Q_OBJECT
public:
    explicit ArvoreVariaveis(QWidget* parent = nullptr);

    // While something of this tree is dragged over it: true accepts the drop.
    std::function<bool()> aoArrastar;
    // The drop, on the node under the pointer (null when it is not on a node).
    std::function<void(QTreeWidgetItem* alvo)> aoSoltar;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool aceita(QDropEvent* event) const;
};
