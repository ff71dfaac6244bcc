#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tavelin {

// The conversion of a picture's embedded ICC profile to sRGB, as browsers show such
// pictures (relative colorimetric). A missing, sRGB or unusable profile converts nothing
// and costs no colour engine: rows stay byte for byte as decoded. Grey and RGB profiles
// are converted; others (CMYK) are left to the decoder's own rendering.
class ColorProfile {
public:
    ColorProfile();
    ~ColorProfile();
    ColorProfile(ColorProfile&&) noexcept;
    ColorProfile& operator=(ColorProfile&&) noexcept;

    // A grey picture takes only a grey profile and a colour picture only an RGB one;
    // a profile of another kind than its picture converts nothing.
    static ColorProfile fromIcc(const std::uint8_t* icc, std::size_t size, bool grey = false);

    // Whether rows change at all.
    bool converts() const { return transform_ != nullptr; }
    // Pixels blue, green, red and a fourth byte that is kept, in place. A grey profile
    // reads the blue byte of each pixel (grey pictures are decoded with equal channels).
    void convertRow(std::uint8_t* bgrx, std::size_t width) const;
    void convertRows(std::uint8_t* first, std::size_t stride, std::size_t width,
                     std::size_t rows) const;

    // Whether a profile describes sRGB closely enough that converting would change no
    // 8-bit value: its primaries, white and tone curves are sRGB's.
    static bool isSrgb(const std::uint8_t* icc, std::size_t size);

private:
    struct Transform;
    std::unique_ptr<Transform> transform_;
};

} // namespace tavelin
