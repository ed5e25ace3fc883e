/*
 * Draws the diagram's boxes and arrows, and works out where the flow places them. Each NoDiagrama
 * paints in local coordinates from (0,0) to its size, so its rectangle in the scene is pos() plus
 * tamanho(). Each TLinkNode adds itself to both of its nodes' ligacoes_ lists when built and
 * removes itself when destroyed. When a node's position changes it calls ajustar on each of its
 * arrows, which recomputes the line between the two rectangles' edges. CalcularLayoutDiagrama uses
 * none of the items and only returns points.
 */
#include "editors/dictionary/diagram_items.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

const QColor kPreenchimento(0xFF, 0xFA, 0xFA);   // HexToColor("FFFAFA")
constexpr qreal kSeta = 4.0;
constexpr qreal kRaioCanto = 12.0;

QSizeF tamanhoDo(NoDiagrama::Tipo tipo)
{
    // Table boxes are 170 square, so kPasso in CalcularLayoutDiagrama equals one box width; start
    // and end nodes are 90x55.
    return tipo == NoDiagrama::Tipo::Tabela ? QSizeF(170, 170) : QSizeF(90, 55);
}

// Where the line from the rectangle's centre towards a point leaves the rectangle.
QPointF saidaDoRetangulo(const QRectF& r, const QPointF& para)
{
    const QPointF c = r.center();
    const QPointF d = para - c;
    // A point at the centre has no direction, so the centre itself is returned rather than
    // dividing by zero.
    if (qFuzzyIsNull(d.x()) && qFuzzyIsNull(d.y()))
        return c;
    const qreal tx = qFuzzyIsNull(d.x()) ? 1e9 : (r.width() / 2) / std::abs(d.x());
    const qreal ty = qFuzzyIsNull(d.y()) ? 1e9 : (r.height() / 2) / std::abs(d.y());
    return c + d * std::min(tx, ty);
}

}  // namespace

NoDiagrama::NoDiagrama(Tipo tipo, const QString& texto) : tipo_(tipo), texto_(texto), tamanho_(tamanhoDo(tipo))
{
    // Without this flag itemChange never receives ItemPositionHasChanged, and the arrows would not
    // follow a dragged node.
    setFlag(ItemSendsGeometryChanges);
    setEditavel(true);
}

void NoDiagrama::setEditavel(bool editavel)
{
    setFlag(ItemIsMovable, editavel);
    setFlag(ItemIsSelectable, editavel);
    // Clears any selection when editing is turned off, so no corner handles stay drawn on a node
    // that can no longer be picked.
    if (!editavel)
        setSelected(false);
}

QRectF NoDiagrama::boundingRect() const
{
    // Two units of margin on each side cover the 4x4 selection handles, which are centred on the
    // corners and so stick out 2 past the box.
    return QRectF(QPointF(-2, -2), tamanho_ + QSizeF(4, 4));
}

void NoDiagrama::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const QRectF r(QPointF(0, 0), tamanho_);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(kPreenchimento);
    if (tipo_ == Tipo::Tabela)
        painter->drawRect(r);
    else
        painter->drawRoundedRect(r, kRaioCanto, kRaioCanto);
    QFont fonte = painter->font();
    fonte.setPointSize(6);
    painter->setFont(fonte);
    painter->setPen(tipo_ == Tipo::Inicio ? QColor(Qt::darkGreen) : tipo_ == Tipo::Fim ? QColor(Qt::red) : QColor(Qt::black));
    // The text is inset 4 on each side and wrapped, so a table node's multi-line text stays inside
    // the box.
    painter->drawText(r.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, texto_);
    if (option->state & QStyle::State_Selected) {
        // The selection's handles at the corners.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x00, 0x00, 0x80));
        for (const QPointF& p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            painter->drawRect(QRectF(p - QPointF(2, 2), QSizeF(4, 4)));
    }
}

QVariant NoDiagrama::itemChange(GraphicsItemChange mudanca, const QVariant& valor)
{
    if (mudanca == ItemPositionHasChanged) {
        for (TLinkNode* l : ligacoes_)
            l->ajustar();
        if (aoMover)
            aoMover(*this);
    }
    return QGraphicsItem::itemChange(mudanca, valor);
}

TLinkNode::TLinkNode(NoDiagrama& origem, NoDiagrama& destino) : origem_(origem), destino_(destino)
{
    setFlag(ItemIsSelectable, false);
    setZValue(1);   // over the boxes, so that an arrow that crosses a row is seen whole
    origem_.ligacoes_ << this;
    destino_.ligacoes_ << this;
    // Places the line at once, so the arrow is right even if neither node ever moves.
    ajustar();
}

TLinkNode::~TLinkNode()
{
    // Unregisters from both nodes, so a node that moves later does not call ajustar on a destroyed
    // arrow.
    origem_.ligacoes_.removeAll(this);
    destino_.ligacoes_.removeAll(this);
}

void TLinkNode::ajustar()
{
    // Must come before linha_ changes, because boundingRect is derived from linha_ and the scene
    // needs the old area.
    prepareGeometryChange();
    const QRectF a(origem_.pos(), origem_.tamanho());
    const QRectF b(destino_.pos(), destino_.tamanho());
    linha_ = QLineF(saidaDoRetangulo(a, b.center()), saidaDoRetangulo(b, a.center()));
}

QRectF TLinkNode::boundingRect() const
{
    // The 8-unit margin covers the arrowhead, which extends 4 to each side of the line and 8 back
    // from its tip.
    return QRectF(linha_.p1(), linha_.p2()).normalized().adjusted(-kSeta * 2, -kSeta * 2, kSeta * 2, kSeta * 2);
}

QPainterPath TLinkNode::shape() const
{
    QPainterPath caminho(linha_.p1());
    caminho.lineTo(linha_.p2());
    QPainterPathStroker contorno;
    // Clicks within 4 of the line hit the arrow, rather than only the one-pixel line.
    contorno.setWidth(kSeta * 2);
    return contorno.createStroke(caminho);
}

void TLinkNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // A line shorter than 1 has no usable direction for unitVector, so nothing is drawn.
    if (linha_.length() < 1)
        return;
    const QColor cor(Qt::black);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(cor, 1));
    painter->drawLine(linha_);
    // The arrow at the end, filled with the pen's colour.
    const QLineF unidade = linha_.unitVector();
    // d runs 8 units back along the line and n runs 4 across it. The triangle is therefore 8 long
    // with an 8-wide base at the end node's edge.
    const QPointF d = (unidade.p2() - unidade.p1()) * (kSeta * 2);
    const QPointF n(-d.y() / 2, d.x() / 2);
    const QPointF ponta = linha_.p2();
    painter->setBrush(cor);
    painter->drawPolygon(QPolygonF{ponta, ponta - d + n, ponta - d - n});
}

LayoutDiagrama CalcularLayoutDiagrama(int quantidadeTabelas)
{
    constexpr int kIntervalo = 30;
    constexpr int kPasso = 170;
    LayoutDiagrama layout;
    layout.inicio = QPoint(30, 150);
    // a counts the box's place in its row and x grows by 30 after the second box. Traced for 5
    // tables: (150,90), (370,90), (570,90), (770,90), then a new row at (150,290). The end node
    // goes to (370,349).
    int a = 1, x = 30, y = 90, colunas = 1;
    for (int i = 0; i < quantidadeTabelas; ++i) {
        layout.tabelas << QPoint(a == 1 ? x + 120 : kPasso * a + x, y);
        if (a >= 2)
            x += kIntervalo;
        ++a;
        ++colunas;
        // colunas starts at 1 and resets at 5, so each row holds four tables and the next row
        // starts 200 lower.
        if (colunas == 5) {
            colunas = 1;
            a = 1;
            x = 30;
            y += kPasso + kIntervalo;
        }
    }
    // The end node takes the next free place in the last row. With no tables at all it lands at
    // (200,149), beside the start node.
    layout.fim = QPoint(kPasso * a + x, y + 59);
    return layout;
}
