#include "slicing/TablePage.h"

#include "slicing/PageMarkup.h"
#include "slicing/PageText.h"

namespace tavelin {

std::string TablePage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption) {
    constexpr const char* CRLF = PageMarkup::CRLF;
    // A picture drawn for density 2 states every length at half, odd ones with their half
    // pixel, so the areas keep their exact shares and tile the page without gaps.
    const bool half = settings.doubleDensity;
    auto css = [half](int pixels) { return PageText::CssLength(pixels, half); };
    const int width = grid.CutsX[grid.CountX] - grid.CutsX[1];

    std::string body = "<table width=\"" + css(width) +
                       "\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">" + CRLF;
    body += PageMarkup::Columns(grid, areas, half, " />");
    PageMarkup::Rows(body, grid, areas, [&](const PageArea& a) {
        const TOpis& o = *a.options;
        const std::string size =
            " width=\"" + css(a.right - a.left) + "\" height=\"" + css(a.bottom - a.top) + "\"";
        body += "  <td" + PageMarkup::Spans(a);
        if (settings.cellVAlign) {
            body += " valign=\"top\"";
        }
        if (o.NoImage) {
            body += " bgcolor=\"" + PageText::ColorToHtml(o.FillColor) + "\"" +
                    PageText::TitleAttribute(o, true);
        }
        // A coloured box has no picture to give its cell a size: without its own width and
        // height the cell collapses and the areas beside it move.
        if (settings.cellWidth || o.NoImage) {
            body += size;
        }
        body += ">";
        if (!o.NoImage) {
            const std::string url = PageText::UrlEncode(a.file);
            std::string img = "<img src=\"" + url + "\"";
            if (half) {
                img += PageMarkup::Srcset(url, PageText::FileUrl(a.file, true));
            }
            img += PageText::ImageTexts(o, true);
            // A 1x file of an odd length is not the area's size: the image is given its
            // size whatever the option says.
            if (settings.imgWidth || half) {
                img += size;
            }
            body += PageMarkup::Linked(o.Texts->Link, img + " />");
        }
        body += std::string("</td>") + CRLF;
    });
    body += std::string("</table>") + CRLF;
    return PageMarkup::TransitionalPage(caption, settings.title, settings.background, "", body);
}

} // namespace tavelin
