#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "pixels/Bitmap.h"

namespace tavelin {

// Sizes above which a picture is refused before any pixel memory is allocated.
struct PictureLimits {
    int maxWidth = 30000;
    int maxHeight = 30000;
    std::uint64_t maxPixelBytes = std::uint64_t{1} << 30; // 1 GiB of 32-bit pixels
    // Pixels a metafile may draw in all, counted before drawing: about a second's work.
    std::uint64_t maxDrawPixels = std::uint64_t{1} << 30;
};

// Reads picture files into opaque 32-bit bitmaps (0 in the fourth byte). The decoder is
// chosen by the file's extension in any letter case. Failures throw TavelinError with
// a Polish message naming the file.
class PictureReader {
public:
    static Bitmap readFile(const std::filesystem::path& path, const PictureLimits& limits = {});
    // The same for a file's contents already in memory; name gives the extension and
    // the name in messages.
    static Bitmap readData(const std::uint8_t* data, std::size_t size,
                           const std::filesystem::path& name, const PictureLimits& limits = {});
    // Which decoder readFile would use, by the extension and then, for the common
    // formats, by the file's first bytes (at least 8 of them when the file has them).
    enum class RowFormat { None, Jpeg, Png };
    static RowFormat rowFormatOf(const std::filesystem::path& path, const std::uint8_t* head,
                                 std::size_t size);
    // Takes "jpg" or ".jpg" in any letter case.
    static bool isSupportedExtension(std::string_view extension);

    // One format readFile reads: a short name ("TIFF", "PCX") and its extensions, lower
    // case without the dot.
    struct ReadableFormat {
        std::string_view name;
        std::vector<std::string_view> extensions;
    };
    // Every readable extension exactly once, grouped by format, in the readers' order.
    static std::vector<ReadableFormat> readableFormats();
};

} // namespace tavelin
