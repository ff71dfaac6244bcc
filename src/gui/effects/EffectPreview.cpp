/*
 * Paints a bitmap unscaled in the middle of a framed box, straight from the caller's pixels, so a
 * change in them shows at the next repaint.
 */
#include "gui/effects/EffectPreview.h"

#include <QImage>
#include <QPainter>

namespace tavelin {

EffectPreview::EffectPreview(const Bitmap& picture, QWidget* parent)
    : QFrame(parent), picture_(picture) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
}

// In a 322 x 242 box with its 1-pixel frame, a 100 x 50 picture starts at (111, 96).
QRect EffectPreview::pictureRect() const {
    const QRect inside = contentsRect();
    const QSize size(picture_.width(), picture_.height());
    return QRect(inside.left() + (inside.width() - size.width()) / 2,
                 inside.top() + (inside.height() - size.height()) / 2, size.width(), size.height());
}

void EffectPreview::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (picture_.empty())
        return;
    // Format_RGB32 ignores the fourth byte: it is data, not alpha.
    const QImage image(picture_.data(), picture_.width(), picture_.height(),
                       static_cast<qsizetype>(picture_.stride()), QImage::Format_RGB32);
    QPainter painter(this);
    // Keeps a picture larger than the box from being painted over the frame.
    painter.setClipRect(contentsRect());
    painter.drawImage(pictureRect().topLeft(), image);
}

} // namespace tavelin
