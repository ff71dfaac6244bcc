#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Animated cursors (a RIFF "ACON" list of icon frames): the frame shown first.
class AniDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
