#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavelin {

// One channel of a picture, one byte per pixel, rows top to bottom without gaps.
class ChannelPicture {
public:
    ChannelPicture() = default;
    ChannelPicture(int width, int height) { setSize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // Zero-filled picture of the new size.
    void setSize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        bytes_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    }

    std::uint8_t* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint8_t* row(int y) const {
        return bytes_.data() + static_cast<std::size_t>(y) * width_;
    }
    std::uint8_t at(int x, int y) const { return row(y)[x]; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace tavelin
