#pragma once

#include "picture/DecodeContext.h"

namespace tavelin {

// Truevision Targa of our own: colour-mapped (8- or 16-bit indices into 15-, 16-, 24- or
// 32-bit entries), grey, grey with alpha and true colour of 15, 16, 24 and 32 bits, each
// stored plain or run-length encoded, rows from any of the four corners. Runs may cross
// rows. Alpha is blended onto white where the file says it holds alpha.
class TgaDecoder {
public:
    static Bitmap decode(const DecodeContext& input);
};

} // namespace tavelin
