/*
 * Folds and measures UTF-8 text byte by byte, with no locale. foldCase() decodes two-byte
 * sequences, maps them through lowerOf() and encodes changed letters again with appendUtf8();
 * equalsIgnoreCase() compares two folded copies. The length functions count the bytes that start a
 * character.
 */
#include "util/TextCase.h"

#include <cstdint>

namespace tavelin {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

char32_t lowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 32;
    }
    // U+00D7, the multiplication sign, lies among the capitals but has no lower case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 32;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    // Latin Extended-A pairs upper and lower case as even/odd, with the parity flipping
    // between U+0138 and U+0149 and again from U+0179.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return (c % 2 == 0) ? c + 1 : c;
    }
    // Ł is U+0141, odd, and becomes U+0142; ł is even and stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c % 2 == 1) ? c + 1 : c;
    }
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        // Only two-byte characters are ever folded here (below U+0800).
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return out;
}

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size() &&
                   isContinuation(static_cast<unsigned char>(text[i + 1]))) {
            // Ł arrives as C5 81: (5 << 6) | 1 gives 0x141, lowerOf() gives 0x142, and
            // appendUtf8() writes C5 82.
            const char32_t code =
                ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            // A code below 0x80 here is an overlong form, such as C1 81 for A; it is left alone so
            // that invalid bytes stay unchanged.
            const char32_t lower = code >= 0x80 ? lowerOf(code) : code;
            if (lower != code) {
                appendUtf8(out, lower);
            } else {
                out += text[i];
                out += text[i + 1];
            }
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return foldCase(a) == foldCase(b);
}

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) {
        if (!isContinuation(static_cast<unsigned char>(c))) {
            ++n;
        }
    }
    return n;
}

std::string_view utf8Left(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            // Tested before counting, at the byte that starts the character after the last one
            // wanted, so the cut falls behind a whole character; with count 0 the result is empty.
            if (seen == count) {
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

} // namespace tavelin
