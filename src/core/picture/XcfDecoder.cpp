#include "picture/XcfDecoder.h"

namespace tavelin {

Bitmap XcfDecoder::decode(const DecodeContext& input) {
    input.unsupportedVariant("XCF");
}

} // namespace tavelin
