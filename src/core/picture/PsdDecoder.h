#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Photoshop documents (.psd, .pdd, and large documents): the merged picture that the
// file stores after its layers, in RGB, grey, duotone, indexed, bitmap or CMYK, 8 or
// 16 bits, raw or run-length; its transparency blended onto white.
class PsdDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
