#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pixels/PixelView.h"

namespace tavelin {

// A picture of 32 bits per pixel, rows top to bottom, each pixel in memory order
// blue, green, red, fourth byte. The fourth byte is data, not alpha: readers put 0
// there for opaque pictures and no operation treats it as transparency.
class Bitmap {
public:
    Bitmap() = default;
    // Zero-filled picture. Throws std::invalid_argument for negative sizes.
    Bitmap(int width, int height);
    // Picture whose pixels are left uninitialised, for readers that fill every byte.
    static Bitmap uninitialized(int width, int height);

    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Bytes from one row to the next; rows are packed.
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
    std::size_t byteSize() const { return stride() * static_cast<std::size_t>(height_); }

    // 32, or 24 after a resize; the BMP writer writes the picture in this depth.
    int depth() const { return depth_; }
    void setDepth(int depth);

    std::uint8_t* data() { return pixels_.get(); }
    const std::uint8_t* data() const { return pixels_.get(); }
    std::uint8_t* row(int y) { return pixels_.get() + stride() * static_cast<std::size_t>(y); }
    const std::uint8_t* row(int y) const {
        return pixels_.get() + stride() * static_cast<std::size_t>(y);
    }

    // Pixel as a number 0xQQRRGGBB (QQ the fourth byte), read in memory order.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t value);
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Every pixel set to value (0xQQRRGGBB).
    void fill(std::uint32_t value);
    // Replaces the contents with a zero-filled picture of the new size.
    void reset(int width, int height);

    // Copy of the rectangle left..right-1, top..bottom-1. Parts outside the picture
    // take outsideValue.
    Bitmap copyRect(int left, int top, int right, int bottom,
                    std::uint32_t outsideValue = 0x00FFFFFF) const;

    // The whole picture, or the part of it inside left..right-1, top..bottom-1
    // (the rectangle must lie inside the picture).
    PixelView view() const { return view(0, 0, width_, height_); }
    PixelView view(int left, int top, int right, int bottom) const;

    bool operator==(const Bitmap& other) const;

private:
    Bitmap(int width, int height, bool zeroed);

    int width_ = 0;
    int height_ = 0;
    int depth_ = 32;
    std::unique_ptr<std::uint8_t[]> pixels_;
};

} // namespace tavelin
