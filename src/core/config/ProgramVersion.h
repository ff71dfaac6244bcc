#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavelin {

// The program's four version numbers (major, minor, release, build), compiled in from
// the build's project version. The window title shows three, the about window four.
class ProgramVersion {
public:
    using Numbers = std::array<std::uint16_t, 4>;

    static Numbers GetFileVersionNumbers();
    // "1.9.5"
    static std::string Text();
    // "1.9.5.60"
    static std::string FullText();
    // "v1.9"
    static std::string ShortText();
    // "Tavelin v1.9.5"
    static std::string TitleText();
};

} // namespace tavelin
