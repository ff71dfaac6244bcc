#pragma once

#include <string>
#include <vector>

#include "picture/DecodeContext.h"

namespace tavelin {

// The rarer formats through GraphicsMagick. Only the coders named here are registered:
// everything else GraphicsMagick could run (PostScript and PDF through an outside
// interpreter, scripts, URLs, files named inside pictures) is removed before the first
// use, and it may open no file of its own.
class MagickDecoder {
public:
    // coder: GraphicsMagick's name of the format, one of "TGA", "PCX", "SGI", "PNM",
    //, "RLA", "PCD", "CUT", "WMF", "FAX".
    static Bitmap decode(const DecodeContext& input, const char* coder);
    // The coders GraphicsMagick still has after our restriction.
    static std::vector<std::string> registeredCoders();
};

} // namespace tavelin
