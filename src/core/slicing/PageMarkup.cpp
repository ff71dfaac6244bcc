/*
 * Builds the HTML pieces that the page layouts share, as strings with CRLF line ends. Head and End
 * write the two ends of a page into the caller's Lines, so the body has to be added between the
 * two calls; TransitionalPage does the whole sequence itself. Columns, Spans, Linked and Srcset
 * return fragments and keep no state.
 */
#include "slicing/PageMarkup.h"

#include "slicing/PageText.h"
#include "slicing/TTabela.h"

namespace tavelin {

// The caption is escaped here, while the title goes to PageText::TitleLine as it came.
void PageMarkup::Head(Lines& page, Doctype doctype, const std::string& caption,
                      const std::string& title, bool viewport, const std::string& style) {
    const std::string generator = PageText::HtmlEscape(caption);
    if (doctype == Doctype::Html5) {
        page("<!DOCTYPE html>");
        page("<html lang=\"pl\">");
        page("<head>");
        page("  <meta charset=\"utf-8\">");
        if (viewport) {
            page("  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
        }
        page("  <meta name=\"generator\" content=\"" + generator + "\">");
    } else {
        page("<html>");
        page("<head>");
        page("  <meta name=\"Generator\" content=\"" + generator + "\" />");
    }
    page(PageText::TitleLine(title, doctype == Doctype::Transitional));
    // Appended directly, since calling page() would add a second CRLF after the last line.
    page.text += style;
    page("</head>");
}

std::string PageMarkup::TransitionalPage(const std::string& caption, const std::string& title,
                                         std::uint32_t background, const std::string& rules,
                                         const std::string& body) {
    Lines style;
    style("  <style type=\"text/css\">");
    style("   body {");
    style("    margin:0px;");
    style("    padding:0px;");
    style("    background:" + PageText::ColorToHtml(background) + ";");
    style("   }");
    // A CRLF is added after rules, and after body below, so text that already ends its last line
    // leaves a blank line.
    style(rules);
    style("  </style>");
    Lines page;
    Head(page, Doctype::Transitional, caption, title, false, style.text);
    page("<body>");
    page(body);
    End(page);
    return page.text;
}

void PageMarkup::End(Lines& page) {
    page("</body>");
    page("</html>");
}

std::string PageMarkup::Columns(const TTabela& grid, const std::vector<PageArea>& areas, bool half,
                                const char* close) {
    if (PageText::EveryColumnHasAnArea(grid, areas)) {
        return {};
    }
    Lines columns;
    columns("<colgroup>");
    // Column c lies between cuts c - 1 and c, so the first is column 2: cuts at 0 and 120 give it
    // 120 pixels.
    for (int c = 2; c <= grid.CountX; ++c) {
        columns("  <col width=\"" + PageText::CssLength(grid.CutsX[c] - grid.CutsX[c - 1], half) +
                "\"" + close);
    }
    columns("</colgroup>");
    return columns.text;
}

std::string PageMarkup::Spans(const PageArea& area) {
    // Both ends are inclusive: c0 = 2 and c1 = 4 give colspan 3.
    const int colspan = area.cells.c1 - area.cells.c0 + 1;
    const int rowspan = area.cells.r1 - area.cells.r0 + 1;
    std::string spans;
    if (colspan > 1) {
        spans += " colspan=\"" + PageText::Decimal(colspan) + "\"";
    }
    if (rowspan > 1) {
        spans += " rowspan=\"" + PageText::Decimal(rowspan) + "\"";
    }
    return spans;
}

// attributes follows the closing quote directly, so it must begin with a space; inner is inserted
// as finished markup.
std::string PageMarkup::Linked(const std::string& link, const std::string& inner,
                               const std::string& attributes) {
    if (link.empty()) {
        return inner;
    }
    return "<a href=\"" + PageText::LinkText(link) + "\"" + attributes + ">" + inner + "</a>";
}

// Both addresses are inserted unchanged, so callers pass them already fit for an attribute.
std::string PageMarkup::Srcset(const std::string& address1x, const std::string& address2x) {
    return " srcset=\"" + address1x + " 1x, " + address2x + " 2x\"";
}

} // namespace tavelin
