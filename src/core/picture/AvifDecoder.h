#pragma once

#include "picture/DecodeContext.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// AVIF (AV1 in HEIF) by libavif and dav1d: the primary picture, over white.
class AvifDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
