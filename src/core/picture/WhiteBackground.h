#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavelin {

// Transparency does not reach the document: a partly transparent pixel becomes the
// colour it shows over white, and the fourth byte becomes 0.
class WhiteBackground {
public:
    // c over white with alpha a (0 transparent .. 255 opaque), rounded to nearest.
    static std::uint8_t over(std::uint8_t c, std::uint8_t a) {
        const unsigned v = static_cast<unsigned>(c) * a + 255u * (255u - a) + 128u;
        return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
    }

    // Pixels blue, green, red, alpha in place; the fourth byte ends as 0.
    static void blendRow(std::uint8_t* bgra, std::size_t width) {
        for (std::size_t x = 0; x < width; ++x, bgra += 4) {
            const std::uint8_t a = bgra[3];
            if (a != 255) {
                bgra[0] = over(bgra[0], a);
                bgra[1] = over(bgra[1], a);
                bgra[2] = over(bgra[2], a);
            }
            bgra[3] = 0;
        }
    }

    // Inverted CMYK as Adobe writes it into JPEG files: the picture shown is the colour
    // over white paper, blue, green, red and 0.
    static void inkRow(const std::uint8_t* cmyk, std::uint8_t* out, std::size_t width) {
        for (std::size_t x = 0; x < width; ++x, cmyk += 4, out += 4) {
            const unsigned k = cmyk[3];
            out[0] = static_cast<std::uint8_t>((cmyk[2] * k + 127) / 255);
            out[1] = static_cast<std::uint8_t>((cmyk[1] * k + 127) / 255);
            out[2] = static_cast<std::uint8_t>((cmyk[0] * k + 127) / 255);
            out[3] = 0;
        }
    }

    // Sets the fourth byte of every pixel to 0, two pixels at a time.
    static void clearFourthBytes(std::uint8_t* bgrx, std::size_t width) {
        constexpr std::uint64_t keep = 0x00FFFFFF00FFFFFFull; // little-endian pixels
        std::size_t x = 0;
        for (; x + 2 <= width; x += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, bgrx + x * 4, 8);
            pair &= keep;
            std::memcpy(bgrx + x * 4, &pair, 8);
        }
        if (x < width) {
            bgrx[x * 4 + 3] = 0;
        }
    }
};

} // namespace tavelin
