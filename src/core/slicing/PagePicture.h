#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "picture/PictureReader.h"
#include "picture/PictureRowReader.h"
#include "pixels/Bitmap.h"
#include "slicing/PageGenerator.h"

namespace tavelin {

// A picture to make a page of: read by rows while its slices are encoded when its file
// keeps its rows in order (StreamingSlicer), otherwise read whole first (PageGenerator).
class PagePicture {
public:
    // Opens the file, reading it whole when it cannot be read by rows. Throws TavelinError
    // with PictureReader's messages.
    static PagePicture Open(const std::filesystem::path& path, const PictureLimits& limits);

    int width() const { return rows_ ? rows_->width() : whole_.width(); }
    int height() const { return rows_ ? rows_->height() : whole_.height(); }

    // Rows read from a file that keeps no fourth byte leave it as it comes; for pages whose
    // every slice is a JPEG, which never reads it. A picture read whole is unaffected.
    void leaveFourthByte() {
        if (rows_) {
            rows_->leaveFourthByte();
        }
    }

    // The page of the picture, once: rows are read only once. The rows held at a time
    // stay within the limits' pixel bytes.
    PageResult GeneratePage(const TTabela& grid, const std::filesystem::path& pagePath,
                            const PageSettings& settings, const std::string& caption,
                            int threads = 0);

private:
    std::unique_ptr<PictureRowReader> rows_;
    Bitmap whole_;
    std::uint64_t memoryLimit_ = 0;
};

} // namespace tavelin
