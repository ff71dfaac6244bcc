#include "effects/BoxFilters.h"

#include <algorithm>
#include <vector>

#include "effects/BoxSums.h"
#include "effects/ParallelRows.h"

namespace tavelin::boxfilters {

void forEachMeanRow(const Bitmap& source, int radius, bool excludeSelf, const MeanRowSink& sink) {
    const int width = source.width();
    const int height = source.height();
    if (width == 0 || height == 0) {
        return;
    }
    const int widest = std::min(2 * radius + 1, width);
    const auto band = [&](int from, int to) {
        BoxSums box(source, radius);
        box.seek(from);
        std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 4);
        std::vector<std::uint8_t> means(sums.size());
        // One divider per window width, rebuilt when the window height changes.
        std::vector<ExactDivider> dividers(static_cast<std::size_t>(widest) + 1);
        int dividersFor = -1;
        const std::uint32_t self = excludeSelf ? 1 : 0;
        for (int y = from; y < to; ++y) {
            if (y > from) {
                box.advance();
            }
            box.rowSums(sums.data());
            const int windowHeight = box.windowHeight();
            if (windowHeight != dividersFor) {
                for (int w = 1; w <= widest; ++w) {
                    const auto count = static_cast<std::uint32_t>(w * windowHeight) - self;
                    dividers[static_cast<std::size_t>(w)] = ExactDivider(std::max(count, 1u));
                }
                dividersFor = windowHeight;
            }
            const std::uint8_t* own = source.row(y);
            const std::uint32_t* s = sums.data();
            std::uint8_t* m = means.data();
            // Columns whose window is clipped on the left or right, and the run between.
            const int innerFrom = std::min(radius, width);
            const int innerTo = std::max(innerFrom, width - radius);
            const auto edge = [&](int x) {
                const int w = box.windowWidth(x);
                const std::size_t i = 4 * static_cast<std::size_t>(x);
                if (excludeSelf && w * windowHeight == 1) {
                    for (int c = 0; c < 4; ++c) {
                        m[i + c] = own[i + c];
                    }
                    return;
                }
                const ExactDivider& d = dividers[static_cast<std::size_t>(w)];
                for (int c = 0; c < 4; ++c) {
                    m[i + c] =
                        static_cast<std::uint8_t>(d(s[i + c] - (excludeSelf ? own[i + c] : 0)));
                }
            };
            for (int x = 0; x < innerFrom; ++x) {
                edge(x);
            }
            if (innerTo > innerFrom) {
                const ExactDivider d = dividers[static_cast<std::size_t>(widest)];
                const std::size_t first = 4 * static_cast<std::size_t>(innerFrom);
                const std::size_t last = 4 * static_cast<std::size_t>(innerTo);
                if (excludeSelf && widest * windowHeight == 1) {
                    std::copy(own + first, own + last, m + first);
                } else if (excludeSelf) {
                    for (std::size_t i = first; i < last; ++i) {
                        m[i] = static_cast<std::uint8_t>(d(s[i] - own[i]));
                    }
                } else {
                    for (std::size_t i = first; i < last; ++i) {
                        m[i] = static_cast<std::uint8_t>(d(s[i]));
                    }
                }
            }
            for (int x = innerTo; x < width; ++x) {
                edge(x);
            }
            sink(y, means.data());
        }
    };
    forRowBands(height, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), band);
}

} // namespace tavelin::boxfilters
