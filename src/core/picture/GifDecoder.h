#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// GIF through giflib: the first frame on its logical screen; transparent pixels and
// the screen outside the frame show white.
class GifDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
