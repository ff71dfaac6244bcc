#include "slicing/PageGenerator.h"

#include "slicing/SliceEncoder.h"
#include "util/AtomicFile.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace tavelin {

namespace {

constexpr const char* CRLF = "\r\n";

std::string Decimal(long long value) {
    return std::to_string(value);
}

// Percent-encodes every byte outside letters, digits and "-._~", so that any legal file
// name is a valid URL in an attribute or in CSS url(). Plain names stay as they are.
std::string UrlEncode(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : name) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
            ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Text for a double-quoted attribute. Pages that declare no character set get every
// character outside ASCII as a numeric reference, so no browser guesses it wrong;
// malformed UTF-8 becomes U+FFFD there.
std::string AttributeText(const std::string& text, bool asciiOnly) {
    if (!asciiOnly) {
        return HtmlEscape(text);
    }
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += HtmlEscape(std::string(1, static_cast<char>(lead)));
            ++i;
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        std::uint32_t code = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
        bool valid = length > 0 && lead <= 0xF4 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = bytes[i + k];
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3Fu);
        }
        const std::uint32_t least = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
        if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += "&#65533;";
            ++i;
            continue;
        }
        out += "&#" + Decimal(code) + ";";
        i += length;
    }
    return out;
}

// An address for href: bytes outside ASCII percent-encoded as UTF-8, then escaped for the
// attribute. Only addresses IsSafeLink accepts get here.
std::string LinkText(const std::string& link) {
    static const char* hex = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char ch : link) {
        if (ch >= 0x80) {
            encoded += '%';
            encoded += hex[ch >> 4];
            encoded += hex[ch & 15];
        } else {
            encoded += static_cast<char>(ch);
        }
    }
    return HtmlEscape(encoded);
}

// " alt=..." and " title=..." for an image; an empty alternative text stays alt="".
std::string ImageTexts(const TOpis& o, bool asciiOnly) {
    std::string out = " alt=\"" + AttributeText(o.Texts->AltText, asciiOnly) + "\"";
    if (!o.Texts->Title.empty()) {
        out += " title=\"" + AttributeText(o.Texts->Title, asciiOnly) + "\"";
    }
    return out;
}

std::string TitleAttribute(const TOpis& o, bool asciiOnly) {
    return o.Texts->Title.empty() ? std::string()
                                  : " title=\"" + AttributeText(o.Texts->Title, asciiOnly) + "\"";
}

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

// Whether every column of the grid is, in some row, an area one column wide.
bool EveryColumnHasAnArea(const TTabela& grid, const std::vector<PageArea>& areas) {
    TTabela::Axis<bool> single{};
    for (const PageArea& area : areas) {
        if (area.cells.c0 == area.cells.c1) {
            single[area.cells.c0] = true;
        }
    }
    for (int c = 2; c <= grid.CountX; ++c) {
        if (!single[c]) {
            return false;
        }
    }
    return true;
}

// Areas whose top lies this far below the page's top are outside a first screen.
constexpr int FirstScreenHeight = 1080;

// The HTML5 page of the grid layout: one CSS grid whose tracks are the picture's columns
// and rows, every area placed by its grid lines, so merged blocks are spans and nothing
// depends on floats or absolute positions.
std::string GridPage(const TTabela& grid, const std::vector<PageArea>& areas,
                     const PageSettings& settings, const std::string& caption) {
    auto tracks = [](const TTabela::Axis<int>& cuts, int count) {
        std::string out;
        for (int i = 2; i <= count; ++i) {
            out += (i > 2 ? " " : "") + Decimal(cuts[i] - cuts[i - 1]) + "px";
        }
        return out;
    };
    const int originY = grid.CutsY[1];
    std::string page;
    auto line = [&page](const std::string& text) { page += text + CRLF; };
    line("<!DOCTYPE html>");
    line("<html lang=\"pl\">");
    line("<head>");
    line("  <meta charset=\"utf-8\">");
    line("  <meta name=\"generator\" content=\"" + HtmlEscape(caption) + "\">");
    line("  <title>[ #TITLE# ]</title>");
    line("  <style>");
    line("   body {");
    line("    margin:0;");
    line("    padding:0;");
    line("    background:" + PageGenerator::ColorToHtml(settings.background) + ";");
    line("   }");
    line("   .tavelin {");
    line("    display:grid;");
    line("    width:" + Decimal(grid.CutsX[grid.CountX] - grid.CutsX[1]) + "px;");
    line("    grid-template-columns:" + tracks(grid.CutsX, grid.CountX) + ";");
    line("    grid-template-rows:" + tracks(grid.CutsY, grid.CountY) + ";");
    line("   }");
    line("   .tavelin > img {");
    line("    display:block;");
    line("   }");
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
                          " src=\"" + UrlEncode(a.file) + "\"" + ImageTexts(o, false) +
                          " width=\"" + Decimal(a.right - a.left) + "\" height=\"" +
                          Decimal(a.bottom - a.top) + "\" style=\"" +
                          (linked ? std::string("display:block") : place) + "\"";
        if (a.top - originY >= FirstScreenHeight) {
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

std::vector<PageArea> PageGenerator::PlanAreas(const TTabela& grid, const PageSettings& settings,
                                               int pictureWidth, int pictureHeight) {
    if (!grid.HasGrid()) {
        throw TavelinError("Nie ma linii cięcia: nie ma z czego wygenerować strony.");
    }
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
        area.file = (given.empty() ? area.defaultName : given) + FormatExtension(format);
        areas.push_back(std::move(area));
        return true;
    });
    RefuseChosenNameClashes(areas);
    return areas;
}

std::string PageGenerator::BuildPage(const TTabela& grid, const std::vector<PageArea>& areas,
                                     const PageSettings& settings, const std::string& caption) {
    if (settings.layout == PageSettings::Layout::Grid) {
        return GridPage(grid, areas, settings, caption);
    }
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
        body += "<table width=\"" + Decimal(width) +
                "\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">" + CRLF;
        // A column that is no area of its own has its width only in the spans across it,
        // and browsers share a span's width out among its columns by their own rules, not
        // by the grid: such a table gets the width of every column up front.
        if (!EveryColumnHasAnArea(grid, areas)) {
            body += std::string("<colgroup>") + CRLF;
            for (int c = 2; c <= grid.CountX; ++c) {
                body +=
                    "  <col width=\"" + Decimal(grid.CutsX[c] - grid.CutsX[c - 1]) + "\" />" + CRLF;
            }
            body += std::string("</colgroup>") + CRLF;
        }
    } else if (floats) {
        body += "<div style=\"width:" + Decimal(width) + "px;\">" + CRLF;
    } else {
        body += "<div style=\"position:relative;width:" + Decimal(width) +
                "px;height:" + Decimal(height) + "px;\">" + CRLF;
    }

    std::size_t next = 0;
    for (int r = 2; r <= grid.CountY; ++r) {
        if (table) {
            body += std::string("<tr>") + CRLF;
        }
        for (; next < areas.size() && areas[next].cells.r0 == r; ++next) {
            const PageArea& a = areas[next];
            const TOpis& o = *a.options;
            const std::string w = Decimal(a.right - a.left);
            const std::string h = Decimal(a.bottom - a.top);
            const std::string url = UrlEncode(a.file);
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
                    body += "<img src=\"" + url + "\"" + ImageTexts(o, true);
                    if (settings.imgWidth) {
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
                }
                if (floats) {
                    style += std::string("    float:left;") + CRLF;
                } else {
                    style += std::string("    position:absolute;") + CRLF;
                    style += "    left:" + Decimal(a.left - originX) + "px;" + CRLF;
                    style += "    top:" + Decimal(a.top - originY) + "px;" + CRLF;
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
    line("  <title>[ #TITLE# ]</title>");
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
    std::atomic<std::size_t> nextJob{0};
    std::atomic<bool> failed{false};
    std::atomic<std::uint64_t> bytes{0};
    std::mutex reportLock;
    int done = 0;
    std::size_t failedArea = areas.size();
    std::string failure;
    std::vector<SliceOutcome> outcomes(areas.size());

    auto worker = [&] {
        const AtomicFile::FlushLater scope(flushLater);
        for (;;) {
            const std::size_t k = nextJob.fetch_add(1);
            if (k >= jobs.size() || failed.load()) {
                return;
            }
            const PageArea& a = areas[jobs[k]];
            try {
                outcomes[jobs[k]] = SliceEncoder::Write(
                    picture.view(a.left, a.top, a.right, a.bottom), a, settings.targetSsim, folder);
                bytes += outcomes[jobs[k]].bytes;
                std::lock_guard lock(reportLock);
                ++done;
                if (progress) {
                    progress(done, total);
                }
            } catch (const std::exception& e) {
                std::lock_guard lock(reportLock);
                if (jobs[k] < failedArea) { // report the first failing area in output order
                    failedArea = jobs[k];
                    failure = e.what();
                }
                failed = true;
            }
        }
    };

    int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    count = std::clamp(count, 1, std::max(1, total));
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < count; ++i) {
            pool.emplace_back(worker);
        }
    } catch (const std::system_error&) {
        // No thread to spare: the threads there are share the slices.
    }
    worker();
    for (std::thread& t : pool) {
        t.join();
    }
    if (failed) {
        throw TavelinError(failure);
    }

    SliceEncoder::NameChosenFiles(areas, jobs, outcomes);
    const std::string page = BuildPage(grid, areas, settings, caption);
    if (flushLater != AtomicFile::Deferred::None) {
        // The slices reach the disk before the page that names them.
        AtomicFile::SyncFileSystem(folder);
    }
    AtomicFile::writeAll(pagePath, page);
    return PageResult{static_cast<int>(areas.size()), total, bytes + page.size(),
                      SliceEncoder::LowestSsim(areas, jobs, outcomes)};
}

} // namespace tavelin
