#pragma once

#include <cstdint>
#include <string>

namespace tavelin {

// The page-wide choices of the "Dokument" page; the project file keeps them all.
struct PageSettings {
    // The numbers are the project file's (key Tryb).
    enum class Layout { Div = 0, Table = 1, Grid = 2, Email = 3 };

    Layout layout = Layout::Div;
    int pageFormat = 0;           // format index used by areas whose Format is -1
    bool cellWidth = true;        // TABLE: width and height on each cell
    bool cellVAlign = true;       // TABLE: valign="top" on each cell
    bool imgWidth = true;         // TABLE: width and height on each image
    std::uint32_t background = 0; // page background, 00BBGGRR
    int quality = 0;              // JPEG and WebP quality 1..100; 0: JPEG 100, WebP 90
    double targetSsim = 0.985;    // the look "Automatyczny" keeps: SSIM 0.90..1.0
    bool fluid = false;           // GRID: tracks in fractions, the page scales with the window
    bool doubleDensity = false;   // the picture is drawn for screens of density 2
    std::string imageBase;        // e-mail: absolute http(s) address before each slice's name
    std::string title;            // the page's <title>; empty: a placeholder
    bool avifInAutomatic = true;  // "Automatyczny" may choose AVIF (the weight benchmark
                                  // compares pages without it)

    bool operator==(const PageSettings&) const = default;
};

} // namespace tavelin
