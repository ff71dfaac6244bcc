#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slicing/TOpis.h"

namespace tavelin {

struct PageArea;
class TTabela;

// The pieces of page text that every layout writes the same way: names as addresses,
// texts for attributes, links, and sizes in CSS pixels.
class PageText {
public:
    static std::string Decimal(long long value);
    // Percent-encodes every byte outside letters, digits and "-._~", so that any legal
    // file name is a valid URL in an attribute or in CSS url(). Plain names stay as they
    // are.
    static std::string UrlEncode(const std::string& name);
    // The address of an area's file in the page; fullSize: of its density-2 file, whose
    // "@2x" before the extension stays as it is.
    static std::string FileUrl(const std::string& file, bool fullSize = false);
    // The address of the file named file with suffix ("@2x", "@half") before its
    // extension; the suffix stays as it is.
    static std::string SuffixedUrl(const std::string& file, const std::string& suffix);
    static std::string HtmlEscape(const std::string& text);
    // Text for a double-quoted attribute. Pages that declare no character set get every
    // character outside ASCII as a numeric reference, so no browser guesses it wrong;
    // malformed UTF-8 becomes U+FFFD there.
    static std::string AttributeText(const std::string& text, bool asciiOnly);
    // An address for href: without the spaces around it, inner spaces and bytes outside
    // ASCII percent-encoded (as UTF-8), then escaped for the attribute. Only addresses
    // PageGenerator::IsSafeLink accepts get here.
    static std::string LinkText(const std::string& link);
    // " alt=..." and " title=..." for an image; an empty alternative text stays alt="".
    static std::string ImageTexts(const TOpis& o, bool asciiOnly);
    // " title=..." when the area has a title.
    static std::string TitleAttribute(const TOpis& o, bool asciiOnly);
    // A length of picture pixels in CSS pixels: as it is, or halved for a picture drawn
    // for screens of density 2, where an odd length keeps its half pixel ("49.5").
    // "#rrggbb" from a 00BBGGRR colour, system colours taken as they are.
    static std::string ColorToHtml(std::uint32_t color);
    // A slice's address in src: its file name (fullSize: its density-2 file's), after the
    // image address when there is one, with a "/" between them unless the address ends
    // with one.
    static std::string ImageAddress(const std::string& base, const std::string& file,
                                    bool fullSize = false);

    static std::string CssLength(int pixels, bool half);
    // The head's title line, without its line end: the page's title escaped, or the
    // placeholder "[ #TITLE# ]" when the title is empty or only spaces.
    static std::string TitleLine(const std::string& title, bool asciiOnly);
    // Whether every column of the grid is, in some row, an area one column wide.
    static bool EveryColumnHasAnArea(const TTabela& grid, const std::vector<PageArea>& areas);
};

} // namespace tavelin
