/*
 * Paints one frame of a transition purely from its arguments: black, then the previous picture,
 * then the part of the next one due at this progress. Source rectangles count the picture's own
 * pixels and target rectangles the widget's units, which differ on a scaled display.
 */
#include "gui/browser/SlidePainter.h"

#include <QPainter>

#include "browser/SlideTransition.h"

namespace tavelin {

namespace {

QRectF toRect(const TransitionRect& r) {
    return QRectF(r.left, r.top, r.width, r.height);
}

} // namespace

QRectF SlidePainter::placeOf(QSizeF size, const QRect& area) {
    // On whole pixels, so that a picture at its own size is copied, not resampled.
    const QSize whole = size.toSize();
    // Centred by whole-number division: a picture 800 wide in an area 1920 wide starts 560 from
    // its left edge.
    return QRectF(QRect(QPoint(area.left() + (area.width() - whole.width()) / 2,
                               area.top() + (area.height() - whole.height()) / 2),
                        whole));
}

QRectF SlidePainter::placeOf(const QImage& picture, const QRect& area) {
    return placeOf(picture.deviceIndependentSize(), area);
}

void SlidePainter::draw(QPainter& painter, const QRect& area, const QImage& previous,
                        const QRectF& previousPlace, const QImage& next, const QRectF& nextPlace,
                        int progress) {
    painter.fillRect(area, Qt::black);
    if (progress >= 100) {
        if (!next.isNull())
            painter.drawImage(nextPlace, next, QRectF(next.rect()));
        return;
    }
    const double p = progress / 100.0;
    QRectF target;
    QRectF source;
    if (!next.isNull()) {
        // The source in the picture's pixels, the target in the place's.
        source = toRect(SlideTransition::contractToMiddle(next.width(), next.height(), p).source);
        // Computed as if the place began at 0,0, then moved to its real corner.
        target =
            toRect(
                SlideTransition::contractToMiddle(nextPlace.width(), nextPlace.height(), p).target)
                .translated(nextPlace.topLeft());
    }
    // A previous picture wholly behind the target is not drawn. Without a next picture source
    // stays invalid, so the previous one still appears.
    const bool covered = source.isValid() && target.contains(previousPlace);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!previous.isNull() && !covered)
        painter.drawImage(previousPlace, previous, QRectF(previous.rect()));
    if (source.isValid() && target.intersects(QRectF(area)))
        painter.drawImage(target, next, source);
}

} // namespace tavelin
