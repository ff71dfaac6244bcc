#include "picture/JpegEncoder.h"

#include <cerrno>

namespace tavelin {

namespace {

void errorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegEncoder::Errors*>(info->err);
    errors->systemError = errno;
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

} // namespace

void JpegEncoder::Errors::attach(jpeg_compress_struct& info) {
    info.err = jpeg_std_error(&base);
    base.error_exit = errorExit;
    systemError = 0;
    message[0] = '\0';
}

void JpegEncoder::configure(jpeg_compress_struct& info, int width, int height, int quality,
                            bool optimise, bool fullChroma) {
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX; // the fourth byte is skipped, never read as alpha
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = optimise ? TRUE : FALSE;
    if (fullChroma) { // luma sampled as the chroma: no chroma resolution is lost
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
}

} // namespace tavelin
