#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tavelin {

// libjpeg's errors as a jump back to the caller's setjmp on `jump`. A file that ends
// early is damaged; other warnings (extraneous bytes and the like) are common in real
// files and leave a usable picture.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;

    // Makes this the error manager of info; call before jpeg_create_decompress.
    void attach(jpeg_decompress_struct& info);
    // Jumps to the setjmp of the error manager of info.
    [[noreturn]] static void exit(j_common_ptr info);
};

} // namespace tavelin
