/*
 * Finds the preview in an EPS file with a binary header and hands its bytes to the TIFF decoder
 * or, failing that, the WMF decoder. Plain PostScript and a header without either preview are
 * refused with the same message.
 */
#include "picture/EpsDecoder.h"

#include "picture/LittleEndian.h"
#include "picture/TiffDecoder.h"
#include "picture/WmfDecoder.h"

namespace tavelin {

Bitmap EpsDecoder::decode(const DecodeContext& input) {
    using LE = LittleEndian;
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();
    const bool binaryHeader =
        size >= 30 && data[0] == 0xC5 && data[1] == 0xD0 && data[2] == 0xD3 && data[3] == 0xC6;
    if (!binaryHeader) {
        input.fail("plik EPS nie zawiera podglądu TIFF ani WMF (programów PostScript "
                   "ten program nie wykonuje)");
    }
    // Reads an offset and length pair. Subtracting avoids overflow: in a 1000-byte file a start of
    // 900 allows at most 100 bytes.
    auto section = [&](std::size_t at) -> DecodeContext {
        const std::uint32_t start = LE::u32(data + at);
        const std::uint32_t length = LE::u32(data + at + 4);
        if (start >= size || length > size - start) {
            input.damaged();
        }
        return DecodeContext(input, data + start, length);
    };
    if (LE::u32(data + 24) != 0) {
        return TiffDecoder::decode(section(20));
    }
    if (LE::u32(data + 16) != 0) {
        return WmfDecoder::decode(section(12));
    }
    input.fail("plik EPS nie zawiera podglądu TIFF ani WMF (programów PostScript "
               "ten program nie wykonuje)");
}

} // namespace tavelin
