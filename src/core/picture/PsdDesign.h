#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/PictureDesign.h"

namespace tavelin {

// The guides (image resource 1032) and slices (resource 1050, in the formats of
// versions 6, 7 and 8) of a Photoshop document or large document. Reads the header and
// the image resources only, never the layers or pixels.
class PsdDesign {
public:
    static bool IsPsd(const std::uint8_t* data, std::size_t size);
    // Throws TavelinError when the header or the resources are malformed.
    static PictureDesign Read(const std::uint8_t* data, std::size_t size);
};

} // namespace tavelin
