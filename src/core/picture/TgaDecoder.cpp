#include "picture/TgaDecoder.h"

#include "picture/LittleEndian.h"
#include "picture/WhiteBackground.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavelin {

namespace {

constexpr std::size_t headerBytes = 18;
constexpr std::size_t footerBytes = 26;
constexpr std::size_t extensionBytes = 495;

// How a stored pixel becomes blue, green, red and alpha (a little-endian word).
enum class Layout { Index8, Index16, Grey, GreyAlpha, Colour16, Colour24, Colour32 };

std::uint32_t pack(unsigned blue, unsigned green, unsigned red, unsigned alpha) {
    return blue | green << 8 | red << 16 | alpha << 24;
}

std::uint8_t widen5(unsigned v) {
    return static_cast<std::uint8_t>(v << 3 | v >> 2);
}

// Five bits each of red, green and blue from the high end down, then one attribute bit.
std::uint32_t colour16(const std::uint8_t* p, bool alpha) {
    const unsigned v = LittleEndian::u16(p);
    return pack(widen5(v & 31), widen5(v >> 5 & 31), widen5(v >> 10 & 31),
                alpha ? (v & 0x8000 ? 255 : 0) : 255);
}

std::uint32_t colourOf(const std::uint8_t* p, int bytes, bool alpha) {
    switch (bytes) {
    case 2:
        return colour16(p, alpha);
    case 3:
        return pack(p[0], p[1], p[2], 255);
    default:
        return pack(p[0], p[1], p[2], alpha ? p[3] : 255);
    }
}

// The pixels in the order they are stored, from plain or run-length encoded data. A
// packet's header gives 1 to 128 pixels, repeated (high bit set) or each stored; packets
// may run on into the next row. Returns nullptr when the data ends early.
class PixelStream {
public:
    PixelStream(const std::uint8_t* data, std::size_t size, int bytes, bool runs)
        : data_(data), size_(size), bytes_(static_cast<std::size_t>(bytes)), runs_(runs) {}

    const std::uint8_t* next() {
        if (runs_) {
            if (left_ == 0) {
                if (position_ >= size_) {
                    return nullptr;
                }
                const unsigned header = data_[position_++];
                left_ = (header & 0x7F) + 1;
                repeat_ = (header & 0x80) != 0;
                if (repeat_) {
                    repeated_ = take();
                    if (!repeated_) {
                        return nullptr;
                    }
                }
            }
            --left_;
            if (repeat_) {
                return repeated_;
            }
        }
        return take();
    }

private:
    const std::uint8_t* take() {
        if (size_ - position_ < bytes_) {
            return nullptr;
        }
        const std::uint8_t* p = data_ + position_;
        position_ += bytes_;
        return p;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t bytes_;
    bool runs_;
    std::size_t position_ = 0;
    unsigned left_ = 0;
    bool repeat_ = false;
    const std::uint8_t* repeated_ = nullptr;
};

// The extension area of a version 2 file says whether the alpha bits hold alpha (3),
// alpha premultiplied into the colour (4), or nothing to show (0, 1, 2). Without it the
// image descriptor's count of alpha bits decides.
enum class Alpha { None, Straight, Premultiplied };

Alpha alphaOf(const std::uint8_t* d, std::size_t n, int alphaBits) {
    if (alphaBits == 0) {
        return Alpha::None;
    }
    if (n >= headerBytes + footerBytes && std::memcmp(d + n - 18, "TRUEVISION-XFILE.\0", 18) == 0) {
        const std::uint32_t at = LittleEndian::u32(d + n - footerBytes);
        if (at >= headerBytes && at <= n - footerBytes && n - footerBytes - at >= extensionBytes) {
            switch (d[at + extensionBytes - 1]) {
            case 3:
                return Alpha::Straight;
            case 4:
                return Alpha::Premultiplied;
            default:
                return Alpha::None;
            }
        }
    }
    return Alpha::Straight;
}

} // namespace

Bitmap TgaDecoder::decode(const DecodeContext& input) {
    const std::uint8_t* d = input.data();
    const std::size_t n = input.size();
    if (n < headerBytes) {
        input.damaged();
    }
    const unsigned idLength = d[0];
    const unsigned mapType = d[1];
    const unsigned imageType = d[2];
    const unsigned mapFirst = LittleEndian::u16(d + 3);
    const unsigned mapLength = LittleEndian::u16(d + 5);
    const unsigned mapBits = d[7];
    const int width = LittleEndian::u16(d + 12);
    const int height = LittleEndian::u16(d + 14);
    const unsigned depth = d[16];
    const unsigned descriptor = d[17];

    if (imageType == 32 || imageType == 33) {
        input.unsupportedVariant("Targa z kompresją Huffmana");
    }
    const bool runs = imageType >= 9 && imageType <= 11;
    const unsigned kind = runs ? imageType - 8 : imageType; // 1 mapped, 2 colour, 3 grey
    if (kind < 1 || kind > 3) {
        input.damaged();
    }
    if ((descriptor & 0xC0) != 0) {
        input.unsupportedVariant("Targa z przeplotem wierszy");
    }
    Layout layout;
    if (kind == 1) {
        const bool entriesKnown = mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32;
        if (mapType != 1 || !entriesKnown || (depth != 8 && depth != 16)) {
            input.damaged();
        }
        layout = depth == 8 ? Layout::Index8 : Layout::Index16;
    } else if (kind == 2) {
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32) {
            input.damaged();
        }
        layout = depth == 24 ? Layout::Colour24 : depth == 32 ? Layout::Colour32 : Layout::Colour16;
    } else {
        if (depth != 8 && depth != 16) {
            input.damaged();
        }
        layout = depth == 8 ? Layout::Grey : Layout::GreyAlpha;
    }
    input.checkSize(width, height);

    // Fifteen-bit colour has no attribute bit; grey alone and indices have no alpha of
    // their own (a colour map's entries may).
    const int alphaBits = depth == 15 || (kind == 1 && mapBits == 15) ? 0 : descriptor & 0x0F;
    const Alpha alpha = alphaOf(d, n, alphaBits);
    const bool withAlpha = alpha != Alpha::None;

    std::size_t position = headerBytes + idLength;
    std::vector<std::uint32_t> map;
    if (mapType == 1) {
        const std::size_t entryBytes = (mapBits + 7) / 8;
        const std::size_t mapBytes = std::size_t{mapLength} * entryBytes;
        if (position > n || n - position < mapBytes) {
            input.damaged();
        }
        if (kind == 1) {
            map.resize(mapLength);
            for (unsigned i = 0; i < mapLength; ++i) {
                map[i] = colourOf(d + position + i * entryBytes, static_cast<int>(entryBytes),
                                  withAlpha);
            }
        }
        position += mapBytes;
    }
    if (position > n) {
        input.damaged();
    }

    // The least data the pixels need, checked before the picture is allocated: every
    // pixel stored, or one packet of one pixel per 128.
    const std::size_t bytes = (depth + 7) / 8;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    const std::uint64_t least = runs ? (pixels + 127) / 128 * (1 + bytes) : pixels * bytes;
    if (n - position < least) {
        input.damaged();
    }

    Bitmap out = input.allocate(width, height);
    PixelStream stream(d + position, n - position, static_cast<int>(bytes), runs);
    const bool rightToLeft = (descriptor & 0x10) != 0;
    const bool topDown = (descriptor & 0x20) != 0;
    const std::uint32_t black = pack(0, 0, 0, 255);
    std::uint32_t alphaSeen = 0;
    for (int r = 0; r < height; ++r) {
        std::uint8_t* row = out.row(topDown ? r : height - 1 - r);
        for (int c = 0; c < width; ++c) {
            const std::uint8_t* p = stream.next();
            if (!p) {
                input.damaged();
            }
            std::uint32_t v = black;
            switch (layout) {
            case Layout::Index8:
            case Layout::Index16: {
                const unsigned index = layout == Layout::Index8 ? p[0] : LittleEndian::u16(p);
                v = index >= mapFirst && index - mapFirst < map.size() ? map[index - mapFirst]
                                                                       : black;
                break;
            }
            case Layout::Grey:
                v = pack(p[0], p[0], p[0], 255);
                break;
            case Layout::GreyAlpha:
                v = pack(p[0], p[0], p[0], withAlpha ? p[1] : 255);
                break;
            case Layout::Colour16:
                v = colour16(p, withAlpha);
                break;
            case Layout::Colour24:
                v = pack(p[0], p[1], p[2], 255);
                break;
            case Layout::Colour32:
                v = pack(p[0], p[1], p[2], withAlpha ? p[3] : 255);
                break;
            }
            alphaSeen |= v >> 24;
            const int x = rightToLeft ? width - 1 - c : c;
            std::memcpy(row + static_cast<std::size_t>(x) * 4, &v, 4);
        }
    }

    // Alpha 0 everywhere was never meant as alpha: such a picture is opaque.
    const auto w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.row(y);
        if (!withAlpha || alphaSeen == 0) {
            WhiteBackground::clearFourthBytes(row, w);
        } else if (alpha == Alpha::Straight) {
            WhiteBackground::blendRow(row, w);
        } else {
            // Premultiplied c shows over white as c + 255 - alpha.
            for (std::size_t x = 0; x < w; ++x, row += 4) {
                const unsigned clear = 255u - row[3];
                for (int k = 0; k < 3; ++k) {
                    row[k] = static_cast<std::uint8_t>(std::min(255u, row[k] + clear));
                }
                row[3] = 0;
            }
        }
    }
    return out;
}

} // namespace tavelin
