/*
 * Draws the bitmaps contained in an enhanced metafile onto a canvas the size of its bounds.
 * Records are walked once in file order: some change the current coordinate mapping or save and
 * restore it, and bitmap records are decoded as DIBs and placed through the mapping in force at
 * that point. Other records are skipped by their length, so vector drawing is lost, and a file
 * that yields no bitmap is refused. A wrong record length or a missing end record counts as
 * damage.
 */
#include "picture/EmfDecoder.h"

#include "picture/BmpDecoder.h"
#include "picture/LittleEndian.h"
#include "picture/MetafileCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace tavelin {

namespace {

enum : std::uint32_t {
    emrHeader = 1,
    emrSetWindowExtEx = 9,
    emrSetWindowOrgEx = 10,
    emrSetViewportExtEx = 11,
    emrSetViewportOrgEx = 12,
    emrEof = 14,
    emrSetMapMode = 17,
    emrSaveDc = 33,
    emrRestoreDc = 34,
    emrSetWorldTransform = 35,
    emrModifyWorldTransform = 36,
    emrBitBlt = 76,
    emrStretchBlt = 77,
    emrSetDiBitsToDevice = 80,
    emrStretchDiBits = 81,
};

// A bitmap record's rectangles in logical units, and where its bitmap lies in it.
struct Placement : MetafileCanvas::Placement {
    // Offsets count from the start of the record. They are raw file values until decode checks
    // them against the record's length.
    std::uint32_t offBmi, cbBmi, offBits, cbBits;
};

// How logical coordinates become device pixels: the world transform (its scale and
// offset; rotation is not drawn), then the window and viewport of the mapping mode.
struct Mapping {
    // Points are row vectors: x becomes x * m11 + y * m21 + dx. The defaults change nothing.
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    std::uint32_t mode = 1; // MM_TEXT
    double windowX = 0, windowY = 0, windowWidth = 1, windowHeight = 1;
    double viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;

    // Device pixels per logical unit for the fixed mapping modes, from the reference
    // device's size in pixels and millimetres.
    double pixelsPerMmX = 96 / 25.4, pixelsPerMmY = 96 / 25.4;

    // Applies the world transform, moves the window's origin to 0, scales, and adds the viewport's
    // origin. In mode 8, with a window 1000 wide on a viewport 500 wide and both origins at 0, x =
    // 200 lands on 100.
    void toDevice(double x, double y, double& outX, double& outY) const {
        const double wx = x * m11 + y * m21 + dx;
        const double wy = x * m12 + y * m22 + dy;
        double scaleX = 1;
        double scaleY = 1;
        switch (mode) {
        case 2: // 0.1 mm, y up
            // At the default 96 pixels per inch, 254 units are 25.4 mm and give 96 pixels. The
            // fixed modes negate the y scale because their y axis points up while device rows run
            // down.
            scaleX = pixelsPerMmX / 10;
            scaleY = -pixelsPerMmY / 10;
            break;
        case 3: // 0.01 mm
            scaleX = pixelsPerMmX / 100;
            scaleY = -pixelsPerMmY / 100;
            break;
        case 4: // 0.01 inch
            scaleX = pixelsPerMmX * 25.4 / 100;
            scaleY = -pixelsPerMmY * 25.4 / 100;
            break;
        case 5: // 0.001 inch
            scaleX = pixelsPerMmX * 25.4 / 1000;
            scaleY = -pixelsPerMmY * 25.4 / 1000;
            break;
        case 6: // twips
            scaleX = pixelsPerMmX * 25.4 / 1440;
            scaleY = -pixelsPerMmY * 25.4 / 1440;
            break;
        case 7: // isotropic and anisotropic: the window's extent onto the viewport's
        case 8:
            // A window extent of 0, which a file can set, falls back to scale 1 and avoids a
            // division by zero.
            scaleX = windowWidth != 0 ? viewportWidth / windowWidth : 1;
            scaleY = windowHeight != 0 ? viewportHeight / windowHeight : 1;
            break;
        default:
            break;
        }
        outX = (wx - windowX) * scaleX + viewportX;
        outY = (wy - windowY) * scaleY + viewportY;
    }
};

float floatAt(const std::uint8_t* p) {
    const std::uint32_t bits = LittleEndian::u32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    // Infinities and NaN become 0. A NaN would pass through the clamp in decode unchanged, and
    // llround has no defined result for it.
    return std::isfinite(f) ? f : 0.0f;
}

// Applies the records that change the mapping; false for any other record.
bool updateMapping(std::uint32_t type, const std::uint8_t* r, std::size_t size, Mapping& m,
                   std::vector<Mapping>& saved) {
    using LE = LittleEndian;
    // A record too short for its two values leaves the current ones as they are.
    auto pair = [&](double& x, double& y) {
        if (size >= 16) {
            x = LE::i32(r + 8);
            y = LE::i32(r + 12);
        }
    };
    switch (type) {
    case emrSetMapMode:
        if (size >= 12) {
            m.mode = LE::u32(r + 8);
        }
        return true;
    case emrSetWindowExtEx:
        pair(m.windowWidth, m.windowHeight);
        return true;
    case emrSetWindowOrgEx:
        pair(m.windowX, m.windowY);
        return true;
    case emrSetViewportExtEx:
        pair(m.viewportWidth, m.viewportHeight);
        return true;
    case emrSetViewportOrgEx:
        pair(m.viewportX, m.viewportY);
        return true;
    case emrSaveDc:
        // Further saves are ignored, so a long series of save records cannot grow the list without
        // end.
        if (saved.size() < 1000) {
            saved.push_back(m);
        }
        return true;
    case emrRestoreDc: {
        // A negative number counts back from the last saved state.
        const std::int64_t which = size >= 12 ? LE::i32(r + 8) : -1;
        // With three states saved, -1 gives index 2, the latest, and 1 gives index 0, the oldest.
        // Numbers outside the list change nothing.
        const std::int64_t index = which < 0 ? std::int64_t(saved.size()) + which : which - 1;
        if (index >= 0 && index < std::int64_t(saved.size())) {
            m = saved[static_cast<std::size_t>(index)];
            // Drops the restored state along with those saved after it. The copy above has to come
            // first, as this destroys its source.
            saved.resize(static_cast<std::size_t>(index));
        }
        return true;
    }
    case emrSetWorldTransform:
    case emrModifyWorldTransform: {
        if (size < 32) {
            return true;
        }
        const double a = floatAt(r + 8), b = floatAt(r + 12), c = floatAt(r + 16),
                     d = floatAt(r + 20), e = floatAt(r + 24), f = floatAt(r + 28);
        // Setting a transform is treated as a modification that replaces it. A modify record
        // without its mode field gets 0, which matches no branch and leaves the mapping alone.
        const std::uint32_t how = type == emrSetWorldTransform ? 4
                                  : size >= 36                 ? LE::u32(r + 32)
                                                               : 0;
        if (how == 1) { // identity
            m.m11 = 1, m.m12 = 0, m.m21 = 0, m.m22 = 1, m.dx = 0, m.dy = 0;
        } else if (how == 2) { // the given transform first, then the current one
            // A copy is needed because m is overwritten while its old values are still being read.
            const Mapping o = m;
            m.m11 = a * o.m11 + b * o.m21;
            m.m12 = a * o.m12 + b * o.m22;
            m.m21 = c * o.m11 + d * o.m21;
            m.m22 = c * o.m12 + d * o.m22;
            m.dx = e * o.m11 + f * o.m21 + o.dx;
            m.dy = e * o.m12 + f * o.m22 + o.dy;
        } else if (how == 3) { // the current one first
            // The order matters: with a current dx of 10 and a given scale of 2, this branch makes
            // dx 20, while the one above leaves it at 10.
            const Mapping o = m;
            m.m11 = o.m11 * a + o.m12 * c;
            m.m12 = o.m11 * b + o.m12 * d;
            m.m21 = o.m21 * a + o.m22 * c;
            m.m22 = o.m21 * b + o.m22 * d;
            m.dx = o.dx * a + o.dy * c + e;
            m.dy = o.dx * b + o.dy * d + f;
        } else if (how == 4) {
            m.m11 = a, m.m12 = b, m.m21 = c, m.m22 = d, m.dx = e, m.dy = f;
        }
        return true;
    }
    default:
        return false;
    }
}

// Fields of the three bitmap records; false when the record is too short.
bool placementOf(std::uint32_t type, const std::uint8_t* r, std::size_t size, Placement& p) {
    using LE = LittleEndian;
    if (type == emrBitBlt || type == emrStretchBlt) {
        // Each minimum reaches just past the last field read below, at offset 96 for a plain block
        // and 104 for a stretched one.
        if (size < (type == emrStretchBlt ? 108u : 100u)) {
            return false;
        }
        // A plain block has no source size of its own, so the destination's size serves for both.
        // A stretched one replaces it with the two extra fields.
        p = {{LE::i32(r + 24), LE::i32(r + 28), LE::i32(r + 32), LE::i32(r + 36), LE::i32(r + 44),
              LE::i32(r + 48), LE::i32(r + 32), LE::i32(r + 36)},
             LE::u32(r + 84),
             LE::u32(r + 88),
             LE::u32(r + 92),
             LE::u32(r + 96)};
        if (type == emrStretchBlt) {
            p.cxSrc = LE::i32(r + 100);
            p.cySrc = LE::i32(r + 104);
        }
        return true;
    }
    if (size < 76 || (type == emrStretchDiBits && size < 80)) {
        return false;
    }
    // Here the stored size is the source's and stands in for the destination's as well, until a
    // stretching record supplies its own.
    p = {{LE::i32(r + 24), LE::i32(r + 28), LE::i32(r + 40), LE::i32(r + 44), LE::i32(r + 32),
          LE::i32(r + 36), LE::i32(r + 40), LE::i32(r + 44)},
         LE::u32(r + 48),
         LE::u32(r + 52),
         LE::u32(r + 56),
         LE::u32(r + 60)};
    if (type == emrStretchDiBits) {
        p.cxDest = LE::i32(r + 72);
        p.cyDest = LE::i32(r + 76);
    }
    return true;
}

} // namespace

Bitmap EmfDecoder::decode(const DecodeContext& input) {
    using LE = LittleEndian;
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();
    // The header fields read below end at byte 88.
    if (size < 88 || LE::u32(data) != emrHeader || LE::u32(data + 40) != 0x464D4520) {
        input.damaged();
    }
    // Bounds in device units, both corners inside the picture.
    const std::int64_t left = LE::i32(data + 8);
    const std::int64_t top = LE::i32(data + 12);
    const std::int64_t right = LE::i32(data + 16);
    const std::int64_t bottom = LE::i32(data + 20);
    // The corners are inclusive, so left 0 and right 99 make a width of 100. In 64 bits extreme
    // corners cannot overflow.
    MetafileCanvas canvas(input, left, top, right - left + 1, bottom - top + 1);
    Mapping mapping;
    std::vector<Mapping> saved;
    const std::int32_t devicePixelsX = LE::i32(data + 72);
    const std::int32_t devicePixelsY = LE::i32(data + 76);
    const std::int32_t deviceMmX = LE::i32(data + 80);
    const std::int32_t deviceMmY = LE::i32(data + 84);
    // Unusable device sizes leave the default of 96 pixels per inch and never reach the divisions.
    if (devicePixelsX > 0 && devicePixelsY > 0 && deviceMmX > 0 && deviceMmY > 0) {
        mapping.pixelsPerMmX = static_cast<double>(devicePixelsX) / deviceMmX;
        mapping.pixelsPerMmY = static_cast<double>(devicePixelsY) / deviceMmY;
    }

    bool ended = false;
    std::size_t position = 0;
    // The header is walked as the first record and has no effect. position cannot pass size,
    // because each length is checked against what remains.
    while (size - position >= 8) {
        const std::uint8_t* record = data + position;
        const std::uint32_t type = LE::u32(record);
        const std::uint32_t length = LE::u32(record + 4);
        // The minimum of 8 also guarantees progress; a length of 0 would repeat the same record
        // forever.
        if (length < 8 || length % 4 != 0 || length > size - position) {
            input.damaged();
        }
        if (type == emrEof) {
            ended = true;
            break;
        }
        if (updateMapping(type, record, length, mapping, saved)) {
            position += length;
            continue;
        }
        Placement p{};
        const bool bitmapRecord = type == emrBitBlt || type == emrStretchBlt ||
                                  type == emrSetDiBitsToDevice || type == emrStretchDiBits;
        if (bitmapRecord && !placementOf(type, record, length, p)) {
            input.damaged();
        }
        if (bitmapRecord && p.cbBmi > 0) { // a bit block without a bitmap is a fill
            // Each length is compared with the space left after its offset, since adding two
            // 32-bit file values could wrap.
            if (p.offBmi > length || p.cbBmi > length - p.offBmi || p.offBits > length ||
                p.cbBits > length - p.offBits) {
                input.damaged();
            }
            const Bitmap source = BmpDecoder::decodeDib(input, record + p.offBmi, p.cbBmi,
                                                        record + p.offBits, p.cbBits, false);
            // Bitmaps set or stretched to the device count source rows from the bottom
            // when their rows are stored bottom-up.
            const bool dibRecord = type == emrSetDiBitsToDevice || type == emrStretchDiBits;
            if (dibRecord && MetafileCanvas::isBottomUp(record + p.offBmi, p.cbBmi)) {
                // The decoded picture has its top row first, so the count is turned round: 10 rows
                // from 0 in a bitmap of 40 start at row 30. The source height may be negative,
                // hence the absolute value.
                p.ySrc = source.height() - p.ySrc - std::abs(p.cySrc);
            }
            double x0, y0, x1, y1;
            // Both corners are mapped, not the size, so that offsets and flipped axes are taken
            // into account. The resulting size is negative where an axis runs the other way.
            mapping.toDevice(static_cast<double>(p.xDest), static_cast<double>(p.yDest), x0, y0);
            mapping.toDevice(static_cast<double>(p.xDest + p.cxDest),
                             static_cast<double>(p.yDest + p.cyDest), x1, y1);
            auto clampToInt = [](double v) {
                // The limits keep llround within range for any finite value, and the differences
                // below within two billion.
                return static_cast<std::int64_t>(std::llround(std::clamp(v, -1e9, 1e9)));
            };
            p.xDest = clampToInt(x0);
            p.yDest = clampToInt(y0);
            // Taking the size from rounded corners makes neighbours meet: an edge at 10.6 becomes
            // 11 for the bitmap ending there and for the one starting there.
            p.cxDest = clampToInt(x1) - p.xDest;
            p.cyDest = clampToInt(y1) - p.yDest;
            canvas.draw(source, p);
        }
        position += length;
    }
    if (!ended) {
        input.damaged(); // every metafile ends with its end record
    }
    // Tested only after the end record was found, so a complete file of vector drawing gets its
    // own message instead of being called damaged.
    if (!canvas.anyBitmap()) {
        input.fail("metaplik nie zawiera obrazu rastrowego, a rysunków wektorowych "
                   "ten program nie odtwarza");
    }
    return std::move(canvas.picture());
}

} // namespace tavelin
