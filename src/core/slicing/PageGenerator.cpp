#include "slicing/PageGenerator.h"

#include "slicing/EmailPage.h"
#include "slicing/PageText.h"
#include "slicing/SliceEncoder.h"
#include "util/AtomicFile.h"
#include "util/ParallelJobs.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace tavelin {

namespace {

constexpr const char* CRLF = "\r\n";

// The shared pieces of page text, by their short names.
constexpr auto Decimal = &PageText::Decimal;
constexpr auto UrlEncode = &PageText::UrlEncode;
constexpr auto HtmlEscape = &PageText::HtmlEscape;
constexpr auto AttributeText = &PageText::AttributeText;
constexpr auto LinkText = &PageText::LinkText;
constexpr auto ImageTexts = &PageText::ImageTexts;
constexpr auto TitleAttribute = &PageText::TitleAttribute;
constexpr auto CssLength = &PageText::CssLength;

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

// Areas whose top lies this far below the page's top are outside a first screen.
constexpr int FirstScreenHeight = 1080;

// The HTML5 page of the grid layout: one CSS grid whose tracks are the picture's columns
// and rows, every area placed by its grid lines, so merged blocks are spans and nothing
// depends on floats or absolute positions. A fluid grid takes the window's width up to
// the picture's: its tracks are fractions in proportion to their pixels, its height
// follows from the picture's aspect ratio, and every image fills its area's width.
std::string GridPage(const TTabela& grid, const std::vector<PageArea>& areas,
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
    line(PageText::TitleLine(settings.title, false));
    line("  <style>");
    line("   body {");
    line("    margin:0;");
    line("    padding:0;");
    line("    background:" + PageGenerator::ColorToHtml(settings.background) + ";");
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
            line("  <div style=\"" + place +
                 ";background:" + PageGenerator::ColorToHtml(o.FillColor) + "\"" +
                 TitleAttribute(o, false) + "></div>");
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

} // namespace

std::string PageGenerator::ColorToHtml(std::uint32_t color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return text;
}

const char* PageGenerator::FormatExtension(int formatIndex) {
    switch (formatIndex) {
    case 0:
        return ".jpg";
    case 1:
        return ".png";
    case 2:
        return ".gif";
    case 4:
        return ".webp";
    case 5:
        return ".png";
    case AutomaticFormat:
        return "";
    default:
        return ".bmp";
    }
}

PictureFormat PageGenerator::FormatOf(int formatIndex) {
    switch (formatIndex) {
    case 0:
        return PictureFormat::Jpeg;
    case 1:
        return PictureFormat::Png;
    case 2:
        return PictureFormat::Gif;
    case 4:
        return PictureFormat::WebP;
    case 5:
        return PictureFormat::PalettePng;
    case AutomaticFormat:
        return PictureFormat::Png; // until chosen
    default:
        return PictureFormat::Bmp;
    }
}

int PageGenerator::SliceQuality(int areaQuality, int pageQuality, PictureFormat format) {
    if (areaQuality > 0) {
        return std::min(areaQuality, 100);
    }
    if (pageQuality > 0) {
        return std::min(pageQuality, 100);
    }
    return format == PictureFormat::WebP ? PictureWriter::WebPQuality : 100;
}

bool PageGenerator::IsSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (unsigned char ch : name) {
        if (ch < 0x20 || ch == 0x7F ||
            std::string_view("\\/:*?\"<>|").find(static_cast<char>(ch)) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool PageGenerator::IsSafeLink(const std::string& link) {
    if (link.empty()) {
        return false;
    }
    // Browsers drop tabs and line breaks inside an address and trim others at its ends,
    // so "java\tscript:" would still run: no control character is accepted at all.
    for (unsigned char ch : link) {
        if (ch < 0x20 || ch == 0x7F) {
            return false;
        }
    }
    // Leading spaces are trimmed by browsers as well; the scheme is what follows them.
    const std::size_t start = link.find_first_not_of(' ');
    if (start == std::string::npos) {
        return false;
    }
    // A relative path has no colon before its first "/", "?" or "#"; anything with one
    // there names a scheme (or looks like one) and must be one of the three.
    const std::size_t colon = link.find(':', start);
    const std::size_t end = link.find_first_of("/?#", start);
    if (colon == std::string::npos || (end != std::string::npos && end < colon)) {
        return true;
    }
    std::string scheme = link.substr(start, colon - start);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

namespace {

// An area of format "Automatyczny" learns its extension only when its slice is encoded:
// no area of a fixed format may have a name it could end up with, or which of the two
// files the folder keeps would depend on timing.
void RefuseChosenNameClashes(const std::vector<PageArea>& areas) {
    std::map<std::string, const PageArea*> fixed;
    for (const PageArea& a : areas) {
        if (!a.automatic) {
            fixed.emplace(a.file, &a);
        }
    }
    for (const PageArea& a : areas) {
        if (!a.automatic) {
            continue;
        }
        for (int format : {0, 1, 4}) {
            const auto it = fixed.find(a.file + PageGenerator::FormatExtension(format));
            if (it != fixed.end()) {
                throw TavelinError("Obszary " + a.defaultName + " i " + it->second->defaultName +
                                   " mogą zapisać ten sam plik „" + it->first +
                                   "”: format pierwszego wybiera program. Nadaj im różne "
                                   "nazwy plików.");
            }
        }
    }
}

} // namespace

bool PageGenerator::IsImageBase(const std::string& base) {
    // Every character is written into the page as it is: nothing that an attribute or an
    // address would read otherwise, and no query or fragment, which would swallow the
    // file name.
    for (unsigned char ch : base) {
        if (ch <= 0x20 || ch == 0x7F ||
            std::string_view("\"'<>\\`?#").find(static_cast<char>(ch)) != std::string_view::npos) {
            return false;
        }
    }
    std::string lower = base;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    std::size_t host = 0;
    if (lower.starts_with("https://")) {
        host = 8;
    } else if (lower.starts_with("http://")) {
        host = 7;
    } else {
        return false;
    }
    return host < base.size() && base[host] != '/';
}

TavelinError PageGenerator::ImageBaseRefused(const std::string& base) {
    return TavelinError("Adres obrazków „" + base +
                        "” nie jest pełnym adresem http:// ani https://. Podaj adres folderu z "
                        "obrazkami, np. https://example.com/obrazki/.");
}

std::string PageGenerator::ImageAddress(const std::string& base, const std::string& file,
                                        bool fullSize) {
    const std::string url = PageText::FileUrl(file, fullSize);
    if (base.empty()) {
        return url;
    }
    return LinkText(base) + (base.back() == '/' ? "" : "/") + url;
}

std::vector<PageArea> PageGenerator::PlanAreas(const TTabela& grid, const PageSettings& settings,
                                               int pictureWidth, int pictureHeight) {
    if (!grid.HasGrid()) {
        throw TavelinError("Nie ma linii cięcia: nie ma z czego wygenerować strony.");
    }
    if (settings.layout == PageSettings::Layout::Email && !settings.imageBase.empty() &&
        !IsImageBase(settings.imageBase)) {
        throw ImageBaseRefused(settings.imageBase);
    }
    // Where a line falls in the half-size picture: halves round up, so that the 1x files
    // of neighbouring areas share their edge.
    auto halfAt = [](int offset) { return (offset + 1) / 2; };
    std::vector<PageArea> areas;
    grid.ForEachPageArea([&](const AreaCells& cells) {
        const int c = cells.c0;
        const int r = cells.r0;
        PageArea area;
        area.cells = cells;
        area.left = grid.CutsX[c - 1];
        area.top = grid.CutsY[r - 1];
        area.right = grid.CutsX[area.cells.c1];
        area.bottom = grid.CutsY[area.cells.r1];
        area.defaultName = Decimal(area.cells.c1 - 1) + "-" + Decimal(r - 1);
        area.id = "d_" + Decimal(area.cells.c1) + "_" + Decimal(r);
        area.options = &grid.AreaOptions[c][r - 1];

        const std::string& given = area.options->FileName;
        if (!given.empty() && !IsSafeFileName(given)) {
            throw TavelinError("Obszar " + area.defaultName + " ma nieprawidłową nazwę pliku „" +
                               given +
                               "”. Nazwa nie może wskazywać innego folderu ani zawierać "
                               "znaków \\ / : * ? \" < > |.");
        }
        const std::string& link = area.options->Texts->Link;
        if (!area.options->NoImage && !link.empty() && !IsSafeLink(link)) {
            throw TavelinError("Obszar " + area.defaultName + " ma niedozwolony odnośnik „" + link +
                               "”. Dozwolone są adresy http, https, mailto i ścieżki "
                               "względne.");
        }
        if (area.right <= area.left || area.bottom <= area.top) {
            throw TavelinError("Obszar " + area.defaultName + " ma zerowy lub ujemny rozmiar (" +
                               Decimal(area.right - area.left) + " × " +
                               Decimal(area.bottom - area.top) +
                               " px). Popraw położenie linii cięcia.");
        }
        if (area.left < 0 || area.top < 0 || area.right > pictureWidth ||
            area.bottom > pictureHeight) {
            throw TavelinError("Obszar " + area.defaultName + " wykracza poza rysunek.");
        }
        const int format = area.options->Format < 0 ? settings.pageFormat : area.options->Format;
        area.format = FormatOf(format);
        area.automatic = format == AutomaticFormat;
        area.quality = SliceQuality(area.options->Quality, settings.quality, area.format);
        const std::string name = given.empty() ? area.defaultName : given;
        area.file = name + FormatExtension(format);
        if (settings.doubleDensity) {
            area.file2x = name + "@2x" + FormatExtension(format);
            const int x0 = grid.CutsX[1];
            const int y0 = grid.CutsY[1];
            area.width1x = std::max(1, halfAt(area.right - x0) - halfAt(area.left - x0));
            area.height1x = std::max(1, halfAt(area.bottom - y0) - halfAt(area.top - y0));
        }
        areas.push_back(std::move(area));
        return true;
    });
    RefuseChosenNameClashes(areas);
    if (settings.doubleDensity) {
        // A name given as "x@2x" would be overwritten by the full-size file of an area "x".
        std::map<std::string, const PageArea*> fullSize;
        for (const PageArea& a : areas) {
            fullSize.emplace(a.file2x, &a);
        }
        for (const PageArea& a : areas) {
            const auto clash = fullSize.find(a.file);
            if (clash != fullSize.end()) {
                throw TavelinError("Plik " + a.file + " obszaru " + a.defaultName +
                                   " byłby zastąpiony rysunkiem w podwójnej rozdzielczości "
                                   "obszaru " +
                                   clash->second->defaultName + ". Zmień nazwę pliku.");
            }
        }
    }
    return areas;
}

std::string PageGenerator::BuildPage(const TTabela& grid, const std::vector<PageArea>& areas,
                                     const PageSettings& settings, const std::string& caption) {
    if (settings.layout == PageSettings::Layout::Grid) {
        return GridPage(grid, areas, settings, caption);
    }
    if (settings.layout == PageSettings::Layout::Email) {
        return EmailPage::Build(grid, areas, settings, caption);
    }
    // A picture drawn for density 2 states every length at half, odd ones with their half
    // pixel, so the areas keep their exact shares and tile the page without gaps.
    const bool half = settings.doubleDensity;
    auto css = [half](int pixels) { return CssLength(pixels, half); };
    const bool table = settings.layout == PageSettings::Layout::Table;
    const int originX = grid.CutsX[1];
    const int originY = grid.CutsY[1];
    const int width = grid.CutsX[grid.CountX] - originX;
    const int height = grid.CutsY[grid.CountY] - originY;
    // Floats reassemble the picture unless an area spanning rows has smaller areas to
    // its left in those rows; then the boxes are placed absolutely.
    const bool floats = table || FloatsKeepTheGrid(areas, width, originX, originY);

    std::string body;
    std::string style;
    if (table) {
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
    } else if (floats) {
        body += "<div style=\"width:" + css(width) + "px;\">" + CRLF;
    } else {
        body += "<div style=\"position:relative;width:" + css(width) + "px;height:" + css(height) +
                "px;\">" + CRLF;
    }

    std::size_t next = 0;
    for (int r = 2; r <= grid.CountY; ++r) {
        if (table) {
            body += std::string("<tr>") + CRLF;
        }
        for (; next < areas.size() && areas[next].cells.r0 == r; ++next) {
            const PageArea& a = areas[next];
            const TOpis& o = *a.options;
            const std::string w = css(a.right - a.left);
            const std::string h = css(a.bottom - a.top);
            const std::string url = UrlEncode(a.file);
            const std::string url2x = PageText::FileUrl(a.file, true);
            if (table) {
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
                    body +=
                        " bgcolor=\"" + ColorToHtml(o.FillColor) + "\"" + TitleAttribute(o, true);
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
            } else {
                // The box shows the slice as its background: the alternative text is its
                // accessible name, and a link wraps the whole box.
                std::string box = "<div id=\"" + a.id + "\"";
                if (!o.NoImage && !o.Texts->AltText.empty()) {
                    box += " role=\"img\" aria-label=\"" + AttributeText(o.Texts->AltText, true) +
                           "\"";
                }
                box += TitleAttribute(o, true) + "></div>";
                if (!o.NoImage && !o.Texts->Link.empty()) {
                    box = "<a href=\"" + LinkText(o.Texts->Link) + "\">" + box + "</a>";
                }
                body += "  " + box + CRLF;
                style += "  #" + a.id + " {" + CRLF;
                if (o.NoImage) {
                    style += "    background:" + ColorToHtml(o.FillColor) + ";" + CRLF;
                } else {
                    style += "    background:url(" + url + ") no-repeat;" + CRLF;
                    // Where the box's edges fall between device pixels, a browser may round
                    // the box and the image by different rules and leave a line of page
                    // background beside it; an image repeated to fit a whole number of
                    // times (once) fills the box as drawn. A browser that does not know the
                    // value keeps the line above.
                    style += std::string("    background-repeat:round;") + CRLF;
                    if (half) {
                        style += "    background-image:image-set(url(" + url + ") 1x, url(" +
                                 url2x + ") 2x);" + CRLF;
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
        }
        if (table) {
            body += std::string("</tr>") + CRLF;
        }
    }
    body += table ? std::string("</table>") + CRLF : std::string("</div>");

    std::string page;
    auto line = [&page](const std::string& text) { page += text + CRLF; };
    line("<html>");
    line("<head>");
    line("  <meta name=\"Generator\" content=\"" + HtmlEscape(caption) + "\" />");
    line(PageText::TitleLine(settings.title, true));
    line("  <style type=\"text/css\">");
    line("   body {");
    line("    margin:0px;");
    line("    padding:0px;");
    line("    background:" + ColorToHtml(settings.background) + ";");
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

std::vector<std::size_t> PageGenerator::WrittenAreas(const std::vector<PageArea>& areas) {
    // Areas sharing a file: the one later in output order wins, so only it is written.
    std::map<std::string, std::size_t> lastWriter;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        lastWriter[areas[i].file] = i;
    }
    std::vector<std::size_t> written;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (lastWriter[areas[i].file] == i) {
            written.push_back(i);
        }
    }
    return written;
}

PageResult PageGenerator::GeneratePage(const TTabela& grid, const std::filesystem::path& pagePath,
                                       const Bitmap& picture, const PageSettings& settings,
                                       const std::string& caption, const Progress& progress,
                                       int threads) {
    std::vector<PageArea> areas = PlanAreas(grid, settings, picture.width(), picture.height());
    const std::filesystem::path folder = pagePath.parent_path();
    // Slices written for a caller that flushes later are flushed with the folder.
    const AtomicFile::Deferred flushLater = AtomicFile::FlushLater::Active();

    const std::vector<std::size_t> jobs = WrittenAreas(areas);

    const int total = static_cast<int>(jobs.size());
    std::atomic<std::uint64_t> bytes{0};
    std::mutex reportLock;
    int done = 0;
    std::vector<SliceOutcome> outcomes(areas.size());
    // The jobs go in output order, so the first failing job is the first failing area.
    RunJobs(jobs.size(), threads, [&](std::size_t k) {
        const AtomicFile::FlushLater scope(flushLater);
        const PageArea& a = areas[jobs[k]];
        outcomes[jobs[k]] = SliceEncoder::Write(picture.view(a.left, a.top, a.right, a.bottom), a,
                                                settings.targetSsim, folder);
        bytes += outcomes[jobs[k]].bytes;
        std::lock_guard lock(reportLock);
        ++done;
        if (progress) {
            progress(done, total);
        }
    });

    SliceEncoder::NameChosenFiles(areas, jobs, outcomes);
    const std::string page = BuildPage(grid, areas, settings, caption);
    if (flushLater != AtomicFile::Deferred::None) {
        // The slices reach the disk before the page that names them.
        AtomicFile::SyncFileSystem(folder);
    }
    AtomicFile::writeAll(pagePath, page);
    return PageResult{static_cast<int>(areas.size()), FilesOf(total, settings), bytes + page.size(),
                      SliceEncoder::LowestSsim(areas, jobs, outcomes)};
}

int PageGenerator::FilesOf(int writtenAreas, const PageSettings& settings) {
    return settings.doubleDensity ? 2 * writtenAreas : writtenAreas;
}

} // namespace tavelin
