#include "slicing/EmailPage.h"

#include "slicing/PageMarkup.h"
#include "slicing/PageText.h"

namespace tavelin {

std::string EmailPage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption) {
    const bool half = settings.doubleDensity;
    auto css = [half](int pixels) { return PageText::CssLength(pixels, half); };
    auto size = [&](int width, int height) {
        return " width=\"" + css(width) + "\" height=\"" + css(height) + "\"";
    };
    const std::string background = PageText::ColorToHtml(settings.background);

    PageMarkup::Lines page;
    PageMarkup::Head(page, PageMarkup::Doctype::Html5, caption, settings.title, false, "");
    page("<body style=\"margin:0;padding:0;background:" + background + "\" bgcolor=\"" +
         background + "\">");
    page("<table role=\"presentation\" width=\"" + css(grid.CutsX[grid.CountX] - grid.CutsX[1]) +
         "\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\">");
    // As in the TABLE layout: a column that is no area of its own gets its width here, or
    // the client shares the spans across it out by its own rules.
    page.text += PageMarkup::Columns(grid, areas, half, ">");
    PageMarkup::Rows(page.text, grid, areas, [&](const PageArea& a) {
        const TOpis& o = *a.options;
        std::string cell = "  <td" + PageMarkup::Spans(a) + " valign=\"top\"";
        const std::string dimensions = size(a.right - a.left, a.bottom - a.top);
        if (o.NoImage) {
            // No text in the cell, and no line height either: clients that give an empty
            // cell a line of text would make a thin box taller.
            cell += " bgcolor=\"" + PageText::ColorToHtml(o.FillColor) + "\"" +
                    PageText::TitleAttribute(o, false) + dimensions +
                    " style=\"font-size:0;line-height:0\"></td>";
            page(cell);
            return;
        }
        cell += dimensions + ">";
        const std::string src = PageText::ImageAddress(settings.imageBase, a.file);
        std::string img = "<img src=\"" + src + "\"";
        if (half) {
            img +=
                PageMarkup::Srcset(src, PageText::ImageAddress(settings.imageBase, a.file, true));
        }
        img +=
            PageText::ImageTexts(o, false) + dimensions + " border=\"0\" style=\"display:block\">";
        page(cell + PageMarkup::Linked(o.Texts->Link, img) + "</td>");
    });
    page("</table>");
    PageMarkup::End(page);
    return page.text;
}

} // namespace tavelin
