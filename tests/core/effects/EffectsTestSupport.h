/*
 * Builds pictures whose bytes are repeatable or chosen by the test and reads single bytes back, so
 * results can be checked channel by channel.
 */
#pragma once

#include <cstdint>
#include <random>

#include "pixels/Bitmap.h"

namespace tavelin::testing {

inline Bitmap randomBitmap(int width, int height, std::uint32_t seed) {
    Bitmap b(width, height);
    // The standard fixes this generator's sequence, so one seed repeats the same bytes everywhere.
    std::mt19937 gen(seed);
    for (std::size_t i = 0; i < b.byteSize(); ++i) {
        b.data()[i] = static_cast<std::uint8_t>(gen());
    }
    return b;
}

// A picture of one pixel with the bytes blue, green, red, fourth byte.
inline Bitmap onePixel(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t q) {
    Bitmap bitmap(1, 1);
    bitmap.setPixel(0, 0,
                    static_cast<std::uint32_t>(b) | static_cast<std::uint32_t>(g) << 8 |
                        static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(q) << 24);
    return bitmap;
}

inline std::uint8_t byteAt(const Bitmap& b, int x, int y, int channel) {
    // Four bytes per pixel: x 2, channel 1 is byte 9.
    return b.row(y)[4 * x + channel];
}

} // namespace tavelin::testing
