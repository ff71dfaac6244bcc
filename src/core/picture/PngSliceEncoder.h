#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "pixels/PixelView.h"

namespace tavelin {

// A fast encoder of 8-bit RGB PNG files without alpha, for slices. It writes the chunks
// itself: each row gets the filter that makes its bytes smallest by a cheap measure (the
// sum of their absolute values as signed bytes), and the filtered rows are compressed
// in one piece by libdeflate, or by zlib in a stream when the slice is too big to hold
// its filtered rows twice. The pixels are those of any other PNG encoder; the bytes are
// this encoder's own.
class PngSliceEncoder {
public:
    // The PNG row filters; Adaptive chooses one per row.
    enum class Filter { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4, Adaptive = 5 };
    // Slices whose filtered rows take more bytes than this are compressed by zlib in a
    // stream instead of by libdeflate in one piece.
    static constexpr std::uint64_t WholeBufferLimit = 64ull << 20;

    struct Options {
        Filter filter = Filter::Adaptive;
        int level = 0;          // 1..12 for libdeflate, 1..9 for zlib; 0 chooses
        bool streaming = false; // zlib in a stream, whatever the size
    };

    // The libdeflate level a slice of this size gets: small slices cost little at any
    // level, big ones are most of the work.
    static int ChooseLevel(int width, int height);
    // zlib's level for streamed slices: below 4 zlib ignores that the rows are filtered,
    // and its files come out 15 % larger than libpng's defaults.
    static constexpr int StreamLevel = 4;

    // Writes the whole PNG file to out, with the filter and level chosen as above.
    // Returns false with a message (at most 200 bytes with the terminating zero) when
    // writing or compressing fails.
    static bool Encode(const PixelView& pixels, std::FILE* out, char* message);
    static bool Encode(const PixelView& pixels, std::FILE* out, char* message,
                       const Options& options);
};

} // namespace tavelin
