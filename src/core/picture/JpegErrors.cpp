/*
 * Turns libjpeg's fatal errors and its warning of an early end of file into a longjmp; other
 * messages are dropped.
 */
#include "picture/JpegErrors.h"

#include <jerror.h>

namespace tavelin {

namespace {

void jpegMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        JpegErrors::exit(info);
    }
}

} // namespace

void JpegErrors::attach(jpeg_decompress_struct& info) {
    info.err = jpeg_std_error(&base);
    base.error_exit = [](j_common_ptr common) { exit(common); };
    base.emit_message = jpegMessage;
}

// The cast relies on base being the first member of JpegErrors.
void JpegErrors::exit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

} // namespace tavelin
