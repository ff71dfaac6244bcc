#include "picture/EmfDecoder.h"

#include "picture/BmpDecoder.h"
#include "picture/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace tavelin {

namespace {

enum : std::uint32_t {
    emrHeader = 1,
    emrEof = 14,
    emrBitBlt = 76,
    emrStretchBlt = 77,
    emrSetDiBitsToDevice = 80,
    emrStretchDiBits = 81,
};

struct Placement {
    std::int64_t xDest, yDest, cxDest, cyDest; // device units
    std::int64_t xSrc, ySrc, cxSrc, cySrc;     // source pixels
    std::uint32_t offBmi, cbBmi, offBits, cbBits;
};

// Fields of the three bitmap records; false when the record is too short.
bool placementOf(std::uint32_t type, const std::uint8_t* r, std::size_t size, Placement& p) {
    using LE = LittleEndian;
    if (type == emrBitBlt || type == emrStretchBlt) {
        if (size < (type == emrStretchBlt ? 108u : 100u)) {
            return false;
        }
        p = {LE::i32(r + 24), LE::i32(r + 28), LE::i32(r + 32), LE::i32(r + 36),
             LE::i32(r + 44), LE::i32(r + 48), LE::i32(r + 32), LE::i32(r + 36),
             LE::u32(r + 84), LE::u32(r + 88), LE::u32(r + 92), LE::u32(r + 96)};
        if (type == emrStretchBlt) {
            p.cxSrc = LE::i32(r + 100);
            p.cySrc = LE::i32(r + 104);
        }
        return true;
    }
    if (size < 76 || (type == emrStretchDiBits && size < 80)) {
        return false;
    }
    p = {LE::i32(r + 24), LE::i32(r + 28), LE::i32(r + 40), LE::i32(r + 44),
         LE::i32(r + 32), LE::i32(r + 36), LE::i32(r + 40), LE::i32(r + 44),
         LE::u32(r + 48), LE::u32(r + 52), LE::u32(r + 56), LE::u32(r + 60)};
    if (type == emrStretchDiBits) {
        p.cxDest = LE::i32(r + 72);
        p.cyDest = LE::i32(r + 76);
    }
    return true;
}

// Nearest-neighbour copy of the source rectangle onto the destination rectangle,
// clipped to the canvas; negative extents mirror. Returns the pixels written.
std::uint64_t draw(const Bitmap& source, const Placement& p, std::int64_t originX,
                   std::int64_t originY, Bitmap& canvas) {
    if (p.cxDest == 0 || p.cyDest == 0 || p.cxSrc == 0 || p.cySrc == 0) {
        return 0;
    }
    const std::int64_t dx0 = std::min(p.xDest, p.xDest + p.cxDest) - originX;
    const std::int64_t dy0 = std::min(p.yDest, p.yDest + p.cyDest) - originY;
    const std::int64_t w = std::abs(p.cxDest);
    const std::int64_t h = std::abs(p.cyDest);
    const std::int64_t x0 = std::max<std::int64_t>(dx0, 0);
    const std::int64_t y0 = std::max<std::int64_t>(dy0, 0);
    const std::int64_t x1 = std::min<std::int64_t>(dx0 + w, canvas.width());
    const std::int64_t y1 = std::min<std::int64_t>(dy0 + h, canvas.height());
    std::uint64_t written = 0;
    for (std::int64_t y = y0; y < y1; ++y) {
        std::int64_t v = (y - dy0) * std::abs(p.cySrc) / h;
        if ((p.cyDest < 0) != (p.cySrc < 0)) {
            v = std::abs(p.cySrc) - 1 - v;
        }
        const std::int64_t sy = std::min(p.ySrc, p.ySrc + p.cySrc) + v;
        if (sy < 0 || sy >= source.height()) {
            continue;
        }
        std::uint8_t* out = canvas.row(static_cast<int>(y));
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
        written += static_cast<std::uint64_t>(x1 - x0);
    }
    return written;
}

} // namespace

Bitmap EmfDecoder::decode(const DecodeContext& input) {
    using LE = LittleEndian;
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();
    if (size < 88 || LE::u32(data) != emrHeader || LE::u32(data + 40) != 0x464D4520) {
        input.damaged();
    }
    // Bounds in device units, both corners inside the picture.
    const std::int64_t left = LE::i32(data + 8);
    const std::int64_t top = LE::i32(data + 12);
    const std::int64_t right = LE::i32(data + 16);
    const std::int64_t bottom = LE::i32(data + 20);
    Bitmap canvas = input.allocate(right - left + 1, bottom - top + 1);
    canvas.fill(0x00FFFFFF);

    // A metafile may stretch many small bitmaps over the whole picture; beyond this
    // much drawing it is refused rather than left to run for minutes.
    const std::uint64_t drawingBudget =
        64 * static_cast<std::uint64_t>(canvas.width()) * canvas.height() + (1u << 24);
    std::uint64_t drawn = 0;
    bool anyBitmap = false;
    std::size_t position = 0;
    while (size - position >= 8) {
        const std::uint8_t* record = data + position;
        const std::uint32_t type = LE::u32(record);
        const std::uint32_t length = LE::u32(record + 4);
        if (length < 8 || length % 4 != 0 || length > size - position) {
            input.damaged();
        }
        if (type == emrEof) {
            break;
        }
        Placement p{};
        const bool bitmapRecord = type == emrBitBlt || type == emrStretchBlt ||
                                  type == emrSetDiBitsToDevice || type == emrStretchDiBits;
        if (bitmapRecord && !placementOf(type, record, length, p)) {
            input.damaged();
        }
        if (bitmapRecord && p.cbBmi > 0) { // a bit block without a bitmap is a fill
            if (p.offBmi > length || p.cbBmi > length - p.offBmi || p.offBits > length ||
                p.cbBits > length - p.offBits) {
                input.damaged();
            }
            const Bitmap source = BmpDecoder::decodeDib(input, record + p.offBmi, p.cbBmi,
                                                        record + p.offBits, p.cbBits, false);
            // Bitmaps set or stretched to the device count source rows from the bottom
            // when their rows are stored bottom-up.
            const bool dibRecord = type == emrSetDiBitsToDevice || type == emrStretchDiBits;
            const std::uint8_t* bmi = record + p.offBmi;
            const bool bottomUp =
                p.cbBmi >= 12 && (LE::u32(bmi) == 12 || (p.cbBmi >= 16 && LE::i32(bmi + 8) > 0));
            if (dibRecord && bottomUp) {
                p.ySrc = source.height() - p.ySrc - std::abs(p.cySrc);
            }
            drawn += draw(source, p, left, top, canvas);
            if (drawn > drawingBudget) {
                input.fail("metaplik jest zbyt złożony");
            }
            anyBitmap = true;
        }
        position += length;
    }
    if (!anyBitmap) {
        input.fail("metaplik nie zawiera obrazu rastrowego, a rysunków wektorowych "
                   "ten program nie odtwarza");
    }
    return canvas;
}

} // namespace tavelin
