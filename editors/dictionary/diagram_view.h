#pragma once
// The canvas of the target-table diagram: a QGraphicsView that zooms in whole percents
// (around its centre, or five steps of one around the cursor for each wheel notch), draws
// the grid when it is on, and tells where the mouse is in graph coordinates and which
// item was double-clicked.
#include <QGraphicsView>

class VisaoDiagrama : public QGraphicsView {
    Q_OBJECT
public:
    explicit VisaoDiagrama(QWidget* parent = nullptr);

    int zoom() const { return zoom_; }
    // Zoom in percent, kept between 10 and 500.
    void setZoom(int percentual, ViewportAnchor ancora = AnchorViewCenter);
    void mudarZoom(int passo, ViewportAnchor ancora = AnchorViewCenter) { setZoom(zoom_ + passo, ancora); }

    bool gradeVisivel() const { return grade_; }
    void setGradeVisivel(bool visivel);

signals:
    void posicaoMouse(QPoint noGrafico);
    void itemDuploClique(QGraphicsItem* item);
    void zoomAlterado(int percentual);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& area) override;

private:
    int zoom_ = 100;
    bool grade_ = true;
};
