#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pixels/PixelView.h"

namespace tavelin {

// A picture of at most 256 colours: one index per pixel into a palette.
struct PalettePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::vector<std::uint8_t> indices;  // width × height, rows top to bottom
    bool exact = false;                 // every pixel keeps its colour
};

// 8-bit palette PNG: small files for flat pictures, lossless when the picture has at
// most 256 colours.
class PalettePng {
public:
    static constexpr int MaxColours = 256;

    // The picture's own colours when it has no more than 256; otherwise a palette chosen
    // by libimagequant at its default speed, every pixel mapped to its nearest entry
    // without dithering.
    static PalettePicture Reduce(const PixelView& pixels);
    // The two halves of Reduce: the exact palette, or nothing past 256 colours; and the
    // quantised one.
    static std::optional<PalettePicture> Exact(const PixelView& pixels);
    static PalettePicture Quantise(const PixelView& pixels);
    // The PNG file of a palette picture, indices in the fewest bits the palette allows.
    // Throws TavelinError when the encoder fails.
    static std::string Encode(const PalettePicture& picture);
};

} // namespace tavelin
