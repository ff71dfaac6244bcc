#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Paint Shop Pro pictures (file format 3 and later): the visible raster layers of a
// 24-bit or 8-bit (grey or palette) picture, raw, run-length or deflate compressed,
// laid over white in order with their opacity and transparency masks. Other blend
// modes are drawn as normal; vector, adjustment and mask layers are left out.
class PspDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
