#include "gui/document/PictureView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "slicing/GridOverlay.h"
#include "slicing/SampleMap.h"

namespace tavelin {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click on the picture takes the focus from a field of the side panel, so that the
    // window's keys (Ctrl+Z, Ctrl+C, the arrows) act on the picture again, not on the
    // field last typed into. Tab passes the view by.
    setFocusPolicy(Qt::ClickFocus);
}

// Tab passes the focus on without the scroll box around the view, which would scroll the
// picture to show the view that had the focus.
bool PictureView::focusNextPrevChild(bool next) {
    QWidget* candidate = this;
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == nullptr || candidate == this) {
            return false;
        }
        if (candidate->window() == window() && candidate->isVisible() && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus) != 0) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

// The window sees every key first (the grid's nudges); the view keeps the arrows and
// the page keys from the scroll box around it, which would scroll the picture under a
// nudged line.
void PictureView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->accept();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PictureView::setPicture(const Bitmap* picture) {
    picture_ = picture;
    update();
}

const Bitmap& PictureView::bitmap() const {
    static const Bitmap none;
    return picture_ != nullptr ? *picture_ : none;
}

void PictureView::setZoomedSize(QSize size) {
    zoomedSize_ = size;
    if (!fitted_)
        resize(size);
    update();
}

void PictureView::setFitted(bool fitted) {
    fitted_ = fitted;
    if (!fitted_)
        resize(zoomedSize_);
    update();
}

QRect PictureView::pictureRect() const {
    const Bitmap& picture = bitmap();
    if (picture.empty())
        return {};
    if (!fitted_)
        return QRect(QPoint(0, 0), zoomedSize_);
    const QSize natural(picture.width(), picture.height());
    QSize shown = natural;
    if (natural.width() > width() || natural.height() > height())
        shown = natural.scaled(size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio)
                    .expandedTo(QSize(1, 1));
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QSize PictureView::sizeHint() const {
    return fitted_ ? QWidget::sizeHint() : zoomedSize_;
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect picture = pictureRect();
    const QRect exposed = event->rect();
    // Outside the picture: black around the fitted picture, the button face otherwise.
    const QColor background = fitted_ ? QColor(Qt::black) : palette().color(QPalette::Button);
    const QRect region = exposed & picture;
    if (region != exposed) {
        QRegion rest(exposed);
        rest -= QRegion(region);
        for (const QRect& r : rest)
            painter.fillRect(r, background);
    }
    if (region.isEmpty())
        return;

    QImage buffer(region.size(), QImage::Format_RGB32);
    lastRenderSize_ = region.size();
    const QRect viewRect = region.translated(-picture.topLeft());
    const Bitmap& shown = bitmap();
    const SampleMap map =
        SampleMap::forView(viewRect.x(), viewRect.y(), viewRect.width(), viewRect.height(),
                           shown.width(), shown.height(), picture.width(), picture.height());
    const auto stride = static_cast<std::size_t>(buffer.bytesPerLine());
    GridOverlay::render(shown, nullptr, map, buffer.bits(), stride);
    if (drawOverlay)
        drawOverlay(buffer.bits(), stride, map);
    painter.drawImage(region.topLeft(), buffer);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    emit mouseDoubleClicked(event);
}

} // namespace tavelin
