#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slicing/PageArea.h"

namespace tavelin {

class TTabela;

// The markup that more than one layout writes: lines ended by CRLF, the page's head and
// end, a table's columns, rows and spans, links and srcset.
class PageMarkup {
public:
    static constexpr const char* CRLF = "\r\n";

    // Page text written a line at a time.
    struct Lines {
        std::string text;
        // Adds line and CRLF after it.
        void operator()(const std::string& line) {
            text += line;
            text += CRLF;
        }
    };

    // The HTML5 head of GRID and e-mail pages, which declares UTF-8, or the older one of
    // DIV and TABLE, which declares nothing and gets every other character as a
    // reference.
    enum class Doctype { Html5, Transitional };
    // From the first line to </head>: the character set, the viewport when asked (HTML5
    // only), the generator and the title (the placeholder when it is blank), then style,
    // lines already ended.
    static void Head(Lines& page, Doctype doctype, const std::string& caption,
                     const std::string& title, bool viewport, const std::string& style);
    // The whole page of DIV and TABLE: the older head with a style block giving the body's
    // background and then rules, and body as the body.
    static std::string TransitionalPage(const std::string& caption, const std::string& title,
                                        std::uint32_t background, const std::string& rules,
                                        const std::string& body);
    // </body> and </html>.
    static void End(Lines& page);

    // The width of every column in a colgroup, when a column is no area of its own: its
    // width is then only in the spans across it, and browsers and mail clients share a
    // span's width out among its columns by their own rules, not by the grid. Each col
    // ends with close (" />" or ">").
    static std::string Columns(const TTabela& grid, const std::vector<PageArea>& areas, bool half,
                               const char* close);
    // A table's rows: <tr>, visit(area) for each area whose first row it is, </tr>.
    template <typename Visit>
    static void Rows(std::string& out, const TTabela& grid, const std::vector<PageArea>& areas,
                     Visit&& visit);
    // " colspan" and " rowspan" of an area over more than one column or row.
    static std::string Spans(const PageArea& area);

    // inner inside a link to link, with the link's further attributes; inner alone when
    // there is no link.
    static std::string Linked(const std::string& link, const std::string& inner,
                              const std::string& attributes = {});
    // " srcset" of a density-2 image: its half-size file for 1x screens, its full-size
    // file for 2x.
    static std::string Srcset(const std::string& address1x, const std::string& address2x);
};

template <typename Visit>
void PageMarkup::Rows(std::string& out, const TTabela& grid, const std::vector<PageArea>& areas,
                      Visit&& visit) {
    std::size_t next = 0;
    for (int r = 2; r <= grid.CountY; ++r) {
        out += std::string("<tr>") + CRLF;
        for (; next < areas.size() && areas[next].cells.r0 == r; ++next) {
            visit(areas[next]);
        }
        out += std::string("</tr>") + CRLF;
    }
}

} // namespace tavelin
