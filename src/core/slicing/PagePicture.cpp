/*
 * Makes a page from a picture file by one of two routes, fixed when the file is opened: rows
 * streamed from a reader, or a bitmap held whole. The row reader's pointer is the switch between
 * them, and both routes take the same page arguments.
 */
#include "slicing/PagePicture.h"

#include "slicing/StreamingSlicer.h"

namespace tavelin {

PagePicture PagePicture::Open(const std::filesystem::path& path, const PictureLimits& limits) {
    PagePicture picture;
    picture.rows_ = PictureRowReader::open(path, limits);
    if (!picture.rows_) {
        picture.whole_ = PictureReader::readFile(path, limits);
    }
    picture.memoryLimit_ = limits.maxPixelBytes;
    return picture;
}

PageResult PagePicture::GeneratePage(const TTabela& grid, const std::filesystem::path& pagePath,
                                     const PageSettings& settings, const std::string& caption,
                                     int threads) {
    // The memory limit matters only to the streaming route.
    return rows_ ? StreamingSlicer::GeneratePage(grid, pagePath, *rows_, settings, caption,
                                                 memoryLimit_, {}, threads)
                 : PageGenerator::GeneratePage(grid, pagePath, whole_, settings, caption, {},
                                               threads);
}

} // namespace tavelin
