/*
 * Chooses one entry of an icon or cursor directory and passes its bytes to the PNG decoder when
 * they begin with the PNG signature, otherwise to the bitmap decoder.
 */
#include "picture/IcoDecoder.h"

#include "picture/BmpDecoder.h"
#include "picture/LittleEndian.h"
#include "picture/PngDecoder.h"

#include <algorithm>

namespace tavelin {

Bitmap IcoDecoder::decode(const DecodeContext& input) {
    using LE = LittleEndian;
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();
    if (size < 6 || LE::u16(data) != 0 || (LE::u16(data + 2) != 1 && LE::u16(data + 2) != 2)) {
        input.damaged();
    }
    const std::size_t count = LE::u16(data + 4);
    if (count == 0 || size < 6 + count * 16) {
        input.damaged();
    }
    std::size_t best = 0;
    std::uint64_t bestArea = 0;
    std::uint32_t bestBytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + 6 + i * 16;
        // A size byte of 0 stands for 256, so an entry of 0 x 0 has area 65536 and beats one of
        // 128 x 128.
        const std::uint64_t width = entry[0] ? entry[0] : 256;
        const std::uint64_t height = entry[1] ? entry[1] : 256;
        const std::uint32_t bytes = LE::u32(entry + 8);
        // At equal area the larger byte count wins; when both are equal the earlier entry stays.
        if (width * height > bestArea || (width * height == bestArea && bytes > bestBytes)) {
            best = i;
            bestArea = width * height;
            bestBytes = bytes;
        }
    }
    const std::uint8_t* entry = data + 6 + best * 16;
    const std::uint32_t bytes = LE::u32(entry + 8);
    const std::uint32_t offset = LE::u32(entry + 12);
    // Only the chosen entry's range is checked, so a bad range in another entry does not refuse
    // the file.
    if (offset >= size || bytes > size - offset || bytes < 12) {
        input.damaged();
    }
    const std::uint8_t* picture = data + offset;
    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes >= 8 && std::equal(pngSignature, pngSignature + 8, picture)) {
        return PngDecoder::decode(DecodeContext(input, picture, bytes));
    }
    return BmpDecoder::decodeDib(input, picture, bytes, nullptr, 0, true);
}

} // namespace tavelin
