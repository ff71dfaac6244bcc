/*
 * Turns the merged picture of a Photoshop file into a bitmap, blending any transparency onto
 * white. One Cursor walks header, palette, resources, layers and pixel data in file order; each
 * section starts where the length of the one before ends, so the reads cannot be reordered. The
 * resources and the sign of the layer count decide whether an extra channel is read as
 * transparency. Samples go plane by plane into byte slots of the four-byte pixels, and a second
 * pass turns the slots into blue, green, red and alpha. The code counts on input.damaged() and
 * input.unsupportedVariant() not returning.
 */
#include "picture/PsdDecoder.h"

#include "i18n/Translate.h"
#include "picture/WhiteBackground.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tavelin {

namespace {

// The values are those of the header's mode field, so they must not be renumbered; a value not
// listed here is refused in decode.
enum Mode : int {
    bitmapMode = 0,
    greyMode = 1,
    indexedMode = 2,
    rgbMode = 3,
    cmykMode = 4,
    duotoneMode = 8
};

std::uint32_t big16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] << 8 | p[1]);
}
std::uint32_t big32(const std::uint8_t* p) {
    return big16(p) << 16 | big16(p + 2);
}
std::uint64_t big64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(big32(p)) << 32 | big32(p + 4);
}

// Reads forward through the file; every read is checked against its end.
class Cursor {
public:
    Cursor(const DecodeContext& input) : input_(input) {}
    std::size_t position() const { return position_; }
    std::size_t left() const { return input_.size() - position_; }
    // Compares with what is left instead of adding to the position, so a huge 64-bit length cannot
    // wrap around. The position therefore never passes the end, and left() never underflows. The
    // pointer returned points into the input itself, not into a copy.
    const std::uint8_t* take(std::uint64_t bytes) {
        if (bytes > left()) {
            input_.damaged();
        }
        const std::uint8_t* p = input_.data() + position_;
        position_ += static_cast<std::size_t>(bytes);
        return p;
    }
    std::uint32_t u16() { return big16(take(2)); }
    std::uint32_t u32() { return big32(take(4)); }
    std::uint64_t u64() { return big64(take(8)); }

private:
    const DecodeContext& input_;
    std::size_t position_ = 0;
};

// PackBits into exactly out.size() bytes; false when the input runs out first.
bool unpackBits(const std::uint8_t* in, std::size_t inSize, std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    std::size_t o = 0;
    while (o < out.size()) {
        if (i >= inSize) {
            return false;
        }
        // The control byte is signed: 0 to 127 copies the next n + 1 bytes, -127 to -1 repeats the
        // next byte 1 - n times (-3 gives four copies), and -128 does nothing.
        const int n = static_cast<std::int8_t>(in[i++]);
        if (n >= 0) {
            // A run longer than the row is cut at its end. Then i may step past inSize below, but
            // the row is full by that time and the loop ends without reading there.
            const std::size_t count = std::min<std::size_t>(n + 1, out.size() - o);
            if (inSize - i < count) {
                return false;
            }
            std::memcpy(out.data() + o, in + i, count);
            i += static_cast<std::size_t>(n + 1);
            o += count;
        } else if (n != -128) {
            if (i >= inSize) {
                return false;
            }
            const std::size_t count = std::min<std::size_t>(1 - n, out.size() - o);
            std::memset(out.data() + o, in[i++], count);
            o += count;
        }
    }
    return true;
}

// What the resources say about the first channel after the colour ones: nothing, that it is the
// transparency, or that it is a saved selection.
enum class ExtraChannels { unlisted, transparencyFirst, savedFirst };

// What the image resources say of the channels after the colour: their identifiers
// (resource 1053) or only their names (1006, 1045), which mark saved selections.
// Resources too damaged to follow end the search; the picture does not need them.
ExtraChannels describedChannels(const std::uint8_t* p, std::size_t size) {
    constexpr unsigned identifiers = 1053;
    constexpr unsigned names = 1006;
    constexpr unsigned unicodeNames = 1045;
    ExtraChannels found = ExtraChannels::unlisted;
    std::size_t i = 0;
    // Each entry is a signature, a 16-bit id, a padded name, a 32-bit length and the data. i never
    // exceeds size here, so the subtraction cannot wrap.
    while (size - i >= 8 && std::memcmp(p + i, "8BIM", 4) == 0) {
        const unsigned id = big16(p + i + 4);
        // The length byte and the name together are padded to an even size: an empty name takes 2
        // bytes, one of 3 letters takes 4, one of 4 letters takes 6.
        const std::size_t nameBytes = (static_cast<std::size_t>(p[i + 6]) + 2) & ~std::size_t{1};
        if (size - i - 6 < nameBytes + 4) {
            break;
        }
        i += 6 + nameBytes;
        const std::size_t dataBytes = big32(p + i);
        i += 4;
        if (size - i < dataBytes) {
            break;
        }
        // Identifiers settle the question at once, and only the first of them matters. Names only
        // set a provisional answer, so the loop goes on in case identifiers follow.
        if (id == identifiers && dataBytes >= 4) {
            return big32(p + i) == 0 ? ExtraChannels::transparencyFirst : ExtraChannels::savedFirst;
        }
        if (id == names || id == unicodeNames) {
            found = ExtraChannels::savedFirst;
        }
        // Data of odd length has a padding byte. When the last entry lacks it, i ends one past
        // size, which the next check must catch before size - i is computed again.
        i += dataBytes + (dataBytes & 1);
        if (i > size) {
            break;
        }
    }
    return found;
}

} // namespace

Bitmap PsdDecoder::decode(const DecodeContext& input) {
    Cursor in(input);
    const std::uint8_t* header = in.take(26);
    if (std::memcmp(header, "8BPS", 4) != 0) {
        input.damaged();
    }
    const std::uint32_t version = big16(header + 4);
    const std::uint32_t channels = big16(header + 12);
    const std::uint32_t height = big32(header + 14);
    const std::uint32_t width = big32(header + 18);
    const std::uint32_t depth = big16(header + 22);
    const int mode = static_cast<int>(big16(header + 24));
    if ((version != 1 && version != 2) || channels == 0) {
        input.damaged();
    }
    // The size is checked before it enters any of the row arithmetic below.
    input.checkSize(width, height);

    int colourChannels = 0;
    switch (mode) {
    case bitmapMode:
    case greyMode:
    case indexedMode:
    case duotoneMode:
        colourChannels = 1;
        break;
    case rgbMode:
        colourChannels = 3;
        break;
    case cmykMode:
        colourChannels = 4;
        break;
    default:
        input.unsupportedVariant(Format(Tr("Photoshop, tryb kolorów %1"), mode));
    }
    // Bitmap mode goes with one bit per channel only, the other modes with 8 or 16.
    const bool depthKnown = mode == bitmapMode ? depth == 1 : (depth == 8 || depth == 16);
    if (!depthKnown || channels < static_cast<std::uint32_t>(colourChannels)) {
        input.unsupportedVariant(Format(Tr("Photoshop, %1 bitów na kanał"), depth));
    }

    // The block is read in every mode to get past it, but only indexed mode uses it: 256 reds,
    // then 256 greens, then 256 blues, hence at least 768 bytes.
    const std::uint32_t paletteBytes = in.u32();
    const std::uint8_t* palette = in.take(paletteBytes);
    if (mode == indexedMode && paletteBytes < 768) {
        input.damaged();
    }
    const std::uint32_t resourcesBytes = in.u32();
    const ExtraChannels described = describedChannels(in.take(resourcesBytes), resourcesBytes);
    // Layers: a negative layer count says the first extra channel is the merged
    // picture's transparency.
    const std::uint64_t layersBytes = version == 2 ? in.u64() : in.u32();
    bool transparency = false;
    {
        // A copy of the cursor peeks at the layer count, so that the main one can still skip the
        // whole section from its start.
        Cursor layers = in;
        // The least that holds a count: the length field of 4 bytes (8 in version 2) and the 2
        // bytes of the count itself.
        if (layersBytes >= (version == 2 ? 10u : 6u)) {
            const std::uint64_t infoBytes = version == 2 ? layers.u64() : layers.u32();
            if (infoBytes >= 2) {
                transparency = static_cast<std::int16_t>(layers.u16()) < 0;
            }
        }
    }
    in.take(layersBytes);
    if (!transparency) {
        // Photoshop lists the extra channels it saves, the transparency as identifier 0
        // and saved selections under other identifiers. Writers that list nothing keep
        // the transparency in the first extra channel, whatever the layers say.
        transparency =
            described == ExtraChannels::transparencyFirst || described == ExtraChannels::unlisted;
    }
    // Indexed, bitmap and CMYK pictures never use an extra channel. For CMYK this also keeps the
    // slot table sufficient: its four entries are all taken by the inks.
    const bool alpha = transparency && mode != indexedMode && mode != bitmapMode &&
                       mode != cmykMode && channels > static_cast<std::uint32_t>(colourChannels);
    const std::uint32_t used = static_cast<std::uint32_t>(colourChannels) + (alpha ? 1 : 0);

    const std::uint32_t compression = in.u16();
    if (compression > 1) {
        input.unsupportedVariant(Format(Tr("Photoshop, kompresja %1"), compression));
    }
    // Bits rounded up to whole bytes: 10 pixels take 2 bytes at depth 1 and 20 bytes at depth 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * depth + 7) / 8;
    const std::uint64_t rowCount = static_cast<std::uint64_t>(channels) * height;
    std::vector<std::uint64_t> rowStart;
    std::vector<std::uint32_t> rowLength;
    if (compression == 1) {
        const std::size_t countBytes = version == 2 ? 4 : 2;
        // The table has a length for every row of every channel, so all of it is taken even when
        // only some channels are used; the packed rows start right after it.
        const std::uint8_t* counts = in.take(rowCount * countBytes);
        const std::size_t needed = static_cast<std::size_t>(used) * height;
        rowStart.resize(needed);
        rowLength.resize(needed);
        std::uint64_t offset = in.position();
        // Row y of channel c is entry c * height + y. Starts are running sums of the lengths, and
        // as the final sum is compared with the file size, every row listed lies inside the file.
        for (std::size_t r = 0; r < needed; ++r) {
            rowLength[r] = version == 2 ? big32(counts + r * 4) : big16(counts + r * 2);
            rowStart[r] = offset;
            offset += rowLength[r];
        }
        if (offset > input.size()) {
            input.damaged();
        }
    } else if (in.left() < rowBytes * static_cast<std::uint64_t>(used) * height) {
        input.damaged();
    }

    // Channels go to the bytes of each pixel first and are turned into colour after.
    static const int rgbSlots[] = {2, 1, 0, 3};
    static const int otherSlots[] = {0, 3};
    static const int cmykSlots[] = {0, 1, 2, 3};
    // Indexed by channel number in file order. RGB files store red first, while the pixel keeps
    // blue in byte 0, so red goes to byte 2. Grey, indexed and bitmap samples wait in byte 0, and
    // byte 3 takes the transparency or, in CMYK, the black.
    const int* slots = mode == rgbMode ? rgbSlots : mode == cmykMode ? cmykSlots : otherSlots;
    Bitmap out = input.allocate(width, height);
    std::vector<std::uint8_t> row(rowBytes);
    for (std::uint32_t c = 0; c < used; ++c) {
        const int slot = slots[c];
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* src;
            if (compression == 1) {
                const std::size_t r = static_cast<std::size_t>(c) * height + y;
                if (!unpackBits(input.data() + rowStart[r], rowLength[r], row)) {
                    input.damaged();
                }
                src = row.data();
            } else {
                // Raw rows are consumed strictly in order, channel after channel, which matches
                // the nesting of these loops.
                src = in.take(rowBytes);
            }
            std::uint8_t* dst = out.row(static_cast<int>(y)) + slot;
            if (depth == 1) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    // The leftmost pixel is the highest bit, and a set bit is black. Pixel 10 is
                    // bit 5 of byte 1.
                    dst[x * 4] = (src[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
                }
            } else if (depth == 8) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    dst[x * 4] = src[x];
                }
            } else {
                for (std::uint32_t x = 0; x < width; ++x) {
                    const std::uint32_t v = big16(src + x * 2);
                    // Scales 0..65535 to 0..255 with rounding: 32768 gives 8388607 / 65535 = 128.
                    // The largest product still fits in 32 bits.
                    dst[x * 4] = static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
                }
            }
        }
    }

    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* p = out.row(static_cast<int>(y));
        for (std::uint32_t x = 0; x < width; ++x, p += 4) {
            if (mode == cmykMode) {
                // Stored inverted: 255 is no ink.
                const unsigned k = p[3];
                // Each colour is scaled by the black channel, rounded: 200 with k = 128 gives
                // 25727 / 255 = 100. All three are computed before any is stored, because the
                // results overwrite the inks.
                const std::uint8_t r = static_cast<std::uint8_t>((p[0] * k + 127) / 255);
                const std::uint8_t g = static_cast<std::uint8_t>((p[1] * k + 127) / 255);
                const std::uint8_t b = static_cast<std::uint8_t>((p[2] * k + 127) / 255);
                p[0] = b;
                p[1] = g;
                p[2] = r;
                p[3] = 255;
            } else if (mode == indexedMode) {
                // The index is saved first, since the next line overwrites the byte it came from.
                const unsigned i = p[0];
                p[0] = palette[512 + i];
                p[1] = palette[256 + i];
                p[2] = palette[i];
                p[3] = 255;
            } else if (mode != rgbMode) {
                p[1] = p[2] = p[0];
            }
            // Without a transparency channel nothing has been decoded into byte 3, so the pixel is
            // made opaque before the blend.
            if (!alpha) {
                p[3] = 255;
            }
        }
        WhiteBackground::blendRow(out.row(static_cast<int>(y)), width);
    }
    return out;
}

} // namespace tavelin
