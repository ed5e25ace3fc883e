/*
 * Paints the editors' tool-bar and format-bar icons with QPainter. Each name maps to a drawing
 * function that paints on a 16 by 16 grid, using three shared colours and helpers for pages, text
 * lines, arrows, magnifiers and a printer. richTextIcon looks up the name and renders that drawing
 * at 16, 24 and 32 pixels into one QIcon. The painter is scaled so the same coordinates fill each
 * size. An unknown name gives a null QIcon rather than an error.
 */
#include "desktop/base/rich_text_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// kInk is for outlines and text lines, kAccent for highlighted strokes and arrow heads, and kPaper
// for sheets.
const QColor kInk(45, 55, 72);
const QColor kAccent(33, 110, 200);
const QColor kPaper(255, 255, 255);

// Rectangles sit on half coordinates such as 1.5, so at 16 pixels a 1-pixel pen covers exactly one
// pixel column and stays sharp.
void page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// Each pair is a start and end offset from left, one row per pair, rows step apart from top.
// Example for alignCenter with top 3, left 2, step 3.3: rows at y 3, 6.3, 9.6 and 12.9 span x
// 2-14, 4-12, 2-14 and 5-11. Flat caps end each stroke exactly at its offsets.
void lines(QPainter& p, const QList<QPair<double, double>>& widths, double top, double left, double step)
{
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::FlatCap));
    double y = top;
    for (const auto& [from, to] : widths) {
        p.drawLine(QPointF(left + from, y), QPointF(left + to, y));
        y += step;
    }
}

void arrow(QPainter& p, bool rightwards)
{
    // A curved arrow: undo to the left, redo to the right.
    QPainterPath arc;
    // The two paths mirror each other around x = 8 (x becomes 16 - x): 3 and 13, 10 and 6 swap
    // places. The arrow heads below are mirrored the same way.
    if (rightwards) {
        arc.moveTo(3, 12);
        arc.cubicTo(3, 5, 10, 4, 13, 7);
    } else {
        arc.moveTo(13, 12);
        arc.cubicTo(13, 5, 6, 4, 3, 7);
    }
    p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // The head is filled with no pen after the arc is stroked, so its tip isn't rounded by an
    // outline.
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    if (rightwards)
        p.drawPolygon(QPolygonF({QPointF(14.5, 3.5), QPointF(14.5, 9.5), QPointF(9, 8.5)}));
    else
        p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(1.5, 9.5), QPointF(7, 8.5)}));
}

// A lens centred at (x, y) plus a handle from 0.7 to 1.7 radii down and to the right. For "find"
// (centre 6.5, radius 4.5) the handle runs from about 9.7 to 14.2, inside the grid.
void magnifier(QPainter& p, double x, double y, double radius)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(x, y), radius, radius);
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x + radius * 0.7, y + radius * 0.7), QPointF(x + radius * 1.7, y + radius * 1.7));
}

// Paper feeding in at the top, a gray printer body, and a printed sheet coming out at the bottom.
void printer(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(160, 170, 185));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

using Drawing = std::function<void(QPainter&)>;

// Built once on the first call. The keys are the exact names callers pass, e.g. "alignLeft" from
// the format bar, so a misspelt name gives a null icon.
const QHash<QString, Drawing>& drawings()
{
    static const QHash<QString, Drawing> d{
        {QStringLiteral("undo"), [](QPainter& p) { arrow(p, false); }},
        {QStringLiteral("redo"), [](QPainter& p) { arrow(p, true); }},
        {QStringLiteral("cut"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.4));
             p.drawLine(QPointF(4, 1), QPointF(10.5, 10));
             p.drawLine(QPointF(12, 1), QPointF(5.5, 10));
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(kAccent, 1.6));
             p.drawEllipse(QPointF(4, 12.5), 2.5, 2.5);
             p.drawEllipse(QPointF(12, 12.5), 2.5, 2.5);
         }},
        {QStringLiteral("copy"),
         [](QPainter& p) {
             page(p, QRectF(1.5, 1.5, 8, 10));
             page(p, QRectF(6.5, 4.5, 8, 10));
             lines(p, {{2, 6}, {2, 6}, {2, 5}}, 8, 6.5, 2.5);
         }},
        {QStringLiteral("paste"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(200, 160, 100));
             p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12), 1, 1);
             p.setBrush(QColor(150, 155, 165));
             p.drawRect(QRectF(5.5, 1.5, 5, 3));
             page(p, QRectF(5.5, 6.5, 7, 7));
         }},
        {QStringLiteral("selectAll"),
         [](QPainter& p) {
             p.setPen(QPen(kAccent, 1, Qt::DashLine));
             p.setBrush(QColor(220, 235, 250));
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             lines(p, {{0, 7}, {0, 7}, {0, 5}}, 5, 4.5, 3);
         }},
        {QStringLiteral("find"), [](QPainter& p) { magnifier(p, 6.5, 6.5, 4.5); }},
        {QStringLiteral("replace"),
         [](QPainter& p) {
             magnifier(p, 5, 5, 3.5);
             p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(8, 13), QPointF(14, 13));
             p.drawLine(QPointF(12, 11), QPointF(14, 13));
             p.drawLine(QPointF(12, 15), QPointF(14, 13));
         }},
        {QStringLiteral("print"), [](QPainter& p) { printer(p); }},
        {QStringLiteral("preview"),
         [](QPainter& p) {
             page(p, QRectF(1.5, 1.5, 10, 13));
             lines(p, {{0, 6}, {0, 6}, {0, 4}}, 4.5, 3.5, 2.5);
             magnifier(p, 10, 10, 3);
         }},
        {QStringLiteral("pageSetup"),
         [](QPainter& p) {
             page(p, QRectF(2.5, 1.5, 11, 13));
             p.setPen(QPen(kAccent, 1, Qt::DotLine));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(4.5, 3.5, 7, 9));
         }},
        {QStringLiteral("pdf"),
         [](QPainter& p) {
             page(p, QRectF(2.5, 1.5, 11, 13));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(200, 30, 30));
             // A red band across the page, with the label fitted into the same rectangle.
             p.drawRect(QRectF(1, 7, 14, 6));
             QFont f = p.font();
             // The pixel size is in grid units and is scaled by the painter, so the text grows
             // with the icon.
             f.setPixelSize(6);
             f.setBold(true);
             p.setFont(f);
             p.setPen(Qt::white);
             p.drawText(QRectF(1, 7, 14, 6), Qt::AlignCenter, QStringLiteral("PDF"));
         }},
        {QStringLiteral("large"),
         [](QPainter& p) {
             page(p, QRectF(1.5, 2.5, 13, 11));
             p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(5, 10), QPointF(11, 5));
             p.drawLine(QPointF(8, 5), QPointF(11, 5));
             p.drawLine(QPointF(11, 5), QPointF(11, 8));
         }},
        {QStringLiteral("save"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kAccent);
             p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
             p.setBrush(kPaper);
             p.drawRect(QRectF(4.5, 1.5, 7, 5));
             p.setBrush(QColor(230, 230, 230));
             p.drawRect(QRectF(3.5, 9.5, 9, 5));
         }},
        {QStringLiteral("close"),
         [](QPainter& p) {
             p.setPen(QPen(QColor(180, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(4, 4), QPointF(12, 12));
             p.drawLine(QPointF(12, 4), QPointF(4, 12));
         }},
        {QStringLiteral("template"),
         [](QPainter& p) {
             page(p, QRectF(1.5, 1.5, 10, 13));
             lines(p, {{0, 6}, {0, 6}, {0, 4}}, 4.5, 3.5, 2.5);
             p.setPen(QPen(kAccent, 1));
             p.setBrush(QColor(255, 210, 80));
             p.drawEllipse(QPointF(11.5, 11.5), 3.5, 3.5);
         }},
        {QStringLiteral("open"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(240, 200, 90));
             p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                      QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
         }},
        {QStringLiteral("alignLeft"), [](QPainter& p) { lines(p, {{0, 12}, {0, 8}, {0, 12}, {0, 6}}, 3, 2, 3.3); }},
        {QStringLiteral("alignCenter"), [](QPainter& p) { lines(p, {{0, 12}, {2, 10}, {0, 12}, {3, 9}}, 3, 2, 3.3); }},
        {QStringLiteral("alignRight"), [](QPainter& p) { lines(p, {{0, 12}, {4, 12}, {0, 12}, {6, 12}}, 3, 2, 3.3); }},
        {QStringLiteral("justify"), [](QPainter& p) { lines(p, {{0, 12}, {0, 12}, {0, 12}, {0, 12}}, 3, 2, 3.3); }},
        {QStringLiteral("indentLess"),
         [](QPainter& p) {
             lines(p, {{0, 12}, {6, 12}, {6, 12}, {0, 12}}, 3, 2, 3.3);
             p.setPen(Qt::NoPen);
             p.setBrush(kAccent);
             p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(5.5, 5.5), QPointF(5.5, 10.5)}));
         }},
        {QStringLiteral("indentMore"),
         [](QPainter& p) {
             lines(p, {{0, 12}, {6, 12}, {6, 12}, {0, 12}}, 3, 2, 3.3);
             p.setPen(Qt::NoPen);
             p.setBrush(kAccent);
             p.drawPolygon(QPolygonF({QPointF(5.5, 8), QPointF(1.5, 5.5), QPointF(1.5, 10.5)}));
         }},
    };
    return d;
}

// The transparent fill lets the tool bar show through. The scale maps the 16-unit grid onto the
// side: 24 gives 1.5 and 32 gives 2, and antialiasing smooths the fractional coordinates.
QPixmap render(const Drawing& drawing, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 16.0, side / 16.0);
    drawing(p);
    return pixmap;
}

}  // namespace

QIcon richTextIcon(const QString& name)
{
    const auto it = drawings().constFind(name);
    if (it == drawings().constEnd())
        return {};
    QIcon icon;
    // With several sizes in one icon, Qt can choose the pixmap closest to the size it needs
    // instead of scaling a single bitmap.
    for (int side : {16, 24, 32})
        icon.addPixmap(render(*it, side));
    return icon;
}
