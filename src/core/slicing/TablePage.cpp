#include "slicing/TablePage.h"

#include "slicing/PageText.h"

namespace tavelin {

namespace {

constexpr const char* CRLF = "\r\n";

// The shared pieces of page text, by their short names.
constexpr auto Decimal = &PageText::Decimal;
constexpr auto UrlEncode = &PageText::UrlEncode;
constexpr auto HtmlEscape = &PageText::HtmlEscape;
constexpr auto LinkText = &PageText::LinkText;
constexpr auto ImageTexts = &PageText::ImageTexts;
constexpr auto TitleAttribute = &PageText::TitleAttribute;
constexpr auto CssLength = &PageText::CssLength;

} // namespace

std::string TablePage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption) {
    // A picture drawn for density 2 states every length at half, odd ones with their half
    // pixel, so the areas keep their exact shares and tile the page without gaps.
    const bool half = settings.doubleDensity;
    auto css = [half](int pixels) { return CssLength(pixels, half); };
    const int width = grid.CutsX[grid.CountX] - grid.CutsX[1];

    std::string body;
    const std::string style;
    body += "<table width=\"" + css(width) +
            "\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">" + CRLF;
    // A column that is no area of its own has its width only in the spans across it,
    // and browsers share a span's width out among its columns by their own rules, not
    // by the grid: such a table gets the width of every column up front.
    if (!PageText::EveryColumnHasAnArea(grid, areas)) {
        body += std::string("<colgroup>") + CRLF;
        for (int c = 2; c <= grid.CountX; ++c) {
            body += "  <col width=\"" + css(grid.CutsX[c] - grid.CutsX[c - 1]) + "\" />" + CRLF;
        }
        body += std::string("</colgroup>") + CRLF;
    }

    std::size_t next = 0;
    for (int r = 2; r <= grid.CountY; ++r) {
        body += std::string("<tr>") + CRLF;
        for (; next < areas.size() && areas[next].cells.r0 == r; ++next) {
            const PageArea& a = areas[next];
            const TOpis& o = *a.options;
            const std::string w = css(a.right - a.left);
            const std::string h = css(a.bottom - a.top);
            const std::string url = UrlEncode(a.file);
            const std::string url2x = PageText::FileUrl(a.file, true);
            const int colspan = a.cells.c1 - a.cells.c0 + 1;
            const int rowspan = a.cells.r1 - a.cells.r0 + 1;
            body += "  <td";
            if (colspan > 1) {
                body += " colspan=\"" + Decimal(colspan) + "\"";
            }
            if (rowspan > 1) {
                body += " rowspan=\"" + Decimal(rowspan) + "\"";
            }
            if (settings.cellVAlign) {
                body += " valign=\"top\"";
            }
            if (o.NoImage) {
                body += " bgcolor=\"" + PageText::ColorToHtml(o.FillColor) + "\"" +
                        TitleAttribute(o, true);
            }
            // A coloured box has no picture to give its cell a size: without its own
            // width and height the cell collapses and the areas beside it move.
            if (settings.cellWidth || o.NoImage) {
                body += " width=\"" + w + "\" height=\"" + h + "\"";
            }
            body += ">";
            if (!o.NoImage) {
                if (!o.Texts->Link.empty()) {
                    body += "<a href=\"" + LinkText(o.Texts->Link) + "\">";
                }
                body += "<img src=\"" + url + "\"";
                if (half) {
                    body += " srcset=\"" + url + " 1x, " + url2x + " 2x\"";
                }
                body += ImageTexts(o, true);
                // A 1x file of an odd length is not the area's size: the image is
                // given its size whatever the option says.
                if (settings.imgWidth || half) {
                    body += " width=\"" + w + "\" height=\"" + h + "\"";
                }
                body += " />";
                if (!o.Texts->Link.empty()) {
                    body += "</a>";
                }
            }
            body += std::string("</td>") + CRLF;
        }
        body += std::string("</tr>") + CRLF;
    }
    body += std::string("</table>") + CRLF;

    std::string page;
    auto line = [&page](const std::string& text) { page += text + CRLF; };
    line("<html>");
    line("<head>");
    line("  <meta name=\"Generator\" content=\"" + HtmlEscape(caption) + "\" />");
    line("  <title>[ #TITLE# ]</title>");
    line("  <style type=\"text/css\">");
    line("   body {");
    line("    margin:0px;");
    line("    padding:0px;");
    line("    background:" + PageText::ColorToHtml(settings.background) + ";");
    line("   }");
    line(style);
    line("  </style>");
    line("</head>");
    line("<body>");
    line(body);
    line("</body>");
    line("</html>");
    return page;
}

} // namespace tavelin
