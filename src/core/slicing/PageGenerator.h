#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "picture/PictureWriter.h"
#include "pixels/Bitmap.h"
#include "slicing/PageSettings.h"
#include "slicing/SliceFormats.h"
#include "slicing/TTabela.h"
#include "util/TavelinError.h"

namespace tavelin {

// One area of the page, in output order.
struct PageArea {
    AreaCells cells;
    int left = 0, top = 0, right = 0, bottom = 0; // picture pixels, right/bottom exclusive
    std::string id;                               // d_<last column>_<first row>
    std::string defaultName;                      // <last column - 1>-<first row - 1>
    std::string file;                             // file name written, with extension
    std::string file2x;            // density 2: the full-size file; the file above is half size
    int width1x = 0, height1x = 0; // density 2: the half-size file's pixels
    PictureFormat format = PictureFormat::Jpeg;
    int quality = 100;      // JPEG or WebP quality
    bool automatic = false; // "Automatyczny": file lacks its extension until the format is chosen
    const TOpis* options = nullptr;
};

struct PageResult {
    int areas = 0;
    int files = 0;           // distinct slice files written
    std::uint64_t bytes = 0; // slices and page together
    double lowestSsim = 1.0; // of the files "Automatyczny" chose
};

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

    // The files written for so many areas' slices.
    static int FilesOf(int writtenAreas, const PageSettings& settings);

    // Whether an e-mail page's image address is an absolute http:// or https:// address
    // that can stand before a file name; and the refusal of one that is not.
    static bool IsImageBase(const std::string& base);
    static TavelinError ImageBaseRefused(const std::string& base);
    // A slice's address in src: its file name (fullSize: its density-2 file's), after the
    // image address when there is one, with a "/" between them unless the address ends
    // with one.
    static std::string ImageAddress(const std::string& base, const std::string& file,
                                    bool fullSize = false);

    // "#rrggbb" from a 00BBGGRR colour, system colours taken as they are.
    static std::string ColorToHtml(std::uint32_t color);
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
