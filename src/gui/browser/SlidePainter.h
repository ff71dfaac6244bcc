#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

class QPainter;

namespace tavelin {

// Draws the frames of the slideshow: black, the previous picture, and the new one
// contracting to its place over it. Pictures are drawn at their places with smooth
// filtering, whatever their own size.
class SlidePainter {
public:
    // The place of a picture of the given size centred in area.
    static QRectF placeOf(QSizeF size, const QRect& area);
    static QRectF placeOf(const QImage& picture, const QRect& area);

    // One frame at progress 0..100: black, the previous picture where the new one does not
    // yet cover it, and the new picture contracting to its place. At 100 the new picture
    // alone on black, as it stays between transitions.
    static void draw(QPainter& painter, const QRect& area, const QImage& previous,
                     const QRectF& previousPlace, const QImage& next, const QRectF& nextPlace,
                     int progress);
};

} // namespace tavelin
