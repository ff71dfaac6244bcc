#pragma once

#include "picture/DecodeContext.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// JPEG XL by libjxl: the first frame with its orientation applied, over white.
class JpegXlDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
