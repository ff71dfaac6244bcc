#pragma once

#include <cstddef>
#include <cstdint>

namespace tavelin {

// A read-only window onto 32-bit pixels (blue, green, red, fourth byte) of a larger
// picture, so that encoders can write a region without copying it.
struct PixelView {
    const std::uint8_t* data = nullptr; // first byte of the top-left pixel
    int width = 0;
    int height = 0;
    std::size_t stride = 0; // bytes from one row to the next
    int depth = 32;         // 32, or 24: how a BMP of it is written

    const std::uint8_t* row(int y) const { return data + stride * static_cast<std::size_t>(y); }
};

} // namespace tavelin
