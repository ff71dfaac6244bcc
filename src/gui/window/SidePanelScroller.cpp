#include "gui/window/SidePanelScroller.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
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
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        guardWheel();
    }
    return QScrollArea::viewportEvent(event);
}

void SidePanelScroller::guardWheel() {
    QWidget* page = widget();
    if (!page)
        return;
    QList<QWidget*> fields;
    for (QComboBox* list : page->findChildren<QComboBox*>())
        fields << list;
    for (QAbstractSpinBox* spin : page->findChildren<QAbstractSpinBox*>())
        fields << spin;
    for (QWidget* field : fields) {
        // The wheel would give the field the keyboard before it turns it.
        if ((field->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            field->setFocusPolicy(Qt::StrongFocus);
        field->installEventFilter(this); // once: a second install replaces the first
    }
}

bool SidePanelScroller::eventFilter(QObject* watched, QEvent* event) {
    // Scrolling the panel past a list does not change what it holds.
    // (The scroll bars send this their events too.)
    if (event->type() == QEvent::Wheel &&
        (qobject_cast<QComboBox*>(watched) || qobject_cast<QAbstractSpinBox*>(watched))) {
        if (!static_cast<QWidget*>(watched)->hasFocus()) {
            QCoreApplication::sendEvent(verticalScrollBar(), event);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace tavelin
