#pragma once

#include "picture/ColorProfile.h"
#include "picture/DecodeContext.h"

struct png_struct_def;
struct png_info_def;

namespace tavelin {

// PNG through libpng: palette and grey expanded, 16-bit channels reduced to 8,
// colours of an embedded profile converted to sRGB, transparency blended onto white.
class PngDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
    // The conversion of the picture's iCCP chunk, after its header has been read; the
    // row reader converts as this decoder does.
    static ColorProfile profileOf(png_struct_def* png, png_info_def* info);
};

} // namespace tavelin
