#pragma once

#include "picture/DecodeContext.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// HEIC and HEIF by libheif: the primary picture with its rotation and mirroring applied,
// over white.
class HeifDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
