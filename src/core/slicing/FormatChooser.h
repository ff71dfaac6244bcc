#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "picture/PictureWriter.h"
#include "pixels/PixelView.h"

namespace tavelin {

// The file "Automatyczny" gives one area.
struct FormatChoice {
    PictureFormat format = PictureFormat::Png;
    int quality = 0;   // JPEG, WebP or AVIF quality; 0 for the PNG formats
    std::string bytes; // the file
    double ssim = 1.0; // of the file decoded again against the area, on luma
    bool singleColour = false;
};

// The file an area would have without "Automatyczny": JPEG or WebP at a quality. For
// the page's other formats JPEG stands in: the chooser tries lossless PNG where it
// can be lighter, and a photograph's BMP or GIF is heavier than its JPEG.
struct PlainFile {
    PictureFormat format = PictureFormat::Jpeg;
    int quality = 100;
    bool webp = true; // whether WebP may be chosen: not in e-mail, which many clients never show
};

// Picks, for one area, the smallest file among palette PNG, PNG, JPEG, WebP and, when the
// caller asks, AVIF whose
// decoded pixels keep the area's look, or the area's plain file (the page's own format
// at its quality) when that is smaller. The look is kept when, on BT.601 luma, the mean
// SSIM with Gaussian windows is at least the target and no block of about 32 × 32
// windows loses more than BlockLoss times what the whole may lose (grain lowers every
// block alike, damage in one place one block), and when the mean absolute difference of
// each chroma channel (Cb, Cr) averaged over tiles of 4 × 4 pixels is at most two levels.
// The lowest JPEG, WebP and AVIF qualities that do so are found over 1..100 by a search that
// opens at a likely quality and closes its bracket by bisection. GIF is never chosen. The
// choice depends on the pixels alone, so every thread and run gives the same bytes.
class FormatChooser {
public:
    static constexpr double DefaultTarget = 0.985;
    static constexpr double LowestTarget = 0.90;
    static constexpr double MaxChromaDifference = 2.0;
    static constexpr double BlockLoss = 4.0;

    // Throws TavelinError when an encoder fails. When cancel is set while it works it
    // returns early with no bytes. avifCandidate: AVIF is tried too (pages for browsers;
    // mail programs do not show it).
    static FormatChoice Choose(const PixelView& pixels, double targetSsim,
                               const std::atomic<bool>* cancel = nullptr, PlainFile plain = {},
                               bool avifCandidate = false);

    // Whether every pixel has one colour (the fourth byte aside).
    static bool IsSingleColour(const PixelView& pixels);
    // A target as the page takes it: one in 0..2 clamped to 0.90..1.0; any other, or no
    // number, the default.
    static double ClampTarget(double target);
};

} // namespace tavelin
