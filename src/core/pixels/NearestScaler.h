#pragma once

#include <cstddef>
#include <cstdint>

#include "pixels/PixelView.h"

namespace tavelin {

// Nearest-neighbour scaling of a picture to a zoomed size, one region at a time, so that
// a view can draw what is visible without ever holding the whole zoomed picture.
// View pixel (x, y) of a zoomW x zoomH view shows picture pixel
// (x * width / zoomW, y * height / zoomH), both divisions rounding down.
class NearestScaler {
public:
    // Writes the view pixels left..left+width-1, top..top+height-1 (inside the zoomed
    // size) into target, 32 bits per pixel, rows targetStride bytes apart.
    static void renderRegion(const PixelView& picture, int zoomW, int zoomH, int left, int top,
                             int width, int height, std::uint8_t* target,
                             std::size_t targetStride);

    // The picture pixel shown at view position v on an axis of `side` picture pixels
    // shown as `zoomedSide` view pixels.
    static int sourceIndex(int v, int side, int zoomedSide) {
        return static_cast<int>(static_cast<std::int64_t>(v) * side / zoomedSide);
    }
};

} // namespace tavelin
