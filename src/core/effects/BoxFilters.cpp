/*
 * Computes the mean of every channel over a square window around each pixel, one band of rows at a
 * time. Each band owns a BoxSums, placed on its first row by seek and moved by advance, so bands
 * share no running state. Rows with small windows go through floatMeanRow, which works straight
 * from the column sums in single precision; the others use rowSums and a table of ExactDivider.
 * Either way the row lands in writeTo or in a scratch buffer and is then handed to the sink, if
 * there is one.
 */
#include "effects/BoxFilters.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/BoxSums.h"
#include "effects/ParallelRows.h"

namespace tavelin::boxfilters {

namespace {

using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using I32x4 = std::int32_t __attribute__((vector_size(16)));
using F32x4 = float __attribute__((vector_size(16)));
using U8x4 = std::uint8_t __attribute__((vector_size(4)));

// Up to this many pixels in a window, n div count is computed in single precision as
// trunc(n * (1 / count) + 2^-13): for sums of bytes (n <= 255 count) the error of the
// product stays below 2^-13 and the gap to the next integer above 1 / count - 2^-13,
// so the result is exact. (Checked exhaustively for every count up to 6000.)
constexpr int FloatCountLimit = 4096;
// Without this bias a quotient that should be a whole number could come out just below it and be
// truncated to one less.
constexpr float FloatBias = 1.0f / 8192;

// memcpy because the sums are only aligned for 32-bit values, while dereferencing a vector pointer
// would demand 16 bytes.
U32x4 load4(const std::uint32_t* p) {
    U32x4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

U32x4 widen4(const std::uint8_t* p) {
    return U32x4{p[0], p[1], p[2], p[3]};
}

// The means of one row from the column sums, the row sums sliding along with one vector
// add and subtract per pixel.
void floatMeanRow(const std::uint32_t* col, const std::uint8_t* own, std::uint8_t* out, int width,
                  int radius, int windowHeight, bool excludeSelf, std::vector<float>& scales) {
    const int widest = std::min(2 * radius + 1, width);
    const int self = excludeSelf ? 1 : 0;
    // Indexed by window width: at radius 2 and height 5, scales[3] is 1/15, or 1/14 without the
    // pixel itself. With excludeSelf and height 1 the entry for w = 1 divides by zero, but no
    // pixel uses it: the caller then guarantees widest > 1, so even the window at an edge has two
    // columns.
    for (int w = 1; w <= widest; ++w) {
        scales[static_cast<std::size_t>(w)] = 1.0f / static_cast<float>(w * windowHeight - self);
    }
    U32x4 s = {0, 0, 0, 0};
    // The window of pixel 0, clipped on the left: columns 0 to radius, or fewer in a narrow
    // picture.
    for (int x = 0; x <= std::min(radius, width - 1); ++x) {
        s += load4(col + 4 * static_cast<std::size_t>(x));
    }
    const auto emit = [&](int x, float scale) {
        // The pixel is taken out of a copy, since s must stay the full sum for the sliding steps.
        U32x4 n = s;
        if (excludeSelf) {
            n -= widen4(own + 4 * static_cast<std::size_t>(x));
        }
        const F32x4 f = __builtin_convertvector(n, F32x4) * scale + FloatBias;
        // The conversion to int truncates, which gives the div; a mean of bytes is at most 255, so
        // narrowing to 8 bits loses nothing.
        const U8x4 q = __builtin_convertvector(__builtin_convertvector(f, I32x4), U8x4);
        std::memcpy(out + 4 * static_cast<std::size_t>(x), &q, 4);
    };
    const int innerFrom = std::min(radius, width);
    // The step after a pixel reads column x + radius + 1, so the last pixel with a full window is
    // left to the final loop. With width 10 and radius 2 this run is 2 to 6; pixel 6 adds column 9
    // and drops column 4. In a picture too narrow for full windows the run is empty.
    const int innerTo = std::max(innerFrom, width - radius - 1);
    int x = 0;
    for (; x < innerFrom; ++x) {
        emit(x, scales[static_cast<std::size_t>(std::min(x + radius, width - 1) + 1)]);
        if (x + radius + 1 < width) {
            s += load4(col + 4 * static_cast<std::size_t>(x + radius + 1));
        }
    }
    // Here the window neither starts nor ends at an edge, after the step neither.
    const float inner = scales[static_cast<std::size_t>(widest)];
    for (; x < innerTo; ++x) {
        emit(x, inner);
        s += load4(col + 4 * static_cast<std::size_t>(x + radius + 1)) -
             load4(col + 4 * static_cast<std::size_t>(x - radius));
    }
    // No column enters any more, so columns are only dropped and the window shrinks to width -
    // left.
    for (; x < width; ++x) {
        const int left = std::max(0, x - radius);
        emit(x, scales[static_cast<std::size_t>(width - left)]);
        if (x - radius >= 0) {
            s -= load4(col + 4 * static_cast<std::size_t>(x - radius));
        }
    }
}

} // namespace

void forEachMeanRow(const Bitmap& source, int radius, bool excludeSelf, const MeanRowSink& sink,
                    Bitmap* writeTo) {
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
        // The scratch row is overwritten by the band's next row, so a sink has to use or copy the
        // means before it returns.
        std::vector<std::uint8_t> means(writeTo != nullptr ? 0 : sums.size());
        // One divider per window width, rebuilt when the window height changes.
        std::vector<ExactDivider> dividers(static_cast<std::size_t>(widest) + 1);
        // No window height is -1, so the first row that needs the dividers builds them.
        int dividersFor = -1;
        std::vector<float> scales(static_cast<std::size_t>(widest) + 1);
        const std::uint32_t self = excludeSelf ? 1 : 0;
        for (int y = from; y < to; ++y) {
            if (y > from) {
                box.advance();
            }
            const int windowHeight = box.windowHeight();
            const std::uint8_t* own = source.row(y);
            // writeTo must be another picture than the source: advance() later subtracts rows
            // above y, which have to hold the bytes that were added.
            std::uint8_t* m = writeTo != nullptr ? writeTo->row(y) : means.data();
            // Decided per row, as the height shrinks near the top and bottom. Radius 31 gives at
            // most 63 * 63 = 3969 and stays in float; radius 32 in a large picture starts with 65
            // * 33 = 2145 in float and changes over at height 64, where 65 * 64 = 4160. A lone
            // pixel with excludeSelf has a count of 0 and is left to the copying code below.
            if (widest * windowHeight <= FloatCountLimit &&
                !(excludeSelf && widest * windowHeight == 1)) {
                floatMeanRow(box.columns(), own, m, width, radius, windowHeight, excludeSelf,
                             scales);
                if (sink) {
                    sink(y, m);
                }
                continue;
            }
            box.rowSums(sums.data());
            if (windowHeight != dividersFor) {
                for (int w = 1; w <= widest; ++w) {
                    const auto count = static_cast<std::uint32_t>(w * windowHeight) - self;
                    // Raising a count of 0 to 1 only keeps the constructor from dividing by zero;
                    // those pixels are copied and never divided.
                    dividers[static_cast<std::size_t>(w)] = ExactDivider(std::max(count, 1u));
                }
                dividersFor = windowHeight;
            }
            const std::uint32_t* s = sums.data();
            // Columns whose window is clipped on the left or right, and the run between.
            const int innerFrom = std::min(radius, width);
            // One further than in floatMeanRow, because the sums are finished here and no step has
            // to read ahead: width 10 and radius 2 give 2 to 7.
            const int innerTo = std::max(innerFrom, width - radius);
            const auto edge = [&](int x) {
                const int w = box.windowWidth(x);
                const std::size_t i = 4 * static_cast<std::size_t>(x);
                // Reached by a picture of a single pixel when the radius is 1 or more; it has no
                // neighbours and keeps its value.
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
                // Radius 0 with the pixel left out: every window is empty, so the whole run is
                // copied.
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
            if (sink) {
                sink(y, m);
            }
        }
    };
    forRowBands(height, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), band);
}

} // namespace tavelin::boxfilters
