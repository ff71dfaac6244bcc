/*
 * Turns a BMP file or a bare DIB into rows of blue, green, red and a fourth byte. decode locates
 * the header and the pixels; decodeDib has parseHeader fill a DibHeader, settles where the pixels
 * start, and hands embedded JPEG or PNG data to its own decoder. Other layouts are expanded by
 * decodeRow or decodeRle. Alpha and an icon's AND mask come last, since they alter colours already
 * written. The DibHeader stays unchanged once parsed, and the helpers share it by reference.
 */
#include "picture/BmpDecoder.h"

#include "i18n/Translate.h"
#include "picture/JpegDecoder.h"
#include "picture/LittleEndian.h"
#include "picture/PngDecoder.h"
#include "picture/WhiteBackground.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

namespace tavelin {

namespace {

// Values of the header's compression field. OS/2 2.x headers use 3 and 4 differently, which
// parseHeader sorts out before these names are applied.
enum : std::uint32_t {
    biRgb = 0,
    biRle8 = 1,
    biRle4 = 2,
    biBitfields = 3,
    biJpeg = 4,
    biPng = 5,
    biAlphaBitfields = 6,
};

// One colour channel of a masked pixel: max is the largest value its bits can hold, and from
// scales that range to 0..255. A channel without a mask reads as 0.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    std::uint8_t from(std::uint32_t pixel) const {
        if (mask == 0) {
            return 0;
        }
        const std::uint32_t v = (pixel & mask) >> shift;
        if (max == 255) {
            return static_cast<std::uint8_t>(v);
        }
        // Adding max / 2 rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. The product
        // needs 64 bits because a mask may cover up to all 32 bits of the pixel.
        return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + max / 2) / max);
    }
};

// Sizes are kept in 64 bits so that the lowest 32-bit height can be negated. Defaults stand for
// fields that a short header does not have.
struct DibHeader {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows top-down
    int bitCount = 0;
    std::uint32_t compression = biRgb;
    std::uint32_t colorsUsed = 0;
    bool core = false; // OS/2 1.x: 16-bit sizes, three-byte palette entries
    Channel red, green, blue, alpha;
    // Entries the file does not supply stay 0, so an index beyond a short table shows black and
    // still reads within the array.
    std::array<std::uint32_t, 256> palette{}; // blue, green, red, 0
    std::size_t paletteEnd = 0;               // offset in info where the pixels follow
};

// Splits a mask into shift and range: 0x7C00 gives shift 10 and max 31. A zero mask returns early,
// as its count of trailing zeros would be 32, too far to shift a 32-bit value.
Channel channelOf(const DecodeContext& input, std::uint32_t mask) {
    Channel c;
    if (mask == 0) {
        return c;
    }
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    c.max = mask >> c.shift;
    // A run of ones plus one shares no bit with the run: 31 & 32 is 0, while a gap as in 5 & 6
    // leaves 4. A full 32-bit mask wraps to 0 and passes.
    if ((c.max & (c.max + 1)) != 0) {
        input.damaged(); // the bits of a channel must be contiguous
    }
    return c;
}

// Reads the header, then any masks behind it, then the palette, with position marking how far into
// info it has come. Position never passes size, which the unsigned subtractions below rely on.
DibHeader parseHeader(const DecodeContext& input, const std::uint8_t* info, std::size_t size,
                      bool icon) {
    using LE = LittleEndian;
    DibHeader h;
    if (size < 12) {
        input.damaged();
    }
    h.headerSize = LE::u32(info);
    if (h.headerSize == 12) {
        h.core = true;
        h.width = LE::u16(info + 4);
        h.height = LE::u16(info + 6);
        h.bitCount = LE::u16(info + 10);
    } else {
        // Sixteen bytes are the least that reach the bit count at offset 14. Compression and
        // colour count are read just from headers long enough to hold them.
        if (h.headerSize < 16 || h.headerSize > size) {
            input.damaged();
        }
        h.width = LE::i32(info + 4);
        h.height = LE::i32(info + 8);
        h.bitCount = LE::u16(info + 14);
        if (h.headerSize >= 20) {
            h.compression = LE::u32(info + 16);
        }
        if (h.headerSize >= 36) {
            h.colorsUsed = LE::u32(info + 32);
        }
    }
    // OS/2 2.x headers number their own compressions from 3 on.
    const bool os2 = !h.core && h.headerSize != 40 && h.headerSize != 52 && h.headerSize != 56 &&
                     h.headerSize != 108 && h.headerSize != 124;
    // Tested ahead of the masks; otherwise 3 would be taken for bit fields here and 4 for an
    // embedded JPEG in decodeDib.
    if (os2 && h.compression == 3) {
        input.unsupportedVariant("BMP OS/2 z kompresją Huffmana");
    }
    if (os2 && h.compression == 4) {
        input.unsupportedVariant("BMP OS/2 z kompresją RLE24");
    }

    std::size_t position = h.headerSize;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    bool haveMasks = false;
    if (h.compression == biBitfields || h.compression == biAlphaBitfields) {
        const int count = h.compression == biAlphaBitfields ? 4 : 3;
        // Headers of 52 bytes or more hold the masks inside, at offset 40, so position stays put.
        // After a shorter header the masks are separate and push the palette back: three of them
        // after 40 bytes move it to 52.
        if (h.headerSize >= 52) {
            for (int i = 0; i < 3; ++i) {
                masks[i] = LE::u32(info + 40 + 4 * i);
            }
            if (h.headerSize >= 56) {
                masks[3] = LE::u32(info + 52);
            }
        } else {
            if (size - position < static_cast<std::size_t>(count) * 4) {
                input.damaged();
            }
            for (int i = 0; i < count; ++i) {
                masks[i] = LE::u32(info + position + 4 * i);
            }
            position += static_cast<std::size_t>(count) * 4;
        }
        haveMasks = true;
    } else if (h.bitCount == 16) {
        // Without masks of its own, a 16-bit pixel is five bits each of red, green and blue, with
        // the top bit unused.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        haveMasks = true;
    } else if (h.bitCount == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
        // In an icon the fourth byte is alpha; in a plain bitmap it is unused.
        masks[3] = icon ? 0xFF000000u : 0;
        haveMasks = true;
    }
    if (haveMasks) {
        h.red = channelOf(input, masks[0]);
        h.green = channelOf(input, masks[1]);
        h.blue = channelOf(input, masks[2]);
        h.alpha = channelOf(input, masks[3]);
    }

    // The table's length in the file, and the entries the pixels can use.
    const std::size_t entryBytes = h.core ? 3 : 4;
    // A count of 0 means a full table for indexed depths: 4 bits give 16 entries. Above 8 bits the
    // colours are not loaded, but a stated table still counts towards paletteEnd, so that the
    // pixels are found behind it.
    std::uint64_t entries = h.colorsUsed;
    if (entries == 0 && h.bitCount <= 8) {
        entries = std::uint64_t{1} << h.bitCount;
    }
    if (h.core && h.bitCount <= 8) {
        entries = std::uint64_t{1} << h.bitCount;
    }
    if (entries > (size - position) / entryBytes) {
        // Tables longer than the file are cut to what the file holds, as long as the
        // colours the pixels can name are there.
        const std::uint64_t needed = h.bitCount <= 8 ? (std::uint64_t{1} << h.bitCount) : 0;
        const std::uint64_t present = (size - position) / entryBytes;
        // An 8-bit picture claiming 300 entries needs 256: with 260 present it goes on with 260,
        // with 200 it is damaged.
        if (h.bitCount <= 8 && present < std::min(entries, needed)) {
            input.damaged();
        }
        entries = present;
    }
    if (h.bitCount <= 8) {
        // The array holds 256 colours; longer tables are skipped over, not stored.
        const std::size_t usable = static_cast<std::size_t>(std::min<std::uint64_t>(entries, 256));
        for (std::size_t i = 0; i < usable; ++i) {
            const std::uint8_t* e = info + position + i * entryBytes;
            h.palette[i] = static_cast<std::uint32_t>(e[0]) |
                           static_cast<std::uint32_t>(e[1]) << 8 |
                           static_cast<std::uint32_t>(e[2]) << 16;
        }
    }
    h.paletteEnd = position + static_cast<std::size_t>(entries) * entryBytes;
    return h;
}

// Unpacks 1, 2, 4 or 8 bits a pixel, the leftmost pixel in the highest bits. At 4 bits, x = 0
// shifts by 4 and x = 1 by 0, both in byte 0. The depth must divide 8, which decodeDib has made
// sure of by then.
void indexedRow(const DibHeader& h, const std::uint8_t* src, std::uint8_t* dst, int width) {
    const int bits = h.bitCount;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const unsigned byte = src[x / perByte];
        const int shift = 8 - bits * (x % perByte + 1);
        const std::uint32_t c = h.palette[(byte >> shift) & mask];
        std::memcpy(dst + static_cast<std::size_t>(x) * 4, &c, 4);
    }
}

// Handles 16-bit and 32-bit pixels whose channels lie anywhere; a 16-bit value is widened, so the
// same masks work for both. The fourth byte is 0 without an alpha mask.
void maskedRow(const DibHeader& h, const std::uint8_t* src, std::uint8_t* dst, int width) {
    const bool wide = h.bitCount == 32;
    for (int x = 0; x < width; ++x, dst += 4) {
        const std::uint32_t v = wide ? LittleEndian::u32(src + static_cast<std::size_t>(x) * 4)
                                     : LittleEndian::u16(src + static_cast<std::size_t>(x) * 2);
        dst[0] = h.blue.from(v);
        dst[1] = h.green.from(v);
        dst[2] = h.red.from(v);
        dst[3] = h.alpha.mask ? h.alpha.from(v) : 0;
    }
}

// Expands one uncompressed row to four bytes a pixel. The caller has checked that src holds the
// row and that the depth is a supported one.
void decodeRow(const DibHeader& h, const std::uint8_t* src, std::uint8_t* dst, int width) {
    if (h.bitCount <= 8) {
        indexedRow(h, src, dst, width);
    } else if (h.bitCount == 24) {
        for (int x = 0; x < width; ++x, src += 3, dst += 4) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 0;
        }
    } else if (h.bitCount == 32 && h.red.mask == 0x00FF0000 && h.green.mask == 0x0000FF00 &&
               h.blue.mask == 0x000000FF && (h.alpha.mask == 0 || h.alpha.mask == 0xFF000000u)) {
        // With these masks the file's bytes are already in the bitmap's order, so the row is
        // copied whole; an unused fourth byte may hold anything and is cleared.
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
        if (h.alpha.mask == 0) {
            WhiteBackground::clearFourthBytes(dst, static_cast<std::size_t>(width));
        }
    } else {
        maskedRow(h, src, dst, width);
    }
}

// Run-length rows; pixels the file skips show white. Every step consumes at least two
// bytes, so damaged data ends the loop.
void decodeRle(const DecodeContext& input, const DibHeader& h, const std::uint8_t* bits,
               std::size_t size, Bitmap& out, bool topDown) {
    out.fill(0x00FFFFFF);
    const bool rle8 = h.compression == biRle8;
    const std::int64_t width = out.width();
    const std::int64_t height = out.height();
    std::int64_t x = 0;
    // Counts rows in the file's order; put turns it into a bitmap row. Both x and line may run
    // past the picture, so x is clipped before writing and line is tested by the loop.
    std::int64_t line = 0;
    std::size_t pos = 0;
    auto put = [&](std::int64_t px, unsigned index) {
        if (px < width) {
            const int y = static_cast<int>(topDown ? line : height - 1 - line);
            std::memcpy(out.row(y) + px * 4, &h.palette[index], 4);
        }
    };
    while (line < height) {
        if (size - pos < 2) {
            input.damaged();
        }
        const unsigned n = bits[pos];
        const unsigned v = bits[pos + 1];
        pos += 2;
        if (n > 0) {
            // A run is clipped at the right edge, yet x moves by its full length. In RLE4 the two
            // halves of v alternate, high half first: n = 5 with v = 0x3A gives 3, A, 3, A, 3.
            const std::int64_t end = std::min(x + n, width);
            for (std::int64_t px = x; px < end; ++px) {
                const unsigned index = rle8 ? v : ((px - x) & 1 ? v & 15 : v >> 4);
                put(px, index);
            }
            x += n;
        } else if (v == 0) {
            x = 0;
            ++line;
        } else if (v == 1) {
            return;
        } else if (v == 2) {
            if (size - pos < 2) {
                input.damaged();
            }
            // A jump moves right and onwards in row order without drawing, so the white fill shows
            // through.
            x += bits[pos];
            line += bits[pos + 1];
            pos += 2;
        } else {
            // Three or more literal pixels, padded to an even byte count: five RLE4 pixels take 3
            // bytes and are followed by one of padding.
            const std::size_t bytes = rle8 ? v : (v + 1) / 2;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (size - pos < bytes) {
                input.damaged();
            }
            for (unsigned i = 0; i < v && x + i < width; ++i) {
                const unsigned byte = bits[pos + (rle8 ? i : i / 2)];
                put(x + i, rle8 ? byte : (i & 1 ? byte & 15 : byte >> 4));
            }
            x += v;
            // The final padding byte may be absent, so the step is cut to what is left; pos must
            // not pass size, or size - pos would wrap.
            pos += std::min(padded, size - pos);
        }
    }
}

} // namespace

Bitmap BmpDecoder::decodeDib(const DecodeContext& input, const std::uint8_t* info,
                             std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize,
                             bool icon) {
    const DibHeader h = parseHeader(input, info, infoSize, icon);
    // Pixels said to start inside the colour table start after it, where other readers
    // take them: the table's bytes are no pixels.
    const auto infoStart = reinterpret_cast<std::uintptr_t>(info);
    // Compared as integers because bits may belong to another buffer than info. With a 40-byte
    // header and 256 colours the table ends at 1064, so pixels said to start at 40 are taken from
    // 1064 instead.
    const auto bitsStart = reinterpret_cast<std::uintptr_t>(bits);
    if (bits != nullptr && bitsStart >= infoStart &&
        bitsStart - infoStart < std::min(h.paletteEnd, infoSize)) {
        bits = nullptr;
    }
    if (bits == nullptr) {
        bits = info + std::min(h.paletteEnd, infoSize);
        bitsSize = infoSize - std::min(h.paletteEnd, infoSize);
    }
    // Embedded pictures leave before the depth check, since their own data, not the DIB's bit
    // count, describes their pixels.
    if (h.compression == biJpeg || h.compression == biPng) {
        const DecodeContext embedded(input, bits, bitsSize);
        return h.compression == biJpeg ? JpegDecoder::decode(embedded)
                                       : PngDecoder::decode(embedded);
    }

    const int b = h.bitCount;
    const bool depthKnown = b == 1 || b == 2 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32;
    // Each compression goes with certain depths. This must precede the row code: indexedRow
    // divides by the bit count, and a depth of 0 would divide by zero.
    const bool layoutKnown = (h.compression == biRgb && depthKnown) ||
                             (h.compression == biRle8 && b == 8) ||
                             (h.compression == biRle4 && b == 4) ||
                             ((h.compression == biBitfields || h.compression == biAlphaBitfields) &&
                              (b == 16 || b == 32));
    if (!layoutKnown) {
        input.unsupportedVariant(
            Format(Tr("BMP, %1 bitów na piksel, kompresja %2"), b, h.compression));
    }

    const bool topDown = h.height < 0;
    std::int64_t height = topDown ? -h.height : h.height;
    // The stated height covers colour rows and mask rows together: 64 in the header means a
    // picture 32 rows high.
    if (icon) {
        height /= 2;
    }
    Bitmap out = input.allocate(h.width, height);
    const int width = out.width();
    const int rows = out.height();
    // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, and (72 + 31) / 32 * 4 gives
    // 12 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * b + 31) / 32 * 4;

    if (h.compression == biRle8 || h.compression == biRle4) {
        decodeRle(input, h, bits, bitsSize, out, topDown);
    } else {
        // The last row may lack its padding.
        const std::size_t lastRow = (static_cast<std::size_t>(width) * b + 7) / 8;
        // For two such rows of 9 used bytes, 12 + 9 = 21 bytes are enough.
        if (bitsSize < stride * static_cast<std::size_t>(rows - 1) + lastRow) {
            input.damaged();
        }
        for (int r = 0; r < rows; ++r) {
            const int y = topDown ? r : rows - 1 - r;
            decodeRow(h, bits + stride * static_cast<std::size_t>(r), out.row(y), width);
        }
    }

    // Remains false when there is no alpha mask, which lets an icon fall back on its AND mask
    // below.
    bool alphaUsed = false;
    if (h.alpha.mask != 0) {
        for (int y = 0; y < rows && !alphaUsed; ++y) {
            const std::uint8_t* p = out.row(y);
            for (int x = 0; x < width; ++x) {
                if (p[static_cast<std::size_t>(x) * 4 + 3] != 0) {
                    alphaUsed = true;
                    break;
                }
            }
        }
        // A fourth byte that is 0 everywhere was never meant as alpha.
        for (int y = 0; y < rows; ++y) {
            if (alphaUsed) {
                WhiteBackground::blendRow(out.row(y), static_cast<std::size_t>(width));
            } else {
                WhiteBackground::clearFourthBytes(out.row(y), static_cast<std::size_t>(width));
            }
        }
    }

    // Used alpha already gives the transparency, so the AND mask is passed over. Run-length data
    // is left out because its length varies, while the mask is located by counting full-size
    // colour rows.
    if (icon && !alphaUsed && h.compression != biRle8 && h.compression != biRle4) {
        // Over white, a set AND bit shows white XOR the colour: white where the colour
        // is black (transparent), black where it is white (inverted).
        const std::size_t maskOffset = stride * static_cast<std::size_t>(rows);
        const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
        // The min keeps the difference from wrapping when the data ends before the mask. A 32 by
        // 32 icon at 4 bits has 16 * 32 = 512 colour bytes and a mask of 4 * 32 = 128, so 640 are
        // needed.
        if (bitsSize - std::min(bitsSize, maskOffset) < maskStride * rows) {
            input.damaged();
        }
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* mask = bits + maskOffset + maskStride * static_cast<std::size_t>(r);
            // Mask rows run in the same direction as the colour rows, so both need the same flip.
            std::uint8_t* p = out.row(topDown ? r : rows - 1 - r);
            for (int x = 0; x < width; ++x, p += 4) {
                if (mask[x / 8] & (0x80 >> (x % 8))) {
                    p[0] = static_cast<std::uint8_t>(~p[0]);
                    p[1] = static_cast<std::uint8_t>(~p[1]);
                    p[2] = static_cast<std::uint8_t>(~p[2]);
                }
            }
        }
    }
    return out;
}

Bitmap BmpDecoder::decode(const DecodeContext& input) {
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();
    // Eighteen bytes cover the 14-byte file header and the size field that opens the DIB header,
    // both read below.
    if (size < 18 || data[0] != 'B' || data[1] != 'M') {
        if (size >= 2 && data[0] == 'B' && data[1] == 'A') {
            input.unsupportedVariant("tablica bitmap OS/2");
        }
        input.damaged();
    }
    const std::uint32_t offset = LittleEndian::u32(data + 10);
    const std::uint8_t* info = data + 14;
    const std::size_t infoSize = size - 14;
    const std::uint32_t headerSize = LittleEndian::u32(info);
    if (offset >= size) {
        input.damaged();
    }
    // An offset of 0 or one inside the headers is not believed, and the pixels are taken from
    // behind the palette. The sum is made in 64 bits, as a header size near the 32-bit limit would
    // wrap. An offset inside the palette passes here and is dealt with by decodeDib.
    if (offset == 0 || offset < 14 + static_cast<std::uint64_t>(headerSize)) {
        return decodeDib(input, info, infoSize, nullptr, 0, false); // pixels follow palette
    }
    return decodeDib(input, info, infoSize, data + offset, size - offset, false);
}

} // namespace tavelin
