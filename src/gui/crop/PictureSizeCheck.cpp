/*
 * Compares a picture's sides and byte count with the default PictureLimits and shows a notice when
 * a size is refused.
 */
#include "gui/crop/PictureSizeCheck.h"

#include <QString>

#include "gui/document/Notice.h"
#include "picture/PictureReader.h"

namespace tavelin {

bool PictureSizeCheck::allows(long long width, long long height) {
    const PictureLimits limits;
    // The sides are tested first, so the product is formed only from positive, bounded numbers.
    // Four bytes count per pixel: 1000 x 500 needs 2,000,000.
    return width >= 1 && height >= 1 && width <= limits.maxWidth && height <= limits.maxHeight &&
           static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4 <=
               limits.maxPixelBytes;
}

bool PictureSizeCheck::confirm(QWidget* parent, long long width, long long height) {
    if (allows(width, height))
        return true;
    Notice::show(
        parent,
        tr("Obrazek o wymiarach %1 x %2 jest zbyt duży.").arg(width).arg(height));
    return false;
}

} // namespace tavelin
