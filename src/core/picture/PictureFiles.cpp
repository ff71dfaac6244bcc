/*
 * Chooses an output format from a file name's extension and hands the pixels to PictureWriter.
 * Saving a whole picture and saving a region share one extension lookup but differ on an unknown
 * extension: the first throws before anything is written, the second writes a Windows bitmap. The
 * folder browser uses a separate, wider list, so a listed name is not necessarily one that can be
 * saved.
 */
#include "picture/PictureFiles.h"

#include "i18n/Translate.h"
#include "util/TavelinError.h"
#include "util/TextCase.h"

#include <algorithm>
#include <string>

namespace tavelin {

namespace {

// Keeps the dot: "photo.JPG" gives ".jpg", and a name without an extension gives an empty string,
// which matches nothing.
std::string lowerExtension(const std::filesystem::path& name) {
    return asciiLower(name.extension().string());
}

constexpr std::string_view browserList[] = {".jpg",  ".jpeg", ".gif", ".png",  ".psd",
                                            ".bmp",  ".pcx",  ".tif", ".webp", ".avif",
                                            ".heic", ".heif", ".jxl", ".psb",  ".xcf"};

} // namespace

std::optional<PictureFormat> PictureFiles::pictureFormatFor(const std::filesystem::path& name) {
    const std::string extension = lowerExtension(name);
    if (extension == ".jpg" || extension == ".jpeg") {
        return PictureFormat::Jpeg;
    }
    if (extension == ".png") {
        return PictureFormat::Png;
    }
    if (extension == ".gif") {
        return PictureFormat::Gif;
    }
    if (extension == ".bmp") {
        return PictureFormat::Bmp;
    }
    return std::nullopt;
}

PictureFormat PictureFiles::regionFormatFor(const std::filesystem::path& name) {
    return pictureFormatFor(name).value_or(PictureFormat::Bmp);
}

void PictureFiles::savePicture(const Bitmap& picture, const std::filesystem::path& name,
                               int jpegQuality) {
    const std::optional<PictureFormat> format = pictureFormatFor(name);
    if (!format) {
        throw TavelinError(Tr(unsupportedFormatMessage.data()));
    }
    PictureWriter::write(picture.view(), name, *format, jpegQuality);
}

void PictureFiles::saveRegion(const Bitmap& picture, int left, int top, int width, int height,
                              const std::filesystem::path& name, int jpegQuality) {
    // copyRect takes edges rather than a size: left 10 and width 50 give a right edge of 60. The
    // last argument is the white that fills the parts outside.
    const Bitmap region = picture.copyRect(left, top, left + width, top + height, 0x00FFFFFF);
    PictureWriter::write(region.view(), name, regionFormatFor(name), jpegQuality);
}

// The span refers to a static array, so it stays valid for the whole run.
std::span<const std::string_view> PictureFiles::browserExtensions() {
    return browserList;
}

bool PictureFiles::isBrowserPicture(const std::filesystem::path& name) {
    const std::string extension = lowerExtension(name);
    return std::find(std::begin(browserList), std::end(browserList), extension) !=
           std::end(browserList);
}

} // namespace tavelin
