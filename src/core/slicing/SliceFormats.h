#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "picture/PictureWriter.h"

#include "i18n/Translate.h"

namespace tavelin {

// One format a page or an area may give its slices.
struct SliceFormat {
    int index = 0;                              // in projects, page settings and area options
    PictureFormat picture = PictureFormat::Bmp; // the encoder; "Automatyczny" plans PNG
                                                // until its slice is chosen
    bool automatic = false;      // "Automatyczny": the format is chosen for each slice
    bool chosenByAuto = false;   // "Automatyczny" may write a slice in it
    const char* extension = "";  // of its files; empty where the chosen format's is taken
    const char* cliName = "";    // the word of tavelin-slice's --format
    const char* caption = "";    // in the page's and the area's format lists (UTF-8)
    const char* shortName = "";  // of a written slice in the page weight's texts (UTF-8)
    bool takesQuality = false;   // whether its files are written at a quality
    int defaultQuality = 100;    // when neither the area nor the page sets one (the quality
                                 // box's value for the formats that take none)
    bool inEmail = false;        // every common mail program shows it
    const char* notShownBy = ""; // what mail programs do with it, after "którego " (UTF-8)
};

// The slice formats, by index. A new format is a new row at the end: the indices are
// stored in projects.
inline constexpr std::array<SliceFormat, 8> SliceFormatTable{{
    {.index = 0,
     .picture = PictureFormat::Jpeg,
     .chosenByAuto = true,
     .extension = ".jpg",
     .cliName = "jpeg",
     .caption = TAVELIN_TR_NOOP("Pliki JPEG"),
     .shortName = "JPEG",
     .takesQuality = true,
     .inEmail = true},
    {.index = 1,
     .picture = PictureFormat::Png,
     .chosenByAuto = true,
     .extension = ".png",
     .cliName = "png",
     .caption = TAVELIN_TR_NOOP("Pliki PNG"),
     .shortName = "PNG",
     .inEmail = true},
    {.index = 2,
     .picture = PictureFormat::Gif,
     .extension = ".gif",
     .cliName = "gif",
     .caption = TAVELIN_TR_NOOP("Pliki GIF"),
     .shortName = "GIF",
     .inEmail = true},
    {.index = 3,
     .picture = PictureFormat::Bmp,
     .extension = ".bmp",
     .cliName = "bmp",
     .caption = TAVELIN_TR_NOOP("Pliki BMP"),
     .shortName = "BMP",
     .notShownBy = TAVELIN_TR_NOOP("Gmail pokazuje w złych kolorach")},
    {.index = 4,
     .picture = PictureFormat::WebP,
     .chosenByAuto = true,
     .extension = ".webp",
     .cliName = "webp",
     .caption = TAVELIN_TR_NOOP("Pliki WebP"),
     .shortName = "WebP",
     .takesQuality = true,
     .defaultQuality = PictureWriter::WebPQuality,
     .notShownBy = TAVELIN_TR_NOOP("nie pokazuje Outlook dla Windows")},
    {.index = 5,
     .picture = PictureFormat::PalettePng,
     .chosenByAuto = true,
     .extension = ".png",
     .cliName = "png8",
     .caption = TAVELIN_TR_NOOP("Pliki PNG (paleta)"),
     .shortName = TAVELIN_TR_NOOP("PNG z paletą"),
     .inEmail = true},
    {.index = 6,
     .picture = PictureFormat::Png,
     .automatic = true,
     .extension = "",
     .cliName = "auto",
     .caption = TAVELIN_TR_NOOP("Automatyczny"),
     .shortName = TAVELIN_TR_NOOP("Automatyczny"),
     .inEmail = true},
    {.index = 7,
     .picture = PictureFormat::Avif,
     .chosenByAuto = true,
     .extension = ".avif",
     .cliName = "avif",
     .caption = TAVELIN_TR_NOOP("Pliki AVIF"),
     .shortName = "AVIF",
     .takesQuality = true,
     .defaultQuality = PictureWriter::AvifQuality,
     .notShownBy = TAVELIN_TR_NOOP("nie pokazuje Outlook dla Windows")},
}};

// Look-ups in SliceFormatTable.
class SliceFormats {
public:
    static constexpr int Automatic = 6;

    // The row of a format index. Any other number (a project file may hold one) gives
    // BMP's row: such areas have always been written as BMP.
    static constexpr const SliceFormat& ByIndex(int index) {
        return index >= 0 && index < static_cast<int>(SliceFormatTable.size())
                   ? SliceFormatTable[static_cast<std::size_t>(index)]
                   : SliceFormatTable[3];
    }
    // The row of the format an encoder wrote (never "Automatyczny").
    static constexpr const SliceFormat& Of(PictureFormat format) {
        for (const SliceFormat& row : SliceFormatTable) {
            if (!row.automatic && row.picture == format) {
                return row;
            }
        }
        return SliceFormatTable[3];
    }
    // The row of a --format word; nullptr for any other word.
    static constexpr const SliceFormat* ByCliName(std::string_view name) {
        for (const SliceFormat& row : SliceFormatTable) {
            if (name == row.cliName) {
                return &row;
            }
        }
        return nullptr;
    }
};

namespace slice_formats_check {
constexpr bool IndicesArePositions() {
    for (std::size_t i = 0; i < SliceFormatTable.size(); ++i) {
        if (SliceFormatTable[i].index != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(IndicesArePositions(), "a row's index is its place in the table");
constexpr bool EveryEncoderHasARow() {
    for (PictureFormat format :
         {PictureFormat::Jpeg, PictureFormat::Png, PictureFormat::Gif, PictureFormat::Bmp,
          PictureFormat::WebP, PictureFormat::PalettePng, PictureFormat::Avif}) {
        if (SliceFormats::Of(format).picture != format) {
            return false;
        }
    }
    return true;
}
static_assert(EveryEncoderHasARow(), "every written slice finds its row");
static_assert(SliceFormatTable[3].picture == PictureFormat::Bmp, "ByIndex falls back to BMP");
static_assert(SliceFormats::ByIndex(SliceFormats::Automatic).automatic);
} // namespace slice_formats_check

} // namespace tavelin
