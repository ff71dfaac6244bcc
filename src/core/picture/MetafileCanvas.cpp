/*
 * Copies source bitmaps onto a white page held in memory, scaling by picking one source pixel for
 * each page pixel. The constructor fixes the page's origin and a pixel allowance; draw() turns a
 * placement into a page rectangle relative to that origin, clips it, copies the pixels and adds to
 * a running total that is checked against the allowance. isBottomUp() stands apart and uses no
 * object state.
 */
#include "picture/MetafileCanvas.h"

#include "picture/LittleEndian.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavelin {

MetafileCanvas::MetafileCanvas(const DecodeContext& input, std::int64_t left, std::int64_t top,
                               std::int64_t width, std::int64_t height)
    : input_(input), canvas_(input.allocate(width, height)), left_(left), top_(top) {
    canvas_.fill(0x00FFFFFF);
    // The allowance is 64 full pages plus 16,777,216 pixels: a 1000 × 1000 page gets 80,777,216.
    budget_ = 64 * static_cast<std::uint64_t>(canvas_.width()) * canvas_.height() + (1u << 24);
}

bool MetafileCanvas::isBottomUp(const std::uint8_t* info, std::size_t infoSize) {
    return infoSize >= 12 &&
           (LittleEndian::u32(info) == 12 || (infoSize >= 16 && LittleEndian::i32(info + 8) > 0));
}

void MetafileCanvas::draw(const Bitmap& source, const Placement& p) {
    // Set before the test for empty extents, so a record that draws nothing still counts as a
    // bitmap seen. That test also keeps w and h from being zero divisors below.
    anyBitmap_ = true;
    if (p.cxDest == 0 || p.cyDest == 0 || p.cxSrc == 0 || p.cySrc == 0) {
        return;
    }
    const std::int64_t dx0 = std::min(p.xDest, p.xDest + p.cxDest) - left_;
    const std::int64_t dy0 = std::min(p.yDest, p.yDest + p.cyDest) - top_;
    const std::int64_t w = std::abs(p.cxDest);
    const std::int64_t h = std::abs(p.cyDest);
    const std::int64_t x0 = std::max<std::int64_t>(dx0, 0);
    const std::int64_t y0 = std::max<std::int64_t>(dy0, 0);
    const std::int64_t x1 = std::min<std::int64_t>(dx0 + w, canvas_.width());
    const std::int64_t y1 = std::min<std::int64_t>(dy0 + h, canvas_.height());
    for (std::int64_t y = y0; y < y1; ++y) {
        std::int64_t v = (y - dy0) * std::abs(p.cySrc) / h;
        // Mirroring depends on the signs differing; two negative extents cancel out. With cySrc 4,
        // h 8 and y - dy0 = 6, v is 3, and mirrored it becomes 4 - 1 - 3 = 0.
        if ((p.cyDest < 0) != (p.cySrc < 0)) {
            v = std::abs(p.cySrc) - 1 - v;
        }
        const std::int64_t sy = std::min(p.ySrc, p.ySrc + p.cySrc) + v;
        if (sy < 0 || sy >= source.height()) {
            continue;
        }
        std::uint8_t* out = canvas_.row(static_cast<int>(y));
        const std::uint8_t* in = source.row(static_cast<int>(sy));
        for (std::int64_t x = x0; x < x1; ++x) {
            std::int64_t u = (x - dx0) * std::abs(p.cxSrc) / w;
            if ((p.cxDest < 0) != (p.cxSrc < 0)) {
                u = std::abs(p.cxSrc) - 1 - u;
            }
            const std::int64_t sx = std::min(p.xSrc, p.xSrc + p.cxSrc) + u;
            if (sx >= 0 && sx < source.width()) {
                std::memcpy(out + x * 4, in + sx * 4, 4);
            }
        }
        drawn_ += static_cast<std::uint64_t>(x1 - x0);
    }
    if (drawn_ > budget_) {
        input_.fail("metaplik jest zbyt złożony");
    }
}

} // namespace tavelin
