#pragma once

#include <string>
#include <string_view>

namespace tavelin {

// Text files are written as UTF-8; files made on Windows come in its Central European
// code page, recognised by not being valid UTF-8.
class TextEncoding {
public:
    static bool IsValidUtf8(std::string_view bytes);
    static std::string FromWindows1250(std::string_view bytes);
    // UTF-8 as it is; anything else taken as Windows-1250.
    static std::string ToUtf8(std::string_view bytes);

    // Readers drop a byte-order mark at the start of a file. Text that begins with one
    // of its own (a first key starting with U+FEFF) gets a mark in front, so that
    // reading it back keeps that character.
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    static std::string_view WithoutByteOrderMark(std::string_view text);
    static std::string KeepingLeadingMark(std::string text);
};

} // namespace tavelin
