#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace tavelin {

// Bounds the work of a progressive JPEG. Each scan costs a pass over the whole picture's
// coefficients, so a small hostile file of many tiny scans keeps a large picture's
// decoder busy for seconds. Encoders write 10 scans (libjpeg's default script for colour;
// 18 for CMYK), Photoshop 3 to 5, optimising encoders rarely more than 20 out of the
// 64 they try; a file with more than maxScans is refused, where the file is in memory
// before any scan is decoded.
class JpegScanLimit {
public:
    static constexpr int maxScans = 100;

    // Makes this the progress monitor of info; libjpeg then jumps to the error manager's
    // setjmp when a scan beyond the limit starts.
    void attach(jpeg_decompress_struct& info);
    bool exceeded() const { return exceeded_; }
    // Whether a whole file in memory starts more than maxScans scans before its end of
    // image, found by walking its markers as libjpeg does, before any scan is decoded.
    static bool tooManyScans(const std::uint8_t* data, std::size_t size);
    // The reason of the refusal, for a message naming the file.
    static std::string reason();

private:
    static void check(j_common_ptr info);

    jpeg_progress_mgr progress_{}; // first: libjpeg hands back a pointer to it
    bool exceeded_ = false;
};

} // namespace tavelin
