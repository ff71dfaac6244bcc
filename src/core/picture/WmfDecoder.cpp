#include "picture/WmfDecoder.h"

#include "picture/BmpDecoder.h"
#include "picture/LittleEndian.h"
#include "picture/MagickDecoder.h"
#include "picture/MetafileCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace tavelin {

namespace {

enum : std::uint16_t {
    metaEof = 0x0000,
    metaSaveDc = 0x001E,
    metaRestoreDc = 0x0127,
    metaSetWindowOrg = 0x020B,
    metaSetWindowExt = 0x020C,
    metaDibBitBlt = 0x0940,
    metaDibStretchBlt = 0x0B41,
    metaStretchDib = 0x0F43,
    metaDeleteObject = 0x01F0,
    metaSelectPalette = 0x0234,
    metaSetPalEntries = 0x0037,
    metaCreatePalette = 0x00F7,
};

// Records that take the lowest free place in the object table.
bool createsObject(std::uint16_t function) {
    switch (function) {
    case 0x02FA: // pen
    case 0x02FB: // font
    case 0x02FC: // brush
    case 0x01F9: // pattern brush
    case 0x0142: // bitmap pattern brush
    case 0x06FF: // region
    case metaCreatePalette:
        return true;
    default:
        return false;
    }
}

// The colours a device context starts with: the twenty static colours, 0xRRGGBB.
constexpr std::uint32_t defaultPalette[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                            0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                            0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                            0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

using Palette = std::vector<std::uint32_t>;

// Entries of a palette record (start version word, count, then red, green, blue and
// flags per entry) from entry `first` on, as far as the record holds them.
void readEntries(const std::uint8_t* b, std::size_t size, std::size_t first, Palette& palette) {
    const std::size_t count = LittleEndian::u16(b + 8);
    for (std::size_t i = 0; i < count && 10 + 4 * i + 4 <= size && first + i < 4096; ++i) {
        const std::uint8_t* e = b + 10 + 4 * i;
        if (first + i >= palette.size()) {
            palette.resize(first + i + 1, 0);
        }
        palette[first + i] = std::uint32_t(e[0]) << 16 | std::uint32_t(e[1]) << 8 | e[2];
    }
}

// A bitmap whose colour table holds indices into the selected palette, rewritten with
// the palette's colours in its table, so that the bitmap reader reads it as any other.
// Bitmaps without a table of up to 256 indices are left as they are.
std::vector<std::uint8_t> withPaletteColours(const std::uint8_t* dib, std::size_t size,
                                             const Palette& palette) {
    using LE = LittleEndian;
    if (size < 12) {
        return {dib, dib + size};
    }
    const std::size_t headerSize = LE::u32(dib);
    const bool core = headerSize == 12;
    if (!core && (headerSize < 40 || headerSize > size)) {
        return {dib, dib + size};
    }
    const unsigned bits = core ? LE::u16(dib + 10) : LE::u16(dib + 14);
    const std::size_t used = core ? 0 : LE::u32(dib + 32);
    if (bits == 0 || bits > 8) {
        return {dib, dib + size};
    }
    const std::size_t colours = used != 0 ? used : std::size_t{1} << bits;
    if (colours > 256 || headerSize + 2 * colours > size) {
        return {dib, dib + size};
    }
    const std::size_t entry = core ? 3 : 4;
    std::vector<std::uint8_t> out(dib, dib + headerSize);
    out.reserve(size + colours * (entry - 2));
    for (std::size_t i = 0; i < colours; ++i) {
        const std::size_t index = LE::u16(dib + headerSize + 2 * i);
        const std::uint32_t rgb = index < palette.size() ? palette[index] : 0;
        out.push_back(static_cast<std::uint8_t>(rgb));
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        if (!core) {
            out.push_back(0);
        }
    }
    out.insert(out.end(), dib + headerSize + 2 * colours, dib + size);
    return out;
}

constexpr std::uint32_t placeableKey = 0x9AC6CDD7;

std::int16_t i16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(LittleEndian::u16(p));
}

// The logical rectangle that covers the whole picture.
struct Window {
    double x = 0, y = 0, width = 1, height = 1;
};

struct Record {
    const std::uint8_t* bytes;
    std::size_t size; // in bytes, the size field and function included
    std::uint16_t function;
};

// The records after the header, checked to lie inside the file and to end with the end
// record; anything else is a damaged file.
std::vector<Record> recordsOf(const DecodeContext& input, std::size_t start) {
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();
    std::vector<Record> records;
    std::size_t position = start;
    while (size - position >= 6) {
        const std::uint64_t length = std::uint64_t(LittleEndian::u32(data + position)) * 2;
        const std::uint16_t function = LittleEndian::u16(data + position + 4);
        if (function == metaEof) {
            return records;
        }
        if (length < 6 || length > size - position) {
            input.damaged();
        }
        records.push_back({data + position, static_cast<std::size_t>(length), function});
        position += static_cast<std::size_t>(length);
    }
    input.damaged();
}

// The fields of a bitmap record that carries its bitmap; false for the forms without
// one, which fill with the brush.
bool placementOf(const Record& r, MetafileCanvas::Placement& p, std::size_t& dibAt) {
    const std::uint8_t* b = r.bytes;
    // A record without a bitmap is as long as its function's high byte says, plus the
    // six bytes of size and function, plus one reserved word.
    if (r.size / 2 == std::size_t(r.function >> 8) + 3u) {
        return false;
    }
    switch (r.function) {
    case metaStretchDib:
        dibAt = 28;
        p = {i16(b + 26), i16(b + 24), i16(b + 22), i16(b + 20),
             i16(b + 18), i16(b + 16), i16(b + 14), i16(b + 12)};
        break;
    case metaDibStretchBlt:
        dibAt = 26;
        p = {i16(b + 24), i16(b + 22), i16(b + 20), i16(b + 18),
             i16(b + 16), i16(b + 14), i16(b + 12), i16(b + 10)};
        break;
    default: // metaDibBitBlt
        dibAt = 22;
        p = {i16(b + 20), i16(b + 18), i16(b + 16), i16(b + 14),
             i16(b + 12), i16(b + 10), i16(b + 16), i16(b + 14)};
        break;
    }
    return r.size > dibAt;
}

bool isBitmapRecord(std::uint16_t function) {
    return function == metaStretchDib || function == metaDibStretchBlt || function == metaDibBitBlt;
}

} // namespace

Bitmap WmfDecoder::decode(const DecodeContext& input) {
    using LE = LittleEndian;
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();

    // The placeable header gives the frame in logical units and their number per inch.
    std::size_t headerAt = 0;
    Window frame;
    double pixelsPerUnit = 1;
    const bool placeable = size >= 22 && LE::u32(data) == placeableKey;
    if (placeable) {
        headerAt = 22;
        const int left = i16(data + 6), top = i16(data + 8);
        const int right = i16(data + 10), bottom = i16(data + 12);
        const int unitsPerInch = LE::u16(data + 14);
        frame = {double(std::min(left, right)), double(std::min(top, bottom)),
                 double(std::abs(right - left)), double(std::abs(bottom - top))};
        pixelsPerUnit = unitsPerInch > 0 ? 96.0 / unitsPerInch : 96.0 / 1440;
    }
    if (size - headerAt < 18 || LE::u16(data + headerAt + 2) != 9 ||
        (LE::u16(data + headerAt) != 1 && LE::u16(data + headerAt) != 2)) {
        input.damaged();
    }
    const std::vector<Record> records = recordsOf(input, headerAt + 18);
    const bool anyBitmap = std::any_of(records.begin(), records.end(), [](const Record& r) {
        return isBitmapRecord(r.function) && r.size / 2 != std::size_t(r.function >> 8) + 3u;
    });
    if (!anyBitmap) {
        return MagickDecoder::decode(input, "WMF");
    }

    // Without a placeable header the first window set is the frame, in pixels.
    if (!placeable) {
        const auto window = std::find_if(records.begin(), records.end(), [](const Record& r) {
            return r.function == metaSetWindowExt && r.size >= 10;
        });
        if (window == records.end()) {
            input.fail("metaplik nie podaje swoich wymiarów");
        }
        frame.width = std::abs(i16(window->bytes + 8));
        frame.height = std::abs(i16(window->bytes + 6));
    }
    const std::int64_t width = std::llround(frame.width * pixelsPerUnit);
    const std::int64_t height = std::llround(frame.height * pixelsPerUnit);
    MetafileCanvas canvas(input, 0, 0, width, height);

    // Logical units map onto the picture through the window, which starts as the frame.
    // A saved state keeps the window and the selected palette.
    Window window = frame;
    std::vector<std::pair<Window, std::size_t>> saved;
    // Palettes made by the records (0 is the default one); the object table holds a
    // palette's number, noPalette for another kind of object, or nothing for a free place.
    std::vector<Palette> palettes{Palette(std::begin(defaultPalette), std::end(defaultPalette))};
    constexpr std::size_t noPalette = ~std::size_t{0};
    std::vector<std::optional<std::size_t>> objects(
        std::min<std::size_t>(LE::u16(data + headerAt + 10), 4096));
    std::size_t selectedPalette = 0;
    auto toDevice = [&](double x, double y, std::int64_t& outX, std::int64_t& outY) {
        const double sx = window.width != 0 ? double(width) / window.width : 1;
        const double sy = window.height != 0 ? double(height) / window.height : 1;
        outX = std::llround(std::clamp((x - window.x) * sx, -1e9, 1e9));
        outY = std::llround(std::clamp((y - window.y) * sy, -1e9, 1e9));
    };
    for (const Record& r : records) {
        const std::uint8_t* b = r.bytes;
        switch (r.function) {
        case metaSetWindowOrg:
            if (r.size >= 10) {
                window.y = i16(b + 6);
                window.x = i16(b + 8);
            }
            continue;
        case metaSetWindowExt:
            if (r.size >= 10) {
                window.height = i16(b + 6);
                window.width = i16(b + 8);
            }
            continue;
        case metaSaveDc:
            if (saved.size() < 1000) {
                saved.emplace_back(window, selectedPalette);
            }
            continue;
        case metaRestoreDc: {
            // A negative number counts back from the last saved state.
            const std::int64_t which = r.size >= 8 ? i16(b + 6) : -1;
            const std::int64_t index = which < 0 ? std::int64_t(saved.size()) + which : which - 1;
            if (index >= 0 && index < std::int64_t(saved.size())) {
                std::tie(window, selectedPalette) = saved[static_cast<std::size_t>(index)];
                saved.resize(static_cast<std::size_t>(index));
            }
            continue;
        }
        case metaDeleteObject:
            if (r.size >= 8 && LE::u16(b + 6) < objects.size()) {
                objects[LE::u16(b + 6)].reset();
            }
            continue;
        case metaSelectPalette:
            if (r.size >= 8 && LE::u16(b + 6) < objects.size() && objects[LE::u16(b + 6)] &&
                *objects[LE::u16(b + 6)] != noPalette) {
                selectedPalette = *objects[LE::u16(b + 6)];
            }
            continue;
        case metaSetPalEntries:
            // Changes the selected palette from its start entry on.
            if (r.size >= 10 && selectedPalette != 0) {
                readEntries(b, r.size, LE::u16(b + 6), palettes[selectedPalette]);
            }
            continue;
        default:
            break;
        }
        if (createsObject(r.function)) {
            auto free = std::find(objects.begin(), objects.end(), std::nullopt);
            // Some writers count their objects short: the table grows as far as a limit.
            if (free == objects.end() && objects.size() < 4096) {
                free = objects.insert(objects.end(), std::nullopt);
            }
            if (free != objects.end()) {
                *free = noPalette;
                if (r.function == metaCreatePalette && r.size >= 10 && palettes.size() < 4096) {
                    palettes.emplace_back();
                    readEntries(b, r.size, 0, palettes.back());
                    *free = palettes.size() - 1;
                }
            }
            continue;
        }
        if (!isBitmapRecord(r.function)) {
            continue;
        }
        MetafileCanvas::Placement p{};
        std::size_t dibAt = 0;
        if (r.size < 28 || !placementOf(r, p, dibAt)) {
            if (r.size / 2 == std::size_t(r.function >> 8) + 3u) {
                continue; // a fill with the brush
            }
            input.damaged();
        }
        const std::uint8_t* dib = b + dibAt;
        const std::size_t dibSize = r.size - dibAt;
        // Stretched bits may give their colours as indices into the selected palette.
        std::vector<std::uint8_t> translated;
        if (r.function == metaStretchDib && LE::u16(b + 10) == 1) {
            translated = withPaletteColours(dib, dibSize, palettes[selectedPalette]);
        }
        const Bitmap source = translated.empty()
                                  ? BmpDecoder::decodeDib(input, dib, dibSize, nullptr, 0, false)
                                  : BmpDecoder::decodeDib(input, translated.data(),
                                                          translated.size(), nullptr, 0, false);
        // Bits stretched to the device count source rows from the bottom when stored so.
        if (r.function == metaStretchDib && MetafileCanvas::isBottomUp(dib, dibSize)) {
            p.ySrc = source.height() - p.ySrc - std::abs(p.cySrc);
        }
        std::int64_t x0, y0, x1, y1;
        toDevice(double(p.xDest), double(p.yDest), x0, y0);
        toDevice(double(p.xDest + p.cxDest), double(p.yDest + p.cyDest), x1, y1);
        p.xDest = x0;
        p.yDest = y0;
        p.cxDest = x1 - x0;
        p.cyDest = y1 - y0;
        canvas.draw(source, p);
    }
    return std::move(canvas.picture());
}

} // namespace tavelin
