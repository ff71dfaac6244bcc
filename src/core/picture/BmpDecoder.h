#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/DecodeContext.h"

namespace tavelin {

// Windows and OS/2 bitmaps of our own: 1, 2, 4, 8, 16, 24 and 32 bits per pixel,
// RLE4 and RLE8, bit-field masks, rows bottom-up or top-down, and JPEG or PNG inside.
class BmpDecoder {
public:
    // A file that starts with the 14-byte "BM" header.
    static Bitmap decode(const DecodeContext& input);

    // A device-independent bitmap: info holds the header, any colour masks and the
    // palette; bits the pixel rows, or nullptr when they follow the palette in info.
    // An icon's header gives twice the picture's height, and a 1-bit AND mask follows
    // the colour rows; the picture shows as it would over white.
    static Bitmap decodeDib(const DecodeContext& input, const std::uint8_t* info,
                            std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize,
                            bool icon);
};

} // namespace tavelin
