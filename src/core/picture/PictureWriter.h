#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "pixels/PixelView.h"

namespace tavelin {

// Output picture formats. The format indices of projects and page settings are
// SliceFormatTable's, which names the encoder of each.
enum class PictureFormat {
    Jpeg = 0,
    Png = 1,
    Gif = 2,
    Bmp = 3,
    WebP = 4,
    PalettePng = 5,
    Avif = 6
};

// Encoders for the seven output formats. Each writes through a temporary file that
// replaces the target only when complete, and throws TavelinError with the reason.
class PictureWriter {
public:
    // WebP slices are lossy at this quality; JPEG slices take the caller's.
    static constexpr int WebPQuality = 90;
    // libwebp's effort (0..6) of encodeWebP: 2 runs at nearly twice the speed of the
    // default 4, for files a few percent larger or smaller.
    static constexpr int TrialWebPMethod = 2;
    // AVIF slices take this quality when neither the area nor the page sets one.
    static constexpr int AvifQuality = 80;
    // libaom's effort as libavif scales it (0 slowest .. 10 fastest). At 9 a slice of
    // 600 × 400 takes about 15 ms on one core, a third of 7's time and a ninth of 6's, for
    // files within a few percent of theirs; rav1e and SVT-AV1 are slower and heavier still.
    static constexpr int AvifSpeed = 9;
    // The largest side libaom encodes.
    static constexpr int AvifMaxDimension = 65536;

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

    // AVIF by libaom at the given quality 0..100 (clamped; 100 is the finest quantiser,
    // not lossless), 4:2:0, 8 bits, sRGB, without alpha. One thread: libaom's files
    // differ with its thread count, and pages encode their slices in parallel anyway.
    static void writeAvif(const PixelView& pixels, const std::filesystem::path& path, int quality);

    // 8-bit palette PNG (see PalettePng).
    static void writePalettePng(const PixelView& pixels, const std::filesystem::path& path);

    // JPEG and AVIF at jpegQuality, WebP at webpQuality, the others as their writers above.
    static void write(const PixelView& pixels, const std::filesystem::path& path,
                      PictureFormat format, int jpegQuality, int webpQuality = WebPQuality);
    // The number of bytes write() would put in the file, found by encoding without
    // keeping the result.
    static std::uint64_t encodedSize(const PixelView& pixels, PictureFormat format, int jpegQuality,
                                     int webpQuality = WebPQuality);

    // Files in memory, for trying qualities: baseline JPEG with Huffman tables fitted to
    // the picture (smaller than writeJpeg's standard tables, the same look), its chroma at
    // half resolution or, with fullChroma, at full; and lossy WebP. Throw TavelinError when
    // the encoder fails.
    static std::string encodeJpeg(const PixelView& pixels, int quality, bool fullChroma = false);
    // method: libwebp's effort, -1 its default as writeWebP takes it.
    static std::string encodeWebP(const PixelView& pixels, int quality,
                                  int method = TrialWebPMethod);
    // writeAvif's file in memory.
    static std::string encodeAvif(const PixelView& pixels, int quality);
    // writePng's file in memory, or an empty string as soon as it grows past limit bytes.
    static std::string encodePng(const PixelView& pixels, std::uint64_t limit);
};

} // namespace tavelin
