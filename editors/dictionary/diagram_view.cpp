/*
 * A zoomable view of the diagram that can draw a dotted grid behind the scene. It reports the
 * mouse's scene position, zoom changes and double-clicked items through signals. The zoom is a
 * percentage kept in zoom_, clamped to 10–500 and applied as a uniform scale. The wheel zooms
 * through mudarZoom, anchored under the mouse. The grid is drawn in scene coordinates, so it
 * scales with the zoom.
 */
#include "editors/dictionary/diagram_view.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kZoomMinimo = 10;
constexpr int kZoomMaximo = 500;
constexpr int kPassoGrade = 8;
}  // namespace

VisaoDiagrama::VisaoDiagrama(QWidget* parent) : QGraphicsView(parent)
{
    setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::white);
}

void VisaoDiagrama::setZoom(int percentual, ViewportAnchor ancora)
{
    // Example: a request for 600 becomes 500, so the scale is 5.0.
    const int novo = std::clamp(percentual, kZoomMinimo, kZoomMaximo);
    // Also compares the transform's actual scale, so a transform changed elsewhere is set again
    // even when the percentage is the same.
    if (novo == zoom_ && transform().m11() == novo / 100.0)
        return;
    zoom_ = novo;
    const ViewportAnchor anterior = transformationAnchor();
    // The anchor is swapped only for this call and then restored, so other transforms keep the
    // view's own anchor.
    setTransformationAnchor(ancora);
    setTransform(QTransform::fromScale(zoom_ / 100.0, zoom_ / 100.0));
    setTransformationAnchor(anterior);
    emit zoomAlterado(zoom_);
}

void VisaoDiagrama::setGradeVisivel(bool visivel)
{
    grade_ = visivel;
    resetCachedContent();
    viewport()->update();
}

void VisaoDiagrama::wheelEvent(QWheelEvent* event)
{
    // Only the sign of the vertical delta counts. A purely horizontal scroll goes to the base
    // class.
    const int passo = event->angleDelta().y() > 0 ? 1 : event->angleDelta().y() < 0 ? -1 : 0;
    if (passo == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // Each notch makes five zoom steps, repainting after each one.
    for (int i = 0; i < 5; ++i) {
        mudarZoom(passo, AnchorUnderMouse);
        viewport()->repaint();
    }
    event->accept();
}

void VisaoDiagrama::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = mapToScene(event->position().toPoint());
    // Floor rather than a plain cast, so -0.5 reports -1 instead of 0.
    emit posicaoMouse(QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))));
    QGraphicsView::mouseMoveEvent(event);
}

void VisaoDiagrama::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    // The base handler runs first and may act on the item. The signal then carries the item under
    // the cursor, or null over empty space.
    emit itemDuploClique(itemAt(event->position().toPoint()));
}

void VisaoDiagrama::drawBackground(QPainter* painter, const QRectF& area)
{
    QGraphicsView::drawBackground(painter, area);
    if (!grade_)
        return;
    painter->setPen(QPen(QColor(0xD8, 0xD8, 0xD8), 0));
    // Starts on a multiple of 8 below the exposed area, so partial repaints line up with the rest
    // of the grid. Example: left 13 gives x0 8.
    const qreal x0 = std::floor(area.left() / kPassoGrade) * kPassoGrade;
    const qreal y0 = std::floor(area.top() / kPassoGrade) * kPassoGrade;
    QList<QPointF> pontos;
    for (qreal x = x0; x <= area.right(); x += kPassoGrade)
        for (qreal y = y0; y <= area.bottom(); y += kPassoGrade)
            pontos << QPointF(x, y);
    painter->drawPoints(pontos.constData(), static_cast<int>(pontos.size()));
}
