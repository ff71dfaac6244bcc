/*
 * Owns a block of four-byte pixels along with its size and depth, and holds a null block exactly
 * when a side is zero. Constructors, reset and copyRect take their memory from allocatePixels,
 * zeroed or left raw when the pixels are to be overwritten. Moves hand the block over and leave
 * the source empty. Pixel access checks no bounds, while view and setDepth throw on arguments out
 * of range.
 */
#include "pixels/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tavelin {

namespace {

std::unique_ptr<std::uint8_t[]> allocatePixels(int width, int height, bool zeroed) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("negative bitmap size");
    }
    // Both sides are widened before multiplying: 30000 x 30000 pixels take 3,600,000,000 bytes,
    // more than a 32-bit int holds.
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes == 0) {
        return nullptr;
    }
    return zeroed ? std::make_unique<std::uint8_t[]>(bytes)
                  : std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
}

} // namespace

Bitmap::Bitmap(int width, int height) : Bitmap(width, height, true) {}

Bitmap::Bitmap(int width, int height, bool zeroed)
    : width_(width), height_(height), pixels_(allocatePixels(width, height, zeroed)) {}

Bitmap Bitmap::uninitialized(int width, int height) {
    return Bitmap(width, height, false);
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), depth_(other.depth_),
      pixels_(allocatePixels(other.width_, other.height_, false)) {
    // An empty source has no block to copy from. byteSize() already works here because the sizes
    // are initialised before this body runs.
    if (pixels_) {
        std::memcpy(pixels_.get(), other.pixels_.get(), byteSize());
    }
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        // The copy is made before anything here changes, so a failed allocation leaves this
        // picture as it was.
        Bitmap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(other.width_), height_(other.height_), depth_(other.depth_),
      pixels_(std::move(other.pixels_)) {
    // The source must lose its size with its block; otherwise its empty() would say false over a
    // null pointer.
    other.width_ = 0;
    other.height_ = 0;
    other.depth_ = 32;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        depth_ = other.depth_;
        pixels_ = std::move(other.pixels_);
        other.width_ = 0;
        other.height_ = 0;
        other.depth_ = 32;
    }
    return *this;
}

// Changes only the number that copies and views carry along; the pixels stay four bytes wide.
void Bitmap::setDepth(int depth) {
    if (depth != 24 && depth != 32) {
        throw std::invalid_argument("bitmap depth must be 24 or 32");
    }
    depth_ = depth;
}

std::uint32_t Bitmap::pixel(int x, int y) const {
    const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
    // Assembled by shifts, so the result is the same on any byte order: bytes 33 22 11 00 (hex)
    // give 0x00112233.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Bitmap::setPixel(int x, int y, std::uint32_t value) {
    std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

void Bitmap::fill(std::uint32_t value) {
    if (empty()) {
        return;
    }
    // The first row is written pixel by pixel and then serves as the pattern for whole-row copies.
    std::uint8_t* first = row(0);
    for (int x = 0; x < width_; ++x) {
        std::uint8_t* p = first + static_cast<std::size_t>(x) * 4;
        p[0] = static_cast<std::uint8_t>(value);
        p[1] = static_cast<std::uint8_t>(value >> 8);
        p[2] = static_cast<std::uint8_t>(value >> 16);
        p[3] = static_cast<std::uint8_t>(value >> 24);
    }
    for (int y = 1; y < height_; ++y) {
        std::memcpy(row(y), first, stride());
    }
}

void Bitmap::reset(int width, int height) {
    // Allocated first, since this may throw; the old picture and its size are then still intact.
    pixels_ = allocatePixels(width, height, true);
    width_ = width;
    height_ = height;
    depth_ = 32;
}

Bitmap Bitmap::copyRect(int left, int top, int right, int bottom,
                        std::uint32_t outsideValue) const {
    const int w = std::max(0, right - left);
    const int h = std::max(0, bottom - top);
    Bitmap out = Bitmap::uninitialized(w, h);
    out.depth_ = depth_;
    // The part of the rectangle inside the picture. With width 10, left -2 and right 3 give x0 = 0
    // and x1 = 3, so three pixels land from column 2 of the copy.
    const int x0 = std::clamp(left, 0, width_);
    const int x1 = std::clamp(right, 0, width_);
    const int y0 = std::clamp(top, 0, height_);
    const int y1 = std::clamp(bottom, 0, height_);
    // Only a rectangle that sticks out needs the fill; otherwise the rows below overwrite every
    // byte.
    if (x0 != left || x1 != right || y0 != top || y1 != bottom) {
        out.fill(outsideValue);
    }
    // A rectangle wholly to one side clamps to x0 == x1, where x0 - left could be negative.
    if (x1 > x0) {
        for (int sy = y0; sy < y1; ++sy) {
            std::memcpy(out.row(sy - top) + static_cast<std::size_t>(x0 - left) * 4,
                        row(sy) + static_cast<std::size_t>(x0) * 4,
                        static_cast<std::size_t>(x1 - x0) * 4);
        }
    }
    return out;
}

PixelView Bitmap::view(int left, int top, int right, int bottom) const {
    if (left < 0 || top < 0 || right > width_ || bottom > height_ || right < left || bottom < top) {
        throw std::out_of_range("view outside the bitmap");
    }
    // The view borrows this picture's memory and keeps its full stride, so it is valid only while
    // that block lives.
    PixelView v;
    v.data = pixels_ ? row(top) + static_cast<std::size_t>(left) * 4 : nullptr;
    v.width = right - left;
    v.height = bottom - top;
    v.stride = stride();
    v.depth = depth_;
    return v;
}

bool Bitmap::operator==(const Bitmap& other) const {
    // Depth takes no part in the comparison, but the fourth byte of each pixel does.
    return width_ == other.width_ && height_ == other.height_ &&
           (byteSize() == 0 || std::memcmp(pixels_.get(), other.pixels_.get(), byteSize()) == 0);
}

} // namespace tavelin
