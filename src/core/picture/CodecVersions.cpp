/*
 * Returns the picture libraries' versions as text, passing on those already given as strings and
 * splitting the packed numbers of libjxl and Little CMS into dotted parts.
 */
#include "picture/CodecVersions.h"

#include <avif/avif.h>
#include <dav1d/dav1d.h>
#include <jxl/decode.h>
#include <lcms2.h>
#include <libdeflate.h>
#include <libheif/heif.h>

namespace tavelin {

std::string CodecVersions::Avif() {
    return avifVersion();
}

std::string CodecVersions::Heif() {
    return heif_get_version();
}

std::string CodecVersions::JpegXl() {
    // major × 1000000 + minor × 1000 + patch
    const std::uint32_t v = JxlDecoderVersion();
    // The remainders cut off the higher parts: 2013004 gives 2.13.4.
    return std::to_string(v / 1000000) + "." + std::to_string(v / 1000 % 1000) + "." +
           std::to_string(v % 1000);
}

std::string CodecVersions::LittleCms() {
    // major × 1000 + minor × 10 (+ a patch digit in some releases)
    const int v = cmsGetEncodedCMMversion();
    // Dividing by 10 drops the last digit: 3071 gives 3.7.
    return std::to_string(v / 1000) + "." + std::to_string(v / 10 % 100);
}

std::string CodecVersions::Dav1d() {
    return dav1d_version();
}

std::string CodecVersions::Deflate() {
    return LIBDEFLATE_VERSION_STRING;
}

} // namespace tavelin
