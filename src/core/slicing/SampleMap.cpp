/*
 * Works out, separately for columns and rows, which picture pixel each view pixel shows. Both
 * factories return plain index lists and touch no pixels.
 */
#include "slicing/SampleMap.h"

#include <algorithm>
#include <cstdint>

namespace tavelin {

namespace {

// Picture indices shown by view indices first..first+count-1 of an axis of `natural`
// pixels stretched to `scaled`, clipped to the scaled axis.
std::vector<int> sampleAxis(int first, int count, int natural, int scaled) {
    std::vector<int> out;
    if (natural <= 0 || scaled <= 0) {
        return out;
    }
    const int begin = std::max(first, 0);
    // A negative count gives an empty range. With a negative first, entry 0 of the list belongs to
    // view index 0, not to first.
    const int end = std::min(first + std::max(count, 0), scaled);
    out.reserve(static_cast<std::size_t>(std::max(end - begin, 0)));
    for (int v = begin; v < end; ++v) {
        // The pixel under the centre v + 0.5, kept in whole numbers by doubling; 64 bits keep the
        // product from overflowing. Natural 5, scaled 2: v = 0 gives 5 / 4 = 1, v = 1 gives 15 / 4
        // = 3.
        const std::int64_t p = (2 * static_cast<std::int64_t>(v) + 1) * natural /
                               (2 * static_cast<std::int64_t>(scaled));
        out.push_back(static_cast<int>(std::min<std::int64_t>(p, natural - 1)));
    }
    return out;
}

std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i < last; ++i) {
        out.push_back(i);
    }
    return out;
}

} // namespace

SampleMap SampleMap::forView(int viewLeft, int viewTop, int viewWidth, int viewHeight,
                             int pictureWidth, int pictureHeight, int scaledWidth,
                             int scaledHeight) {
    return {sampleAxis(viewLeft, viewWidth, pictureWidth, scaledWidth),
            sampleAxis(viewTop, viewHeight, pictureHeight, scaledHeight)};
}

SampleMap SampleMap::forPicture(int left, int top, int right, int bottom) {
    return {range(left, right), range(top, bottom)};
}

} // namespace tavelin
