#pragma once

#include <filesystem>
#include <string>

#include "pixels/PixelView.h"

namespace tavelin {

// Output picture formats; the numbers are the indices the page settings, the area
// options and project files use.
enum class PictureFormat { Jpeg = 0, Png = 1, Gif = 2, Bmp = 3, WebP = 4 };

// Encoders for the five output formats. Each writes through a temporary file that
// replaces the target only when complete, and throws TavelinError with the reason.
class PictureWriter {
public:
    // WebP slices are lossy at this quality; JPEG slices take the caller's.
    static constexpr int WebPQuality = 90;

    // JPEG, baseline, quality on the IJG scale 1..100 (clamped).
    static void writeJpeg(const PixelView& pixels, const std::filesystem::path& path, int quality);
    // PNG, 8 bits per channel, RGB without alpha.
    static void writePng(const PixelView& pixels, const std::filesystem::path& path);
    // GIF with at most 256 colours: the exact colours when the picture has no more,
    // otherwise a palette chosen by libimagequant with its default dithering.
    static void writeGif(const PixelView& pixels, const std::filesystem::path& path);
    // Uncompressed Windows bitmap in the view's depth (32 keeps the fourth byte; 24).
    static void writeBmp(const PixelView& pixels, const std::filesystem::path& path);
    // Lossy WebP by libwebp at the given quality 0..100 (clamped), without alpha.
    static void writeWebP(const PixelView& pixels, const std::filesystem::path& path, int quality);

    static void write(const PixelView& pixels, const std::filesystem::path& path,
                      PictureFormat format, int jpegQuality);
};

} // namespace tavelin
