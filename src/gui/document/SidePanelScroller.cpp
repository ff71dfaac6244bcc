#include "document/SidePanelScroller.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace tavelin {

SidePanelScroller::SidePanelScroller(int designWidth, int designHeight, QWidget* parent)
    : QScrollArea(parent), designWidth_(designWidth), designHeight_(designHeight) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize SidePanelScroller::minimumSizeHint() const {
    int width = designWidth_;
    if (const QWidget* page = widget()) {
        // Room for the scroll bar is kept whether it shows or not: the panel does not
        // change width when the page grows taller than it.
        const int scrollBar = verticalScrollBar()->sizeHint().width();
        width = std::max(width, page->minimumSizeHint().width() + scrollBar + 2 * frameWidth());
    }
    return QSize(width, designHeight_);
}

QSize SidePanelScroller::sizeHint() const {
    return QSize(minimumSizeHint().width(), QScrollArea::sizeHint().height());
}

bool SidePanelScroller::viewportEvent(QEvent* event) {
    // The page's layout changed (a group shown or hidden): the dock asks for the width again.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

} // namespace tavelin
