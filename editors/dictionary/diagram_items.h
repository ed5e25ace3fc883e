#pragma once
// What the target-table diagram draws: its nodes (the start node "Inicio" and the end node
// "Fim" as rounded boxes, one box per target table) and the arrows between them
// (TLinkNode), plus where the flow places them. A node's position is its left and top in
// the graph; an arrow follows its two nodes as they are moved. Arrows are never selectable.
#include <QGraphicsItem>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class NoDiagrama : public QGraphicsItem {
public:
    enum class Tipo { Inicio, Tabela, Fim };
    enum { Type = UserType + 1 };

    NoDiagrama(Tipo tipo, const QString& texto);

    Tipo tipo() const { return tipo_; }
    const QString& texto() const { return texto_; }
    // A table node's table: the first line of its text.
    QString tabela() const { return texto_.section(QLatin1Char('\n'), 0, 0); }
    QSizeF tamanho() const { return tamanho_; }
    // Editing (moving and selecting) on or off, by the window's mode.
    void setEditavel(bool editavel);

    // Told after the node moved.
    std::function<void(NoDiagrama&)> aoMover;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange mudanca, const QVariant& valor) override;

private:
    friend class TLinkNode;
    Tipo tipo_;
    QString texto_;
    QSizeF tamanho_;
    QList<class TLinkNode*> ligacoes_;
};

// An arrow from a source node to a target node: no mark at its start, an arrow of size 4
// at its end, filled with the pen's colour. It belongs to the nodes' scene.
class TLinkNode : public QGraphicsItem {
public:
    enum { Type = UserType + 2 };

    TLinkNode(NoDiagrama& origem, NoDiagrama& destino);
    ~TLinkNode() override;

    NoDiagrama& origem() const { return origem_; }
    NoDiagrama& destino() const { return destino_; }
    // Follows the nodes after one of them moved.
    void ajustar();

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    NoDiagrama& origem_;
    NoDiagrama& destino_;
    QLineF linha_;
};

// Where the flow places its nodes: four table boxes per row, rows 200 apart, the end node
// after the last table. Positions are lefts and tops.
struct LayoutDiagrama {
    QPoint inicio;
    QList<QPoint> tabelas;
    QPoint fim;
};
LayoutDiagrama CalcularLayoutDiagrama(int quantidadeTabelas);
