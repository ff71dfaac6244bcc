#pragma once

#include <cstdint>

namespace tavelin {

// Colours as the program stores them: one 32-bit value in the layout 00BBGGRR (red in
// the low byte). Pixels of a Bitmap read as 0xQQRRGGBB instead; these convert.
class WinColor {
public:
    static constexpr std::uint32_t Black = 0x000000;
    static constexpr std::uint32_t White = 0xFFFFFF;
    static constexpr std::uint32_t Red = 0x0000FF;
    static constexpr std::uint32_t Yellow = 0x00FFFF;

    static constexpr std::uint32_t red(std::uint32_t color) { return color & 0xFF; }
    static constexpr std::uint32_t green(std::uint32_t color) { return (color >> 8) & 0xFF; }
    static constexpr std::uint32_t blue(std::uint32_t color) { return (color >> 16) & 0xFF; }
    static constexpr std::uint32_t fromRgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
    }

    // A pixel 0xQQRRGGBB as a colour; the fourth byte is dropped.
    static constexpr std::uint32_t fromPixel(std::uint32_t pixel) {
        return fromRgb(pixel >> 16, pixel >> 8, pixel);
    }
    // A colour as a pixel 0x00RRGGBB; only the low three bytes of the colour count.
    static constexpr std::uint32_t toPixel(std::uint32_t color) {
        return (red(color) << 16) | (green(color) << 8) | blue(color);
    }
};

} // namespace tavelin
