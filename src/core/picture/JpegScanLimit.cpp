#include "picture/JpegScanLimit.h"

#include "picture/JpegErrors.h"

namespace tavelin {

void JpegScanLimit::attach(jpeg_decompress_struct& info) {
    progress_.progress_monitor = check;
    info.progress = &progress_;
}

std::string JpegScanLimit::reason() {
    return "obraz JPEG ma ponad " + std::to_string(maxScans) +
           " skanów, więcej niż zapisują programy graficzne";
}

void JpegScanLimit::check(j_common_ptr info) {
    if (!info->is_decompressor) {
        return;
    }
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > maxScans) {
        reinterpret_cast<JpegScanLimit*>(info->progress)->exceeded_ = true;
        JpegErrors::exit(info);
    }
}

} // namespace tavelin
