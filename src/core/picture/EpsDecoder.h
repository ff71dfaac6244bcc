#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Encapsulated PostScript shown by its preview: the TIFF or WMF picture that the
// binary EPS header points to. The PostScript itself is never run.
class EpsDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
