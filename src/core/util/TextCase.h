#pragma once

#include <string>
#include <string_view>

namespace tavelin {

// Letter case of UTF-8 text without a locale: ASCII, Latin-1 and Latin Extended-A (which
// holds the Polish letters) fold to lower case; every other byte stays as it is, so
// invalid UTF-8 passes through unchanged.
std::string foldCase(std::string_view text);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

// ASCII letters in lower case, every other byte as it is, whatever the locale: for
// extensions, INI keys and address schemes.
std::string asciiLower(std::string_view text);

// Number of characters of UTF-8 text (bytes that do not continue a sequence).
std::size_t utf8Length(std::string_view text);

// The first count characters of UTF-8 text; never cuts a character in two.
std::string_view utf8Left(std::string_view text, std::size_t count);

} // namespace tavelin
