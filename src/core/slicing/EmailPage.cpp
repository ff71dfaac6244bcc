#include "slicing/EmailPage.h"

#include "slicing/PageArea.h"
#include "slicing/PageMarkup.h"
#include "slicing/PageText.h"
#include "slicing/TTabela.h"

#include <cmath>
#include <cstdio>

namespace tavelin {

namespace {

double Luminance(std::uint32_t colour) {
    auto channel = [](std::uint32_t value) {
        const double c = static_cast<double>(value & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour) + 0.7152 * channel(colour >> 8) +
           0.0722 * channel(colour >> 16);
}

// A share of the picture's width in percent, to four decimals without trailing zeros.
std::string Percent(int part, int whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", 100.0 * part / whole);
    std::string percent = text;
    while (percent.back() == '0') {
        percent.pop_back();
    }
    if (percent.back() == '.') {
        percent.pop_back();
    }
    return percent + "%";
}

// What Outlook for Windows needs to show the message at 96 DPI, whatever the screen's
// scaling: without it, it scales the images but not the table.
constexpr const char* OfficeSettings =
    "  <!--[if mso]><noscript><xml><o:OfficeDocumentSettings><o:PixelsPerInch>96</"
    "o:PixelsPerInch></o:OfficeDocumentSettings></xml></noscript><![endif]-->";

constexpr const char* TableAttributes = " cellpadding=\"0\" cellspacing=\"0\" border=\"0\"";

} // namespace

std::string EmailPage::SizeWarning(std::uint64_t htmlBytes, std::uint64_t imageBytes) {
    if (htmlBytes <= GmailClipBytes) {
        return {};
    }
    auto kilobytes = [](std::uint64_t bytes) {
        return PageText::Decimal(static_cast<long long>((bytes + 1023) / 1024));
    };
    return "Kod HTML strony ma " + kilobytes(htmlBytes) +
           " KB: Gmail obcina wiadomości dłuższe niż 102 KB i pokazuje tylko ich początek. "
           "Obrazki ważą razem " +
           kilobytes(imageBytes) + " KB.";
}

double EmailPage::Contrast(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string EmailPage::TextColourOn(std::uint32_t background) {
    return Contrast(background, 0x000000) >= Contrast(background, 0xFFFFFF) ? "#000000" : "#ffffff";
}

std::string EmailPage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption) {
    return Build(grid, areas, settings, caption, [&settings](const PageArea& a) {
        return PageText::ImageAddress(settings.imageBase, a.file);
    });
}

std::string EmailPage::Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption,
                             const Address& address) {
    const bool half = settings.doubleDensity;
    const bool fluid = settings.fluid;
    auto css = [half](int pixels) { return PageText::CssLength(pixels, half); };
    const int width = grid.CutsX[grid.CountX] - grid.CutsX[1];
    // A fluid cell's width is its share of the picture's; its height comes from its image.
    auto cellSize = [&](const PageArea& a) {
        if (fluid) {
            return " width=\"" + Percent(a.right - a.left, width) + "\"";
        }
        return " width=\"" + css(a.right - a.left) + "\" height=\"" + css(a.bottom - a.top) + "\"";
    };
    const std::string background = PageText::ColorToHtml(settings.background);

    PageMarkup::Lines head;
    head("  <meta name=\"x-apple-disable-message-reformatting\">");
    head("  <meta name=\"color-scheme\" content=\"light\">");
    head("  <meta name=\"supported-color-schemes\" content=\"light\">");
    head(OfficeSettings);
    PageMarkup::Lines page;
    PageMarkup::Head(page, PageMarkup::Doctype::Html5, caption, settings.title, true, head.text);
    // The Office settings above are in Outlook's namespace "o".
    const std::string html = "<html lang=\"pl\">";
    page.text.replace(page.text.find(html), html.size(),
                      "<html lang=\"pl\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">");
    page("<body style=\"margin:0;padding:0;background:" + background + "\" bgcolor=\"" +
         background + "\">");
    // Many clients drop <body> and its colour: the wrapper carries it.
    page("<table role=\"presentation\" width=\"100%\"" + std::string(TableAttributes) +
         " bgcolor=\"" + background + "\" style=\"background-color:" + background + "\">");
    page("<tr>");
    page("<td align=\"center\" valign=\"top\">");
    const std::string fixedWidth = css(width);
    if (fluid) {
        page("<!--[if mso]><table role=\"presentation\" width=\"" + fixedWidth + "\"" +
             TableAttributes + " align=\"center\"><tr><td><![endif]-->");
        page("<table role=\"presentation\" width=\"100%\"" + std::string(TableAttributes) +
             " align=\"center\" style=\"width:100%;max-width:" + fixedWidth + "px\">");
    } else if (half && width % 2 != 0) {
        // Centred, a width with half a pixel would put every slice half a device pixel off
        // on a screen of density 2: a box of whole pixels is centred instead.
        page("<table role=\"presentation\" width=\"" + PageText::Decimal((width + 1) / 2) + "\"" +
             TableAttributes + " align=\"center\"><tr><td align=\"left\" valign=\"top\">");
        page("<table role=\"presentation\" width=\"" + fixedWidth + "\"" + TableAttributes + ">");
    } else {
        page("<table role=\"presentation\" width=\"" + fixedWidth + "\"" + TableAttributes +
             " align=\"center\">");
    }
    // As in the TABLE layout: a column that is no area of its own gets its width here, or
    // the client shares the spans across it out by its own rules.
    if (!PageText::EveryColumnHasAnArea(grid, areas)) {
        page("<colgroup>");
        for (int c = 2; c <= grid.CountX; ++c) {
            const int column = grid.CutsX[c] - grid.CutsX[c - 1];
            page("  <col width=\"" + (fluid ? Percent(column, width) : css(column)) + "\">");
        }
        page("</colgroup>");
    }
    PageMarkup::Rows(page.text, grid, areas, [&](const PageArea& a) {
        const TOpis& o = *a.options;
        std::string cell = "  <td" + PageMarkup::Spans(a) + " valign=\"top\"";
        if (o.NoImage) {
            // No text in the cell, and no line height either: clients that give an empty
            // cell a line of text would make a thin box taller. A fluid box is as tall as
            // its padding, a share of its width.
            cell += " bgcolor=\"" + PageText::ColorToHtml(o.FillColor) + "\"" +
                    PageText::TitleAttribute(o, false) + cellSize(a) +
                    " style=\"font-size:0;line-height:0\">";
            if (fluid) {
                cell += "<div style=\"padding-top:" + Percent(a.bottom - a.top, a.right - a.left) +
                        "\"></div>";
            }
            page(cell + "</td>");
            return;
        }
        // With images blocked the cell shows the area's mean colour, and the alternative
        // text a colour that can be read on it.
        const std::string mean = PageText::ColorToHtml(a.average);
        cell += cellSize(a) + " bgcolor=\"" + mean + "\">";
        std::string img = "<img src=\"" + address(a) + "\"" + PageText::ImageTexts(o, false);
        img += " width=\"" + css(a.right - a.left) + "\"";
        if (!fluid) {
            img += " height=\"" + css(a.bottom - a.top) + "\"";
        }
        img += " border=\"0\" style=\"display:block";
        if (fluid) {
            img += ";width:100%";
        }
        if (!o.Texts->AltText.empty()) {
            img +=
                ";font-family:Arial,Helvetica,sans-serif;font-size:13px;line-height:16px;color:" +
                TextColourOn(a.average);
        }
        img += "\">";
        page(cell + PageMarkup::Linked(o.Texts->Link, img, " style=\"display:block\"") + "</td>");
    });
    page("</table>");
    if (fluid) {
        page("<!--[if mso]></td></tr></table><![endif]-->");
    } else if (half && width % 2 != 0) {
        page("</td></tr></table>");
    }
    page("</td>");
    page("</tr>");
    page("</table>");
    PageMarkup::End(page);
    return page.text;
}

} // namespace tavelin
