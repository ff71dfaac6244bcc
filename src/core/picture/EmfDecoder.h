#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Enhanced metafiles that carry their picture as device-independent bitmaps (bit
// blocks, stretched bitmaps, bitmaps set to the device), drawn in order on white over
// the metafile's bounds. Vector drawing is not rendered; a metafile with no bitmap is
// refused with a message.
class EmfDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
