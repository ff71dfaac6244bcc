#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "picture/PictureWriter.h"
#include "pixels/Bitmap.h"
#include "slicing/PageArea.h"
#include "slicing/PagePlan.h"
#include "slicing/PageSettings.h"
#include "slicing/SliceFormats.h"
#include "slicing/TTabela.h"
#include "util/TavelinError.h"

namespace tavelin {

// Writes the slices of every area and the HTML page that reassembles them. The page is
// written last, and only when every slice was written; any failure throws TavelinError
// and leaves the page untouched.
class PageGenerator {
public:
    // Called with the number of slices written so far and the total; may be called from
    // worker threads, one call at a time.
    using Progress = std::function<void(int done, int total)>;

    static PageResult GeneratePage(const TTabela& grid, const std::filesystem::path& pagePath,
                                   const Bitmap& picture, const PageSettings& settings,
                                   const std::string& caption, const Progress& progress = {},
                                   int threads = 0);

    // The areas in output order, checked: names that would leave the page's folder,
    // addresses IsSafeLink refuses, empty areas and areas outside the picture are refused with
    // TavelinError.
    static std::vector<PageArea> PlanAreas(const TTabela& grid, const PageSettings& settings,
                                           int pictureWidth, int pictureHeight);
    // Indices of the areas whose slices are written, in output order: of areas sharing a
    // file name, only the last one.
    static std::vector<std::size_t> WrittenAreas(const std::vector<PageArea>& areas);
    // The page text for planned areas.
    static std::string BuildPage(const TTabela& grid, const std::vector<PageArea>& areas,
                                 const PageSettings& settings, const std::string& caption);

    // The files written for the slices of the written areas: two for an area with a
    // half-size file.
    static int FilesOf(const std::vector<PageArea>& areas, const std::vector<std::size_t>& written);
    // A fluid page without density 2 gives an area wider than this many pixels a half-size
    // file too, so that a telephone's screen loads no more than it shows.
    static constexpr int TelephoneWidth = 640;

    // An area as the window shows it, for messages: „logo” by its own file name, else by
    // its place, "300 × 280 px od punktu 0 : 280" (picture pixels, as the status bar).
    static std::string AreaName(const PageArea& area);

    // Whether an e-mail page's image address is an absolute http:// or https:// address
    // that can stand before a file name; and the refusal of one that is not.
    static bool IsImageBase(const std::string& base);
    static TavelinError ImageBaseRefused(const std::string& base);
    // The refusal of a format that some mail clients do not show (SliceFormat::inEmail), in an
    // e-mail page; pageFormat: the area takes the page's format.
    static TavelinError EmailFormatRefused(const PageArea& area, int formatIndex, bool pageFormat);
    // The format index of "Automatyczny", which picks a format for each area.
    static constexpr int AutomaticFormat = SliceFormats::Automatic;
    // The extension and the encoder of a format index, as SliceFormats gives them.
    static const char* FormatExtension(int formatIndex);
    static PictureFormat FormatOf(int formatIndex);
    // The JPEG or WebP quality of a slice: the area's own, else the page's, else the
    // format's default (SliceFormats); 1..100.
    static int SliceQuality(int areaQuality, int pageQuality, PictureFormat format);
    // Whether a user-given slice name stays inside the page's folder and is a legal file
    // name everywhere.
    static bool IsSafeFileName(const std::string& name);
    // Whether an area's address may go into a page: http, https, mailto or a relative
    // path, and no control characters.
    static bool IsSafeLink(const std::string& link);
};

} // namespace tavelin
