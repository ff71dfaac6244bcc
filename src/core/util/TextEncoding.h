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
};

} // namespace tavelin
