/*
 * Turns a left-button release over a widget into a guarded call of a stored action, through an
 * event filter parented to that widget so it is deleted with it.
 */
#include "desktop/base/click_filter.h"

#include "desktop/base/guarded_slot.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, UiHooks& ui, std::function<void()> action)
        : QObject(widget), ui_(ui), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            // The release must fall inside the widget's own rect, so pressing and dragging off
            // before letting go runs nothing; other buttons pass on untouched.
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
                runGuarded(ui_, action_);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    UiHooks& ui_;
    std::function<void()> action_;
};
}  // namespace

void onClick(QWidget* widget, UiHooks& ui, std::function<void()> action)
{
    widget->setCursor(Qt::PointingHandCursor);
    widget->installEventFilter(new ClickFilter(widget, ui, std::move(action)));
}
