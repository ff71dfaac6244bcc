#include "slicing/DivPage.h"

#include "slicing/PageMarkup.h"
#include "slicing/PageText.h"

#include <algorithm>

namespace tavelin {

namespace {

constexpr const char* CRLF = PageMarkup::CRLF;

// Where CSS puts left floats, one after another, in a container of the given width:
// each as high as possible but not above an earlier float, then as far left as
// possible to the right of every earlier float it would share a line with.
struct FloatBox {
    int x = 0, y = 0, width = 0, height = 0;
};

bool FloatsKeepTheGrid(const std::vector<PageArea>& areas, int containerWidth, int originX,
                       int originY) {
    std::vector<FloatBox> placed;
    placed.reserve(areas.size());
    int lowestTop = 0;
    for (const PageArea& area : areas) {
        FloatBox box{0, lowestTop, area.right - area.left, area.bottom - area.top};
        for (;;) {
            int x = 0;
            int nextY = -1;
            for (const FloatBox& earlier : placed) {
                const int bottom = earlier.y + earlier.height;
                if (bottom > box.y) {
                    x = std::max(x, earlier.x + earlier.width);
                    nextY = nextY < 0 ? bottom : std::min(nextY, bottom);
                }
            }
            if (x == 0 || x + box.width <= containerWidth || nextY < 0) {
                box.x = x;
                break;
            }
            box.y = nextY;
        }
        if (box.x != area.left - originX || box.y != area.top - originY) {
            return false;
        }
        lowestTop = box.y;
        placed.push_back(box);
    }
    return true;
}

} // namespace

std::string DivPage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                           const PageSettings& settings, const std::string& caption) {
    // A picture drawn for density 2 states every length at half, odd ones with their half
    // pixel, so the areas keep their exact shares and tile the page without gaps.
    const bool half = settings.doubleDensity;
    auto css = [half](int pixels) { return PageText::CssLength(pixels, half); };
    const int originX = grid.CutsX[1];
    const int originY = grid.CutsY[1];
    const int width = grid.CutsX[grid.CountX] - originX;
    const int height = grid.CutsY[grid.CountY] - originY;
    // Floats reassemble the picture unless an area spanning rows has smaller areas to
    // its left in those rows; then the boxes are placed absolutely.
    const bool floats = FloatsKeepTheGrid(areas, width, originX, originY);

    std::string body;
    std::string style;
    if (floats) {
        body += "<div style=\"width:" + css(width) + "px;\">" + CRLF;
    } else {
        body += "<div style=\"position:relative;width:" + css(width) + "px;height:" + css(height) +
                "px;\">" + CRLF;
    }

    for (const PageArea& a : areas) {
        const TOpis& o = *a.options;
        const std::string w = css(a.right - a.left);
        const std::string h = css(a.bottom - a.top);
        const std::string url = PageText::UrlEncode(a.file);
        const std::string url2x = PageText::FileUrl(a.file, true);
        // The box shows the slice as its background: the alternative text is its
        // accessible name, and a link wraps the whole box.
        std::string box = "<div id=\"" + a.id + "\"";
        if (!o.NoImage && !o.Texts->AltText.empty()) {
            box += " role=\"img\" aria-label=\"" + PageText::AttributeText(o.Texts->AltText, true) +
                   "\"";
        }
        box += PageText::TitleAttribute(o, true) + "></div>";
        if (!o.NoImage) {
            box = PageMarkup::Linked(o.Texts->Link, box);
        }
        body += "  " + box + CRLF;
        style += "  #" + a.id + " {" + CRLF;
        if (o.NoImage) {
            style += "    background:" + PageText::ColorToHtml(o.FillColor) + ";" + CRLF;
        } else {
            style += "    background:url(" + url + ") no-repeat;" + CRLF;
            // Where the box's edges fall between device pixels, a browser may round
            // the box and the image by different rules and leave a line of page
            // background beside it; an image repeated to fit a whole number of
            // times (once) fills the box as drawn. A browser that does not know the
            // value keeps the line above.
            style += std::string("    background-repeat:round;") + CRLF;
            if (half) {
                style += "    background-image:image-set(url(" + url + ") 1x, url(" + url2x +
                         ") 2x);" + CRLF;
                style += std::string("    background-size:100% 100%;") + CRLF;
            }
        }
        if (floats) {
            style += std::string("    float:left;") + CRLF;
        } else {
            style += std::string("    position:absolute;") + CRLF;
            style += "    left:" + css(a.left - originX) + "px;" + CRLF;
            style += "    top:" + css(a.top - originY) + "px;" + CRLF;
        }
        style += "    width:" + w + "px;" + CRLF;
        style += "    height:" + h + "px;" + CRLF;
        style += std::string("  }") + CRLF;
    }
    body += std::string("</div>");

    return PageMarkup::TransitionalPage(caption, settings.title, settings.background, style, body);
}

} // namespace tavelin
