#include "slicing/GridPage.h"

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

// Areas whose top lies this far below the page's top are outside a first screen.
constexpr int FirstScreenHeight = 1080;

} // namespace

std::string GridPage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                            const PageSettings& settings, const std::string& caption) {
    const bool fluid = settings.fluid;
    const bool half = settings.doubleDensity;
    auto tracks = [&](const TTabela::Axis<int>& cuts, int count) {
        std::string out;
        for (int i = 2; i <= count; ++i) {
            const int size = cuts[i] - cuts[i - 1];
            out += (i > 2 ? " " : "") +
                   (fluid ? "minmax(0," + Decimal(size) + "fr)" : CssLength(size, half) + "px");
        }
        return out;
    };
    const int originY = grid.CutsY[1];
    const int width = grid.CutsX[grid.CountX] - grid.CutsX[1];
    const int height = grid.CutsY[grid.CountY] - originY;
    std::string page;
    auto line = [&page](const std::string& text) { page += text + CRLF; };
    line("<!DOCTYPE html>");
    line("<html lang=\"pl\">");
    line("<head>");
    line("  <meta charset=\"utf-8\">");
    if (fluid) {
        line("  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    }
    line("  <meta name=\"generator\" content=\"" + HtmlEscape(caption) + "\">");
    line("  <title>[ #TITLE# ]</title>");
    line("  <style>");
    line("   body {");
    line("    margin:0;");
    line("    padding:0;");
    line("    background:" + PageText::ColorToHtml(settings.background) + ";");
    line("   }");
    line("   .tavelin {");
    line("    display:grid;");
    if (fluid) {
        line("    width:100%;");
        line("    max-width:" + CssLength(width, half) + "px;");
        line("    aspect-ratio:" + Decimal(width) + "/" + Decimal(height) + ";");
    } else {
        line("    width:" + CssLength(width, half) + "px;");
    }
    line("    grid-template-columns:" + tracks(grid.CutsX, grid.CountX) + ";");
    line("    grid-template-rows:" + tracks(grid.CutsY, grid.CountY) + ";");
    line("   }");
    if (fluid || half) {
        // Every image takes its area's size, not one of its own. The 1x file of a double
        // density page is a little larger or smaller than the area's half of an odd size;
        // a fluid image's height from its width and its aspect ratio misses its row by as
        // much as the width's rounding to the layout's units times that ratio, a whole
        // pixel of background under an image one pixel wide. The space is reserved by the
        // container's aspect ratio all the same.
        line("   .tavelin img {");
        line("    display:block;");
        line("    width:100%;");
        line("    height:100%;");
        line("   }");
    } else {
        line("   .tavelin > img {");
        line("    display:block;");
        line("   }");
    }
    line("  </style>");
    line("</head>");
    line("<body>");
    line("<div class=\"tavelin\">");
    for (const PageArea& a : areas) {
        const TOpis& o = *a.options;
        // grid-area: row start / column start / row end / column end; column c is track
        // c - 1, so an area of columns c0..c1 runs from line c0 - 1 to line c1.
        const std::string place = "grid-area:" + Decimal(a.cells.r0 - 1) + "/" +
                                  Decimal(a.cells.c0 - 1) + "/" + Decimal(a.cells.r1) + "/" +
                                  Decimal(a.cells.c1);
        if (o.NoImage) {
            line("  <div style=\"" + place + ";background:" + PageText::ColorToHtml(o.FillColor) +
                 "\"" + TitleAttribute(o, false) + "></div>");
            continue;
        }
        // A linked image: the link is the grid item and the image a block inside it.
        const bool linked = !o.Texts->Link.empty();
        std::string img = std::string(linked ? "  <a href=\"" + LinkText(o.Texts->Link) +
                                                   "\" style=\"" + place + "\"><img"
                                             : "  <img") +
                          " src=\"" + UrlEncode(a.file) + "\"";
        if (half) {
            img += " srcset=\"" + UrlEncode(a.file) + " 1x, " + PageText::FileUrl(a.file, true) +
                   " 2x\"";
        }
        img += ImageTexts(o, false) + " width=\"" + Decimal(half ? a.width1x : a.right - a.left) +
               "\" height=\"" + Decimal(half ? a.height1x : a.bottom - a.top) + "\" style=\"" +
               (linked ? std::string("display:block") : place) + "\"";
        if ((a.top - originY) / (half ? 2 : 1) >= FirstScreenHeight) {
            img += " loading=\"lazy\"";
        }
        line(img + " decoding=\"async\">" + (linked ? "</a>" : ""));
    }
    line("</div>");
    line("</body>");
    line("</html>");
    return page;
}

} // namespace tavelin
