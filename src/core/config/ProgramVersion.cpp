/*
 * Turns the version parts, given as macros at compile time, into four 16-bit numbers and builds
 * the display texts from them. Each text takes its digits from GetFileVersionNumbers, directly or
 * through Text, so the texts cannot disagree.
 */
#include "config/ProgramVersion.h"

#ifndef TAVELIN_VERSION_MAJOR
#define TAVELIN_VERSION_MAJOR 0
#endif
#ifndef TAVELIN_VERSION_MINOR
#define TAVELIN_VERSION_MINOR 0
#endif
#ifndef TAVELIN_VERSION_PATCH
#define TAVELIN_VERSION_PATCH 0
#endif
#ifndef TAVELIN_VERSION_TWEAK
#define TAVELIN_VERSION_TWEAK 0
#endif

namespace tavelin {

namespace {

// An empty part of the project version (for example no fourth number) counts as 0.
constexpr std::uint16_t number(long long value) {
    // Keeps the low 16 bits: 65535 stays as it is, 65536 would become 0.
    return static_cast<std::uint16_t>(value);
}

// A part defined as nothing leaves number(+ 0), a unary plus; a part of 9 gives number(9 + 0).
#define TAVELIN_NUMBER(part) number(part + 0)

} // namespace

ProgramVersion::Numbers ProgramVersion::GetFileVersionNumbers() {
    return {TAVELIN_NUMBER(TAVELIN_VERSION_MAJOR), TAVELIN_NUMBER(TAVELIN_VERSION_MINOR),
            TAVELIN_NUMBER(TAVELIN_VERSION_PATCH), TAVELIN_NUMBER(TAVELIN_VERSION_TWEAK)};
}

std::string ProgramVersion::Text() {
    const Numbers n = GetFileVersionNumbers();
    return std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]);
}

std::string ProgramVersion::FullText() {
    return Text() + "." + std::to_string(GetFileVersionNumbers()[3]);
}

std::string ProgramVersion::ShortText() {
    const Numbers n = GetFileVersionNumbers();
    return "v" + std::to_string(n[0]) + "." + std::to_string(n[1]);
}

std::string ProgramVersion::TitleText() {
    return "Tavelin v" + Text();
}

} // namespace tavelin
