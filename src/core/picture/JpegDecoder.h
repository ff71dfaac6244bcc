#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// JPEG through libjpeg-turbo, decoded straight into the bitmap's rows.
class JpegDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
