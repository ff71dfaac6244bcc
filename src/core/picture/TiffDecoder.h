#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// TIFF through libtiff, fax pages included: the first page, every photometric
// interpretation that libtiff turns into RGBA, alpha blended onto white.
class TiffDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
    // Whether the bytes start like a TIFF file (either byte order, classic or big).
    static bool looksLikeTiff(const std::uint8_t* data, std::size_t size);
};

} // namespace tavelin
