#include "picture/JpegScanLimit.h"

#include "i18n/Translate.h"
#include "picture/JpegErrors.h"

#include <cstring>

namespace tavelin {

void JpegScanLimit::attach(jpeg_decompress_struct& info) {
    progress_.progress_monitor = check;
    info.progress = &progress_;
}

std::string JpegScanLimit::reason() {
    return Format(Tr("obraz JPEG ma ponad %1 skanów, więcej niż zapisują programy graficzne"),
                  maxScans);
}

bool JpegScanLimit::tooManyScans(const std::uint8_t* data, std::size_t size) {
    int scans = 0;
    std::size_t at = 2; // after the start of image
    while (at + 1 < size) {
        if (data[at] != 0xFF) {
            ++at; // stray bytes between segments, which libjpeg skips too
            continue;
        }
        const unsigned marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xD9) {
            break; // end of image
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // no length follows
            continue;
        }
        if (size - at < 4) {
            break;
        }
        at += 2 + (static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3]);
        if (marker != 0xDA) {
            continue;
        }
        if (++scans > maxScans) {
            return true;
        }
        // The entropy-coded data runs to the next marker that is not a restart; a 0xFF
        // within it is followed by 0.
        while (at < size) {
            const void* found = std::memchr(data + at, 0xFF, size - at);
            if (!found) {
                return false;
            }
            at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
            const unsigned next = at + 1 < size ? data[at + 1] : 0;
            if (next != 0 && next != 0xFF && (next < 0xD0 || next > 0xD7)) {
                break;
            }
            at += next == 0xFF ? 1 : 2;
        }
    }
    return false;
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
