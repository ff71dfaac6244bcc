/*
 * Draws one region of a zoomed picture by looking up a source pixel for each target pixel. Column
 * indices are worked out once for all rows, and a row that shows the same source row as the one
 * before is copied from the target.
 */
#include "pixels/NearestScaler.h"

#include <cstring>
#include <vector>

namespace tavelin {

void NearestScaler::renderRegion(const PixelView& picture, int zoomW, int zoomH, int left,
                                 int top, int width, int height, std::uint8_t* target,
                                 std::size_t targetStride) {
    if (width <= 0 || height <= 0 || zoomW <= 0 || zoomH <= 0 || picture.width <= 0 ||
        picture.height <= 0)
        return;
    // For a picture 3 wide shown at 6, a region with left 2 and width 4 gets columns 1, 1, 2, 2.
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<std::size_t>(x)] = sourceIndex(left + x, picture.width, zoomW);

    // No source index is -1, so the first row is always built.
    int previousSource = -1;
    const std::uint8_t* previousRow = nullptr;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = target + targetStride * static_cast<std::size_t>(y);
        const int source = sourceIndex(top + y, picture.height, zoomH);
        if (source == previousSource && previousRow != nullptr) {
            // Magnified rows repeat: copy the row just made.
            std::memcpy(out, previousRow, static_cast<std::size_t>(width) * 4);
            continue;
        }
        const std::uint8_t* in = picture.row(source);
        for (int x = 0; x < width; ++x)
            std::memcpy(out + 4 * static_cast<std::size_t>(x),
                        in + 4 * static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]), 4);
        previousSource = source;
        previousRow = out;
    }
}

} // namespace tavelin
