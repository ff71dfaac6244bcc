#include "slicing/EmailPage.h"

#include "slicing/PageGenerator.h"
#include "slicing/PageText.h"

namespace tavelin {

namespace {

constexpr const char* CRLF = "\r\n";

} // namespace

std::string EmailPage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption) {
    const bool half = settings.doubleDensity;
    auto css = [half](int pixels) { return PageText::CssLength(pixels, half); };
    auto size = [&](int width, int height) {
        return " width=\"" + css(width) + "\" height=\"" + css(height) + "\"";
    };
    const std::string background = PageGenerator::ColorToHtml(settings.background);

    std::string page;
    auto line = [&page](const std::string& text) { page += text + CRLF; };
    line("<!DOCTYPE html>");
    line("<html lang=\"pl\">");
    line("<head>");
    line("  <meta charset=\"utf-8\">");
    line("  <meta name=\"generator\" content=\"" + PageText::HtmlEscape(caption) + "\">");
    line(PageText::TitleLine(settings.title, false));
    line("</head>");
    line("<body style=\"margin:0;padding:0;background:" + background + "\" bgcolor=\"" +
         background + "\">");
    line("<table role=\"presentation\" width=\"" + css(grid.CutsX[grid.CountX] - grid.CutsX[1]) +
         "\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\">");
    // As in the TABLE layout: a column that is no area of its own gets its width here, or
    // the client shares the spans across it out by its own rules.
    if (!PageText::EveryColumnHasAnArea(grid, areas)) {
        line("<colgroup>");
        for (int c = 2; c <= grid.CountX; ++c) {
            line("  <col width=\"" + css(grid.CutsX[c] - grid.CutsX[c - 1]) + "\">");
        }
        line("</colgroup>");
    }
    std::size_t next = 0;
    for (int r = 2; r <= grid.CountY; ++r) {
        line("<tr>");
        for (; next < areas.size() && areas[next].cells.r0 == r; ++next) {
            const PageArea& a = areas[next];
            const TOpis& o = *a.options;
            const int colspan = a.cells.c1 - a.cells.c0 + 1;
            const int rowspan = a.cells.r1 - a.cells.r0 + 1;
            std::string cell = "  <td";
            if (colspan > 1) {
                cell += " colspan=\"" + PageText::Decimal(colspan) + "\"";
            }
            if (rowspan > 1) {
                cell += " rowspan=\"" + PageText::Decimal(rowspan) + "\"";
            }
            cell += " valign=\"top\"";
            const std::string dimensions = size(a.right - a.left, a.bottom - a.top);
            if (o.NoImage) {
                // No text in the cell, and no line height either: clients that give an
                // empty cell a line of text would make a thin box taller.
                cell += " bgcolor=\"" + PageGenerator::ColorToHtml(o.FillColor) + "\"" +
                        PageText::TitleAttribute(o, false) + dimensions +
                        " style=\"font-size:0;line-height:0\"></td>";
                line(cell);
                continue;
            }
            cell += dimensions + ">";
            const bool linked = !o.Texts->Link.empty();
            if (linked) {
                cell += "<a href=\"" + PageText::LinkText(o.Texts->Link) + "\">";
            }
            const std::string src = PageGenerator::ImageAddress(settings.imageBase, a.file);
            cell += "<img src=\"" + src + "\"";
            if (half) {
                cell += " srcset=\"" + src + " 1x, " +
                        PageGenerator::ImageAddress(settings.imageBase, a.file, true) + " 2x\"";
            }
            cell += PageText::ImageTexts(o, false) + dimensions +
                    " border=\"0\" style=\"display:block\">";
            if (linked) {
                cell += "</a>";
            }
            line(cell + "</td>");
        }
        line("</tr>");
    }
    line("</table>");
    line("</body>");
    line("</html>");
    return page;
}

} // namespace tavelin
