/*
 * Turns names, texts, colours and lengths into strings ready for page HTML, keeping no state
 * between calls. Addresses are percent-encoded and texts are HTML-escaped; a link goes through
 * both, in that order. The ASCII-only flag chooses between keeping UTF-8 bytes as they are and
 * decoding them into numeric references.
 */
#include "slicing/PageText.h"

#include "slicing/PageArea.h"

#include <cstdio>
#include <string_view>

namespace tavelin {

namespace {

// The byte as "%XX", in capitals.
void AppendPercent(std::string& out, unsigned char ch) {
    static const char* hex = "0123456789ABCDEF";
    out += '%';
    out += hex[ch >> 4];
    out += hex[ch & 15];
}

} // namespace

std::string PageText::Decimal(long long value) {
    return std::to_string(value);
}

std::string PageText::UrlEncode(const std::string& name) {
    std::string out;
    // The unsigned type keeps bytes from 0x80 up positive, so the shift by 4 in AppendPercent
    // gives a table index of 0 to 15.
    for (unsigned char ch : name) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
            ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            AppendPercent(out, ch);
        }
    }
    return out;
}

std::string PageText::FileUrl(const std::string& file, bool fullSize) {
    if (!fullSize) {
        return UrlEncode(file);
    }
    return SuffixedUrl(file, "@2x");
}

std::string PageText::SuffixedUrl(const std::string& file, const std::string& suffix) {
    const std::size_t dot = file.rfind('.');
    return UrlEncode(file.substr(0, dot)) + suffix +
           (dot == std::string::npos ? std::string() : UrlEncode(file.substr(dot)));
}

std::string PageText::HtmlEscape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::string PageText::AttributeText(const std::string& text, bool asciiOnly) {
    if (!asciiOnly) {
        return HtmlEscape(text);
    }
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += HtmlEscape(std::string(1, static_cast<char>(lead)));
            ++i;
            continue;
        }
        // The lead byte tells the sequence's length; 0 marks a continuation byte (0x80 to 0xBF)
        // standing where a character should start.
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        std::uint32_t code = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
        // Leads above 0xF4 would pass U+10FFFF. The length check comes before the loop, so no byte
        // past the end of the text is read.
        bool valid = length > 0 && lead <= 0xF4 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = bytes[i + k];
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C5 82 starts as 5, then 5 * 64 + 2 = 322,
            // written as "&#322;".
            code = code << 6 | (next & 0x3Fu);
        }
        // The smallest code that needs this length. A lower one is an overlong form, such as C0 80
        // for zero, and is refused below along with the surrogates.
        const std::uint32_t least = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
        if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += "&#65533;";
            // Only one byte is skipped, so a good character right after a broken lead is still
            // read. A sequence cut short therefore gives one replacement for each of its bytes.
            ++i;
            continue;
        }
        out += "&#" + Decimal(code) + ";";
        i += length;
    }
    return out;
}

std::string PageText::TitleLine(const std::string& title, bool asciiOnly) {
    // A title is one line: control characters count as spaces, and spaces around it none.
    std::string text = title;
    for (char& ch : text) {
        // Without the cast, a signed char would make UTF-8 bytes negative and turn them into
        // spaces.
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
            ch = ' ';
        }
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "  <title>[ #TITLE# ]</title>";
    }
    // A character other than a space exists here, so the last position is valid too: "  Ab " has
    // first 2 and last 3, which keeps 2 characters.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return "  <title>" + AttributeText(text, asciiOnly) + "</title>";
}

std::string PageText::LinkText(const std::string& link) {
    // Browsers drop the spaces around an address and send those inside it as %20; an
    // address with a space is no valid URL, though, and mail programs that find links in
    // the text end them at the space. The page gets the address the browser would use.
    const std::size_t first = link.find_first_not_of(' ');
    const std::size_t last = link.find_last_not_of(' ');
    const std::string_view trimmed = first == std::string::npos
                                         ? std::string_view()
                                         : std::string_view(link).substr(first, last - first + 1);
    std::string encoded;
    for (unsigned char ch : trimmed) {
        // "%" passes unchanged, so escapes already in the address are not encoded twice: "a b%20c"
        // becomes "a%20b%20c".
        if (ch >= 0x80 || ch == ' ') {
            AppendPercent(encoded, ch);
        } else {
            encoded += static_cast<char>(ch);
        }
    }
    return HtmlEscape(encoded);
}

std::string PageText::ImageTexts(const TOpis& o, bool asciiOnly) {
    std::string out = " alt=\"" + AttributeText(o.Texts->AltText, asciiOnly) + "\"";
    if (!o.Texts->Title.empty()) {
        out += " title=\"" + AttributeText(o.Texts->Title, asciiOnly) + "\"";
    }
    return out;
}

std::string PageText::TitleAttribute(const TOpis& o, bool asciiOnly) {
    return o.Texts->Title.empty() ? std::string()
                                  : " title=\"" + AttributeText(o.Texts->Title, asciiOnly) + "\"";
}

std::string PageText::ColorToHtml(std::uint32_t color) {
    char text[8];
    // Red is the lowest byte, so 0x00FF8000 gives "#0080ff"; the top byte is ignored. Seven
    // characters and the terminating zero fill the buffer exactly.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return text;
}

std::string PageText::ImageAddress(const std::string& base, const std::string& file,
                                   bool fullSize) {
    const std::string url = PageText::FileUrl(file, fullSize);
    if (base.empty()) {
        return url;
    }
    return LinkText(base) + (base.back() == '/' ? "" : "/") + url;
}

std::string PageText::CssLength(int pixels, bool half) {
    if (!half) {
        return Decimal(pixels);
    }
    // The division drops the half that the suffix puts back: 99 gives 49 and ".5".
    return Decimal(pixels / 2) + (pixels % 2 != 0 ? ".5" : "");
}

bool PageText::EveryColumnHasAnArea(const TTabela& grid, const std::vector<PageArea>& areas) {
    TTabela::Axis<bool> single{};
    for (const PageArea& area : areas) {
        if (area.cells.c0 == area.cells.c1) {
            single[area.cells.c0] = true;
        }
    }
    // Columns are numbered from 2 to CountX, one fewer than the cut lines. With fewer than two
    // lines the loop does not run and the answer is true.
    for (int c = 2; c <= grid.CountX; ++c) {
        if (!single[c]) {
            return false;
        }
    }
    return true;
}

} // namespace tavelin
