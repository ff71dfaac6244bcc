#pragma once

#include "picture/DecodeContext.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// GIMP pictures (XCF): the visible layers merged as GIMP shows them, over white. Files
// whose merging needs what is not drawn here (other layer modes, groups, deep colour)
// are refused with a message naming it.
class XcfDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
