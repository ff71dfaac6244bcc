#pragma once

#include "picture/DecodeContext.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// WebP, still or animated (its first frame on a transparent canvas), over white.
class WebpDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
