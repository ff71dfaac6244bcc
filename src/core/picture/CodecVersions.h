#pragma once

#include <string>

namespace tavelin {

// The versions of the picture libraries the program runs with, as each library reports
// itself (the one found at run time, not the headers built against).
class CodecVersions {
public:
    static std::string Avif();
    static std::string Heif();
    static std::string JpegXl();
    static std::string LittleCms();
    static std::string Dav1d();
    // libdeflate has no call: the version it was built with.
    static std::string Deflate();
};

} // namespace tavelin
