/*
 * Decodes a JPEG held in memory into a bitmap, with libjpeg errors turned into exceptions. The
 * scan count is checked on the raw bytes first; then a session is set up and the decoder runs
 * behind a single setjmp. An error jumps back there, and decode, which owns the session and the
 * bitmap, chooses the message. The profile helpers depend on order: markers are kept before the
 * header is read, and the profile is taken after the output colour space is set.
 */
#include "picture/JpegDecoder.h"

#include "picture/ColorProfile.h"
#include "picture/JpegErrors.h"
#include "picture/JpegScanLimit.h"
#include "picture/WhiteBackground.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace tavelin {

namespace {

struct JpegSession {
    jpeg_decompress_struct info;
    JpegErrors errors;
    JpegScanLimit scans;
    ColorProfile profile;

    // The error manager must be in place before jpeg_create_decompress, which may already report
    // errors. That call also clears the structure apart from err and client_data, so the scan
    // limit is attached after it.
    JpegSession() {
        errors.attach(info);
        jpeg_create_decompress(&info);
        scans.attach(info);
    }
    ~JpegSession() { jpeg_destroy_decompress(&info); }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;
};

// Returns false after a libjpeg error. Every object that must be cleaned up lives
// outside this function, so the longjmp skips no destructor.
bool runDecoder(JpegSession& session, const DecodeContext& input, Bitmap& out) {
    jpeg_decompress_struct& info = session.info;
    // setjmp returns 0 when first called and nonzero when an error jumps back.
    if (setjmp(session.errors.jump)) {
        return false;
    }
    jpeg_mem_src(&info, input.data(), static_cast<unsigned long>(input.size()));
    JpegDecoder::keepProfile(info);
    jpeg_read_header(&info, TRUE);
    // A refused size throws here, before jpeg_start_decompress allocates its working buffers.
    input.checkSize(info.image_width, info.image_height);

    // libjpeg turns YCCK into CMYK but neither of them into RGB, so inkRow makes the colours of
    // such pictures.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    session.profile = JpegDecoder::profileOf(info);
    jpeg_start_decompress(&info);
    out = input.allocate(info.output_width, info.output_height);

    if (cmyk) {
        // The row comes from libjpeg's image pool, which the library frees itself, so an error
        // jump leaks nothing.
        JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                    JPOOL_IMAGE, info.output_width * 4, 1);
        while (info.output_scanline < info.output_height) {
            const int y = static_cast<int>(info.output_scanline);
            jpeg_read_scanlines(&info, line, 1);
            WhiteBackground::inkRow(line[0], out.row(y), info.output_width);
        }
    } else {
        // Several rows per call, cleared while they are still in the cache: libjpeg
        // writes 255 into the fourth byte.
        constexpr int batch = 16;
        JSAMPROW rows[batch];
        while (info.output_scanline < info.output_height) {
            const int first = static_cast<int>(info.output_scanline);
            // The last batch is cut to the rows that remain: at row 96 of 100, count is 4.
            const int count = std::min(batch, static_cast<int>(info.output_height) - first);
            for (int i = 0; i < count; ++i) {
                rows[i] = out.row(first + i);
            }
            // libjpeg may deliver fewer rows than asked. Just those are processed, and the next
            // turn resumes at the advanced output_scanline.
            const auto got = jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
            for (JDIMENSION i = 0; i < got; ++i) {
                WhiteBackground::clearFourthBytes(rows[i], info.output_width);
                session.profile.convertRow(rows[i], info.output_width);
            }
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

void JpegDecoder::keepProfile(jpeg_decompress_struct& info) {
    // ICC profiles travel in APP2 markers, a large one split over several. The limit of 0xFFFF
    // keeps each marker whole.
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
}

ColorProfile JpegDecoder::profileOf(jpeg_decompress_struct& info) {
    // CMYK pictures keep their own rendering onto white paper.
    if (info.out_color_space == JCS_CMYK) {
        return {};
    }
    JOCTET* icc = nullptr;
    unsigned int size = 0;
    if (!jpeg_read_icc_profile(&info, &icc, &size)) {
        return {};
    }
    // Greyness is judged by the file's own colour space, because the output is BGRX for grey
    // pictures too.
    ColorProfile profile = ColorProfile::fromIcc(icc, size, info.jpeg_color_space == JCS_GRAYSCALE);
    // jpeg_read_icc_profile allocates the buffer with malloc and leaves the freeing to its caller.
    std::free(icc);
    return profile;
}

Bitmap JpegDecoder::decode(const DecodeContext& input) {
    if (JpegScanLimit::tooManyScans(input.data(), input.size())) {
        input.fail(JpegScanLimit::reason());
    }
    JpegSession session;
    Bitmap out;
    if (!runDecoder(session, input, out)) {
        // The jump alone does not tell why decoding stopped, so the scan limit is asked before the
        // file is called damaged.
        if (session.scans.exceeded()) {
            input.fail(JpegScanLimit::reason());
        }
        input.damaged();
    }
    return out;
}

} // namespace tavelin
