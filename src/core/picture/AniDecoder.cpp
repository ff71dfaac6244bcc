/*
 * Finds the icon frame an animated cursor shows first and passes its bytes to IcoDecoder. One walk
 * over the top-level chunks gathers the frame kind, the first sequence entry and the frames; the
 * choice is made only afterwards, so the order of the chunks does not matter.
 */
#include "picture/AniDecoder.h"

#include "picture/IcoDecoder.h"
#include "picture/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavelin {

namespace {

struct Chunk {
    const std::uint8_t* data;
    std::size_t size;
};

bool idIs(const std::uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// The chunks between begin and end; a chunk that claims more than is left is cut to
// what is there. Every step moves at least eight bytes on.
template <typename Visit>
void forEachChunk(const std::uint8_t* begin, const std::uint8_t* end, Visit visit) {
    while (end - begin >= 8) {
        const std::size_t left = static_cast<std::size_t>(end - begin) - 8;
        const std::size_t size = std::min<std::size_t>(LittleEndian::u32(begin + 4), left);
        visit(begin, Chunk{begin + 8, size});
        // Chunks are padded to an even length: a size of 5 moves 8 + 5 + 1 = 14 bytes on. When the
        // last chunk is odd and its padding is absent, begin lands one past end.
        begin += 8 + size + (size & 1);
        if (begin > end) {
            break;
        }
    }
}

} // namespace

Bitmap AniDecoder::decode(const DecodeContext& input) {
    const std::uint8_t* data = input.data();
    const std::size_t size = input.size();
    if (size < 12 || !idIs(data, "RIFF") || !idIs(data + 8, "ACON")) {
        input.damaged();
    }
    std::vector<Chunk> frames;
    std::uint32_t firstStep = 0;
    bool iconFrames = true;
    forEachChunk(data + 12, data + size, [&](const std::uint8_t* id, Chunk chunk) {
        // The flags are the four bytes at offset 32, hence the minimum of 36; bit 0 set means icon
        // frames. Without this chunk icon frames are assumed.
        if (idIs(id, "anih") && chunk.size >= 36) {
            iconFrames = (LittleEndian::u32(chunk.data + 32) & 1) != 0;
        } else if (idIs(id, "seq ") && chunk.size >= 4) {
            firstStep = LittleEndian::u32(chunk.data);
        } else if (idIs(id, "LIST") && chunk.size >= 4 && idIs(chunk.data, "fram")) {
            // The list's data opens with its four-byte type, so the inner chunks start after it.
            forEachChunk(chunk.data + 4, chunk.data + chunk.size,
                         [&](const std::uint8_t* frameId, Chunk frame) {
                             if (idIs(frameId, "icon")) {
                                 frames.push_back(frame);
                             }
                         });
        }
    });
    if (!iconFrames) {
        input.unsupportedVariant("ANI z klatkami bez nagłówka ikony");
    }
    if (frames.empty()) {
        input.damaged();
    }
    // A sequence entry outside the list falls back to the first frame: 7 with three frames gives
    // 0.
    const Chunk& first = frames[firstStep < frames.size() ? firstStep : 0];
    return IcoDecoder::decode(DecodeContext(input, first.data, first.size));
}

} // namespace tavelin
