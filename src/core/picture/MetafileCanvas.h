#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/DecodeContext.h"

namespace tavelin {

// The white page that a metafile's bitmap records are drawn on, shared by the enhanced
// and the Windows metafile readers. Drawing is nearest-neighbour, clipped to the page,
// and limited in total so that many stretched bitmaps cannot run for minutes.
class MetafileCanvas {
public:
    // Where one bitmap record puts its source: destination in device pixels, source in
    // the bitmap's pixels; negative extents mirror.
    struct Placement {
        std::int64_t xDest, yDest, cxDest, cyDest;
        std::int64_t xSrc, ySrc, cxSrc, cySrc;
    };

    // A white page of width × height device pixels whose top-left is (left, top).
    MetafileCanvas(const DecodeContext& input, std::int64_t left, std::int64_t top,
                   std::int64_t width, std::int64_t height);

    void draw(const Bitmap& source, const Placement& placement);

    // Whether a DIB header describes rows stored bottom-up: then records that set or
    // stretch the bits to the device count source rows from the bottom.
    static bool isBottomUp(const std::uint8_t* info, std::size_t infoSize);

    bool anyBitmap() const { return anyBitmap_; }
    Bitmap& picture() { return canvas_; }

private:
    const DecodeContext& input_;
    Bitmap canvas_;
    std::int64_t left_, top_;
    std::uint64_t budget_;
    std::uint64_t drawn_ = 0;
    bool anyBitmap_ = false;
};

} // namespace tavelin
