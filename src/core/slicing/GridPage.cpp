#include "slicing/GridPage.h"

#include "slicing/PageMarkup.h"
#include "slicing/PageText.h"

namespace tavelin {

namespace {

// The shared pieces of page text, by their short names.
constexpr auto Decimal = &PageText::Decimal;
constexpr auto UrlEncode = &PageText::UrlEncode;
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
    PageMarkup::Lines style;
    style("  <style>");
    style("   body {");
    style("    margin:0;");
    style("    padding:0;");
    style("    background:" + PageText::ColorToHtml(settings.background) + ";");
    style("   }");
    style("   .tavelin {");
    style("    display:grid;");
    if (fluid) {
        style("    width:100%;");
        style("    max-width:" + CssLength(width, half) + "px;");
        style("    aspect-ratio:" + Decimal(width) + "/" + Decimal(height) + ";");
    } else {
        style("    width:" + CssLength(width, half) + "px;");
    }
    style("    grid-template-columns:" + tracks(grid.CutsX, grid.CountX) + ";");
    style("    grid-template-rows:" + tracks(grid.CutsY, grid.CountY) + ";");
    style("   }");
    if (fluid || half) {
        // Every image takes its area's size, not one of its own. The 1x file of a double
        // density page is a little larger or smaller than the area's half of an odd size;
        // a fluid image's height from its width and its aspect ratio misses its row by as
        // much as the width's rounding to the layout's units times that ratio, a whole
        // pixel of background under an image one pixel wide. The space is reserved by the
        // container's aspect ratio all the same.
        style("   .tavelin img {");
        style("    display:block;");
        style("    width:100%;");
        style("    height:100%;");
        style("   }");
    } else {
        style("   .tavelin > img {");
        style("    display:block;");
        style("   }");
    }
    style("  </style>");
    PageMarkup::Lines page;
    PageMarkup::Head(page, PageMarkup::Doctype::Html5, caption, settings.title, fluid, style.text);
    page("<body>");
    page("<div class=\"tavelin\">");
    for (const PageArea& a : areas) {
        const TOpis& o = *a.options;
        // grid-area: row start / column start / row end / column end; column c is track
        // c - 1, so an area of columns c0..c1 runs from line c0 - 1 to line c1.
        const std::string place = "grid-area:" + Decimal(a.cells.r0 - 1) + "/" +
                                  Decimal(a.cells.c0 - 1) + "/" + Decimal(a.cells.r1) + "/" +
                                  Decimal(a.cells.c1);
        if (o.NoImage) {
            page("  <div style=\"" + place + ";background:" + PageText::ColorToHtml(o.FillColor) +
                 "\"" + TitleAttribute(o, false) + "></div>");
            continue;
        }
        // A linked image: the link is the grid item and the image a block inside it.
        const bool linked = !o.Texts->Link.empty();
        const std::string url = UrlEncode(a.file);
        std::string img = "<img src=\"" + url + "\"";
        if (fluid && !a.HalfFile().empty()) {
            // A fluid image's width follows the screen: the browser picks the file by the
            // pixels it needs, the area's share of the page (at most its own width).
            const std::string halfUrl = half ? url : PageText::SuffixedUrl(a.file, "@half");
            const std::string fullUrl = half ? PageText::FileUrl(a.file, true) : url;
            img += " srcset=\"" + halfUrl + " " + Decimal(a.width1x) + "w, " + fullUrl + " " +
                   Decimal(a.right - a.left) + "w\" sizes=\"(max-width:" + CssLength(width, half) +
                   "px) calc(100vw * " + Decimal(a.right - a.left) + " / " + Decimal(width) +
                   "), " + CssLength(a.right - a.left, half) + "px\"";
        } else if (half) {
            img += PageMarkup::Srcset(url, PageText::FileUrl(a.file, true));
        }
        img += ImageTexts(o, false) + " width=\"" + Decimal(half ? a.width1x : a.right - a.left) +
               "\" height=\"" + Decimal(half ? a.height1x : a.bottom - a.top) + "\" style=\"" +
               (linked ? std::string("display:block") : place) + "\"";
        if ((a.top - originY) / (half ? 2 : 1) >= FirstScreenHeight) {
            img += " loading=\"lazy\"";
        }
        page("  " + PageMarkup::Linked(o.Texts->Link, img + " decoding=\"async\">",
                                       " style=\"" + place + "\""));
    }
    page("</div>");
    PageMarkup::End(page);
    return page.text;
}

} // namespace tavelin
