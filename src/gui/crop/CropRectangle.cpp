/*
 * A widget that paints the crop outline and hatch and passes mouse events on as signals, holding
 * no crop geometry itself. Showing and hiding pass through setVisible(), which reports real
 * changes to a single callback.
 */
#include "gui/crop/CropRectangle.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavelin {

namespace {

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor fromWinColor(std::uint32_t color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace

CropRectangle::CropRectangle(QWidget* view) : QWidget(view) {
    setObjectName("Kadrowanie");
    setAccessibleName(tr("Kadrowanie"));
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    hide();
}

void CropRectangle::setColors(std::uint32_t line, std::uint32_t selection) {
    line_ = fromWinColor(line);
    selection_ = fromWinColor(selection);
    update();
}

void CropRectangle::setVisible(bool visible) {
    // isHidden() reflects the widget's own state, so a hidden parent does not count as a change.
    const bool was = !isHidden();
    QWidget::setVisible(visible);
    if (was != visible && visibilityChanged)
        visibilityChanged(visible);
}

void CropRectangle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(selection_, Qt::DiagCrossPattern));
    painter.setPen(QPen(line_, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen draws one pixel beyond the rectangle's width and height; without the shrink
    // the right and bottom lines would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CropRectangle::resizeEvent(QResizeEvent* event) {
    // Assistive technology hears the size in view pixels.
    setAccessibleDescription(QString("%1 x %2").arg(width()).arg(height()));
    QWidget::resizeEvent(event);
}

// The event lives only during this handler, so receivers must be connected directly, not queued.
void CropRectangle::mousePressEvent(QMouseEvent* event) {
    emit pressed(event);
}

void CropRectangle::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event);
}

void CropRectangle::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event);
}

void CropRectangle::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked(event);
}

} // namespace tavelin
