/*
 * Makes a window frameless and keeps a rounded-rectangle QRegion mask on it. A filter object
 * parented to the window recomputes the mask on each resize and goes away with the window.
 */
#include "desktop/admin/rounded_window.h"

#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace {

class RoundedMask : public QObject {
public:
    RoundedMask(QWidget* window, int radius) : QObject(window), window_(window), radius_(radius) { apply(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Resize)
            apply();
        // Returning false lets the resize reach the window as usual.
        return false;
    }

private:
    void apply()
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(window_->rect()), radius_, radius_);
        // The curved path is flattened to a polygon, since a mask is a pixel region.
        window_->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

    QWidget* window_;
    int radius_;
};

}  // namespace

void makeRoundedBorderless(QWidget* window, int radius)
{
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    window->installEventFilter(new RoundedMask(window, radius));
}
