/*
 * Snaps the window from an event filter: once the watched window has moved, its frame is compared
 * with the screen's available area and the window is moved again if an edge lies near enough.
 * Maximized, full-screen and hidden windows are left where they are.
 */
#include "gui/config/WindowSnapping.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace tavelin {

WindowSnapping::WindowSnapping(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

QPoint WindowSnapping::snapped(const QRect& frame, const QRect& area) {
    QPoint p = frame.topLeft();
    if (std::abs(frame.left() - area.left()) <= Distance) {
        p.setX(area.left());
    } else if (std::abs(frame.right() - area.right()) <= Distance) {
        // QRect::right() is left + width - 1, hence the + 1. With an area ending at 1919, a frame
        // 800 wide at 1115 ends at 1914, so x becomes 1120.
        p.setX(area.right() - frame.width() + 1);
    }
    if (std::abs(frame.top() - area.top()) <= Distance) {
        p.setY(area.top());
    } else if (std::abs(frame.bottom() - area.bottom()) <= Distance) {
        p.setY(area.bottom() - frame.height() + 1);
    }
    return p;
}

bool WindowSnapping::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Move && enabled_ && !moving_ &&
        window_->isVisible() &&
        !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        if (QScreen* screen = window_->screen()) {
            const QRect frame = window_->frameGeometry();
            const QPoint target = snapped(frame, screen->availableGeometry());
            if (target != frame.topLeft()) {
                // move() on a visible window raises another Move event; the flag stops that one
                // from snapping again.
                moving_ = true;
                window_->move(target);
                moving_ = false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavelin
