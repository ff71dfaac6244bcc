#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "slicing/PageSettings.h"

namespace tavelin {

struct PageArea;
class TTabela;

// The page of the e-mail layout: one table as in the TABLE layout, written for mail
// clients, which drop style blocks, classes and often <body>, and honour few CSS
// properties. Every style is inline; the tables are role="presentation" without padding,
// spacing or border; every cell and image states its width and height; images are blocks
// without a border, so no line box adds a gap under them; coloured boxes are cells with
// bgcolor. The picture's table sits centred in a full-width table that carries the page's
// background. Each image cell has its area's mean colour, and alternative texts a style
// readable on it, for clients that block images. The page is UTF-8 and says so; its head
// holds what mail clients need (viewport, no reformatting on Apple devices, Outlook at 96
// DPI, light colours only). With an image address, every src is an absolute address.
//
// Density 2: each area's one full-size file, shown at half size by its attributes.
// Fluid: at most the picture's width, scaled down on narrower screens; Outlook for
// Windows, which knows no max-width, is held at the picture's width by conditional
// comments.
class EmailPage {
public:
    // The address of an area's file in src.
    using Address = std::function<std::string(const PageArea&)>;

    static std::string Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption);
    // The page with src addresses of its own (a message's cid: parts).
    static std::string Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption,
                             const Address& address);

    // Gmail shows only the beginning of a message whose HTML is longer than this.
    static constexpr std::uint64_t GmailClipBytes = 102 * 1024;
    // The warning for an e-mail page of so many bytes of HTML, with what its images weigh;
    // empty when Gmail shows it whole.
    static std::string SizeWarning(std::uint64_t htmlBytes, std::uint64_t imageBytes);

    // "#000000" or "#ffffff", whichever stands out more from a 00BBGGRR background (by
    // WCAG contrast, at least 4.5 : 1 for every background).
    static std::string TextColourOn(std::uint32_t background);
    // The WCAG contrast ratio of two 00BBGGRR colours, 1 to 21.
    static double Contrast(std::uint32_t a, std::uint32_t b);
};

} // namespace tavelin
