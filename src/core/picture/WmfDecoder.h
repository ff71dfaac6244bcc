#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Windows metafiles, placeable or not. One whose picture is a device-independent bitmap
// (stretched, stretch-blitted or blitted) is drawn by us, in order on white over the
// frame of its placeable header or window, as the enhanced metafile reader does;
// vector drawing is then not rendered. A metafile with no bitmap goes to
// GraphicsMagick's vector renderer.
class WmfDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
