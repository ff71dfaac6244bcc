#pragma once

#include <QImage>

#include "pixels/Bitmap.h"

namespace tavelin {

// Pictures between the document and the system clipboard.
class ClipboardPicture {
public:
    // An opaque image of the bitmap's pixels (its fourth byte is data, not alpha).
    static QImage toImage(const Bitmap& picture);
    // The image as an opaque bitmap: transparent parts lie on white, as in files read.
    static Bitmap fromImage(const QImage& image);
};

} // namespace tavelin
