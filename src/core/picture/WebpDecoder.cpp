/*
 * Decodes the first frame of a RIFF/WEBP file into a bitmap through libwebp. The demuxer supplies
 * the canvas size, the frame's rectangle and an optional ICC profile; the size is checked before
 * the bitmap is allocated. The frame is decoded straight into its rectangle, then each of its rows
 * is colour-converted and blended over white. Small owner structs release the libwebp objects on
 * leaving.
 */
#include "picture/WebpDecoder.h"

#include "picture/ColorProfile.h"
#include "picture/WhiteBackground.h"

#include <cstring>

#include <webp/decode.h>
#include <webp/demux.h>

namespace tavelin {

namespace {

// In decode() this is declared before the iterators, so it is destroyed after them and they are
// released while the demuxer still exists.
struct Demux {
    WebPDemuxer* demux = nullptr;
    ~Demux() { WebPDemuxDelete(demux); }
};

// Releases the iterator only if the demuxer filled it, which taken records.
struct Frame {
    WebPIterator iterator{};
    bool taken = false;
    ~Frame() {
        if (taken) {
            WebPDemuxReleaseIterator(&iterator);
        }
    }
};

struct Chunk {
    WebPChunkIterator iterator{};
    bool taken = false;
    ~Chunk() {
        if (taken) {
            WebPDemuxReleaseChunkIterator(&iterator);
        }
    }
};

} // namespace

Bitmap WebpDecoder::decode(const DecodeContext& input) {
    if (input.size() < 12 || std::memcmp(input.data(), "RIFF", 4) != 0 ||
        std::memcmp(input.data() + 8, "WEBP", 4) != 0) {
        input.damaged();
    }
    const WebPData data{input.data(), input.size()};
    Demux demux;
    demux.demux = WebPDemux(&data);
    if (!demux.demux) {
        input.damaged();
    }
    const auto width = static_cast<std::int64_t>(WebPDemuxGetI(demux.demux, WEBP_FF_CANVAS_WIDTH));
    const auto height =
        static_cast<std::int64_t>(WebPDemuxGetI(demux.demux, WEBP_FF_CANVAS_HEIGHT));
    input.checkSize(width, height);

    Frame frame;
    frame.taken = WebPDemuxGetFrame(demux.demux, 1, &frame.iterator) != 0;
    if (!frame.taken) {
        input.damaged();
    }
    const WebPIterator& first = frame.iterator;
    // The decoder writes straight into the bitmap, so a frame reaching past the canvas would write
    // outside its rows.
    if (first.x_offset < 0 || first.y_offset < 0 || first.width <= 0 || first.height <= 0 ||
        first.x_offset + first.width > width || first.y_offset + first.height > height) {
        input.damaged();
    }

    // The first frame is drawn on a transparent canvas, which shows white; it decodes
    // straight into its place in the picture.
    Bitmap out = input.allocate(width, height);
    if (first.x_offset != 0 || first.y_offset != 0 || first.width != width ||
        first.height != height) {
        out.fill(0x00FFFFFF); // the canvas the frame leaves uncovered
    }
    std::uint8_t* corner = out.row(first.y_offset) + static_cast<std::size_t>(first.x_offset) * 4;
    // The last row counts only its own pixels: a 10 by 3 frame with a stride of 400 spans 2 * 400
    // + 40 = 840 bytes. Three whole strides from an offset corner could pass the bitmap's end.
    const std::size_t span = out.stride() * static_cast<std::size_t>(first.height - 1) +
                             static_cast<std::size_t>(first.width) * 4;
    if (!WebPDecodeBGRAInto(first.fragment.bytes, first.fragment.size, corner, span,
                            static_cast<int>(out.stride()))) {
        input.damaged();
    }

    Chunk icc;
    icc.taken = WebPDemuxGetChunk(demux.demux, "ICCP", 1, &icc.iterator) != 0;
    const ColorProfile profile =
        icc.taken ? ColorProfile::fromIcc(icc.iterator.chunk.bytes, icc.iterator.chunk.size)
                  : ColorProfile();
    // Colours are converted before they are laid over white, as a browser shows them;
    // the white around the frame is white in any profile.
    for (int y = first.y_offset; y < first.y_offset + first.height; ++y) {
        // blendRow clears the alpha byte, so each row passes here just once.
        std::uint8_t* row = out.row(y) + static_cast<std::size_t>(first.x_offset) * 4;
        profile.convertRow(row, static_cast<std::size_t>(first.width));
        WhiteBackground::blendRow(row, static_cast<std::size_t>(first.width));
    }
    return out;
}

} // namespace tavelin
