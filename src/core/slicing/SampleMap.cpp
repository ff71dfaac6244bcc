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

SampleMap::Span showing(const std::vector<int>& samples, const SampleMap::Axis& axis, int first,
                        int last) {
    if (last <= first || samples.empty()) {
        return {};
    }
    if (!axis.reduced()) {
        const auto b = std::lower_bound(samples.begin(), samples.end(), first);
        const auto e = std::lower_bound(b, samples.end(), last);
        return {static_cast<int>(b - samples.begin()), static_cast<int>(e - samples.begin())};
    }
    if (last <= 0 || first >= axis.natural) {
        return {};
    }
    // Picture pixel p goes to the view pixel under its centre; the view pixels that sample
    // a picture pixel are the ones it goes to, so the span holds them.
    const auto viewOf = [&axis](int p) {
        return static_cast<int>((2 * static_cast<std::int64_t>(p) + 1) * axis.scaled /
                                (2 * static_cast<std::int64_t>(axis.natural)));
    };
    const int count = static_cast<int>(samples.size());
    const int begin = std::clamp(viewOf(std::max(first, 0)) - axis.first, 0, count);
    const int end = std::clamp(viewOf(std::min(last, axis.natural) - 1) + 1 - axis.first, 0, count);
    return {begin, std::max(begin, end)};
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
    SampleMap map;
    map.columns = sampleAxis(viewLeft, viewWidth, pictureWidth, scaledWidth);
    map.rows = sampleAxis(viewTop, viewHeight, pictureHeight, scaledHeight);
    map.columnAxis = {std::max(viewLeft, 0), pictureWidth, scaledWidth};
    map.rowAxis = {std::max(viewTop, 0), pictureHeight, scaledHeight};
    return map;
}

SampleMap SampleMap::forPicture(int left, int top, int right, int bottom) {
    SampleMap map;
    map.columns = range(left, right);
    map.rows = range(top, bottom);
    // At natural size only the samples count: any equal sizes do.
    map.columnAxis = {left, right, right};
    map.rowAxis = {top, bottom, bottom};
    return map;
}

SampleMap::Span SampleMap::columnsShowing(int first, int last) const {
    return showing(columns, columnAxis, first, last);
}

SampleMap::Span SampleMap::rowsShowing(int first, int last) const {
    return showing(rows, rowAxis, first, last);
}

} // namespace tavelin
