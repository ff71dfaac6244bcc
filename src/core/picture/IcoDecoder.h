#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Windows icons and cursors: the largest picture of the file (the deepest of equal
// size), a bitmap with its AND mask or a PNG, shown over white.
class IcoDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
