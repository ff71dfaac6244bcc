#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Autodesk Animator cels and pictures (.cel, .pic): 8-bit pixels with a palette of
// 6-bit values.
class AutodeskDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
