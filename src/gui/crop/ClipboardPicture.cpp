/*
 * Copies pixels between Bitmap and QImage row by row, rewriting the fourth byte on the way: 0xFF
 * going out, 0 coming in. Incoming images are first painted over white, so their transparency is
 * resolved before it is dropped.
 */
#include "gui/crop/ClipboardPicture.h"

#include <QPainter>

#include <cstring>

namespace tavelin {

QImage ClipboardPicture::toImage(const Bitmap& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(picture.row(y));
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            out[x] = in[x] | 0xFF000000u;
    }
    return image;
}

Bitmap ClipboardPicture::fromImage(const QImage& image) {
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        // Source-over blending turns half-transparent black into mid grey here. The inner scope
        // ends the painter before the pixels are read.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    Bitmap picture = Bitmap::uninitialized(opaque.width(), opaque.height());
    // Rows are looked up separately on both sides, so their strides need not match.
    for (int y = 0; y < opaque.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(opaque.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(picture.row(y));
        for (int x = 0; x < opaque.width(); ++x)
            out[x] = in[x] & 0x00FFFFFFu; // opaque pictures carry 0 in the fourth byte
    }
    return picture;
}

} // namespace tavelin
