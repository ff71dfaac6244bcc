#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// PNG through libpng: palette and grey expanded, 16-bit channels reduced to 8,
// transparency blended onto white.
class PngDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
