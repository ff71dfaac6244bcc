#pragma once

#include "picture/DecodeContext.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// GIMP pictures (XCF, the versions GIMP 2.10 writes, tiles raw, run-length or zlib): the
// visible layers merged as GIMP merges them, in RGB, grey or indexed, then over white.
// Files whose merging needs what is not drawn here (layer modes other than normal,
// layer groups, applied masks, visible channels, deep colour) are refused with a
// message naming what they use.
class XcfDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
