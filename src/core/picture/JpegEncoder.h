#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tavelin {

// What every JPEG the program writes shares, whole or by rows: the error manager and the
// settings. The files are therefore the same whichever way a slice is encoded.
class JpegEncoder {
public:
    // libjpeg's errors as a jump back to the caller's setjmp on `jump`, with the
    // library's message and the errno of the moment (the stream's reason, as a full disk).
    struct Errors {
        jpeg_error_mgr base;
        std::jmp_buf jump;
        char message[JMSG_LENGTH_MAX];
        int systemError;

        // Makes this the error manager of info; call before jpeg_create_compress.
        void attach(jpeg_compress_struct& info);
    };

    // BGRX rows in (the fourth byte is skipped, never read as alpha), the library's
    // defaults at quality, Huffman tables optimised or standard, chroma at half or full
    // resolution. Call after jpeg_create_compress and jpeg_stdio_dest.
    static void configure(jpeg_compress_struct& info, int width, int height, int quality,
                          bool optimise = false, bool fullChroma = false);
};

} // namespace tavelin
