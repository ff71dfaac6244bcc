/*
 * Decodes a picture made of a 32-byte header, a 768-byte palette and one byte per pixel, with rows
 * top-down and no padding. The header is checked first, then the size limits, then that the
 * palette and pixels fit in the data; the copy loops depend on those checks and test nothing
 * themselves.
 */
#include "picture/AutodeskDecoder.h"

#include "i18n/Translate.h"
#include "picture/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tavelin {

namespace {

constexpr std::size_t headerBytes = 32;
constexpr std::size_t paletteBytes = 768;

} // namespace

Bitmap AutodeskDecoder::decode(const DecodeContext& input) {
    using LE = LittleEndian;
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();
    if (size < headerBytes || LE::u16(data) != 0x9119) {
        input.unsupportedVariant("obsługiwane są obrazy programu Autodesk Animator");
    }
    const int width = LE::u16(data + 2);
    const int height = LE::u16(data + 4);
    const int depth = data[10];
    const int compression = data[11];
    if (depth != 8 || compression != 0) {
        input.unsupportedVariant(
            Format(Tr("Autodesk, %1 bitów, kompresja %2"), depth, compression));
    }
    input.checkSize(width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // Subtracted step by step, so no unsigned difference wraps: the header is known to fit before
    // this line, and the palette is known to fit before the second test.
    if (size - headerBytes < paletteBytes || size - headerBytes - paletteBytes < pixels) {
        input.damaged();
    }
    std::uint32_t palette[256];
    const std::uint8_t* entry = data + headerBytes;
    for (int i = 0; i < 256; ++i, entry += 3) {
        auto scale = [](std::uint8_t v) -> std::uint32_t {
            // Scales 0..63 to 0..255 with rounding: 63 gives 255, and 32 gives (8160 + 31) / 63 =
            // 130. Larger bytes count as 63, which keeps the result within eight bits for the
            // shifts below.
            return (std::min<unsigned>(v, 63) * 255 + 31) / 63;
        };
        palette[i] = scale(entry[0]) << 16 | scale(entry[1]) << 8 | scale(entry[2]);
    }
    Bitmap out = input.allocate(width, height);
    const std::uint8_t* src = data + headerBytes + paletteBytes;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.row(y);
        for (int x = 0; x < width; ++x) {
            std::memcpy(row + static_cast<std::size_t>(x) * 4, &palette[*src++], 4);
        }
    }
    return out;
}

} // namespace tavelin
