#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/PictureDesign.h"

namespace tavelin {

// The guides of a GIMP picture: its size and the guides property of the image, read from
// the header and the image's properties only, never the layers.
class XcfGuides {
public:
    static bool IsXcf(const std::uint8_t* data, std::size_t size);
    // Throws TavelinError when the header or the properties are malformed.
    static PictureDesign Read(const std::uint8_t* data, std::size_t size);
};

} // namespace tavelin
