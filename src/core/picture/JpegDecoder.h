#pragma once

#include "picture/ColorProfile.h"
#include "picture/DecodeContext.h"

struct jpeg_decompress_struct;

namespace tavelin {

// JPEG through libjpeg-turbo, decoded straight into the bitmap's rows, the colours of an
// embedded profile converted to sRGB.
class JpegDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
    // Before the header is read: keeps the markers that hold the profile.
    static void keepProfile(jpeg_decompress_struct& info);
    // After the header and the output colour space are set: the profile's conversion, so
    // that the row reader converts as this decoder does.
    static ColorProfile profileOf(jpeg_decompress_struct& info);
};

} // namespace tavelin
