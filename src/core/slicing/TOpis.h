#pragma once

#include <cstdint>
#include <string>

namespace tavelin {

// "Not set" for colours, in the 00BBGGRR colour layout.
inline constexpr std::uint32_t clNone = 0x1FFFFFFF;

// The output options of one area, stored under its area key.
struct TOpis {
    std::string FileName; // without folder and extension; empty: the generator names it
    int Format = -1;      // 0 JPEG, 1 PNG, 2 GIF, 3 BMP, 4 WebP; -1 the page's format
    bool NoImage = false; // only a coloured box, no picture in the page
    std::uint32_t FillColor = clNone;
    std::string Link;    // address the slice leads to; empty: no link
    std::string AltText; // the slice's alternative text
    std::string Title;   // hint shown over the area, image or coloured box

    bool isUnset() const {
        return FileName.empty() && Format == -1 && !NoImage && FillColor == clNone &&
               Link.empty() && AltText.empty() && Title.empty();
    }
    bool operator==(const TOpis&) const = default;
};

} // namespace tavelin
