/*
 * Feeds synthetic bitmaps to FormatChooser::Choose and checks the format, size and look of the
 * file it returns. Panel, Photo and Grainy build the input from fixed formulas and fixed seeds;
 * Decode turns the chosen bytes back into a Bitmap, and Compare measures that against the source.
 * The measurement is made apart from the chooser, so the SSIM a FormatChoice states can be held
 * against a second figure. Tests of ClampTarget, IsSingleColour and the cancel flag need no
 * decoding.
 */
#include "slicing/FormatChooser.h"

#include "picture/PictureReader.h"
#include "quality/GaussianSsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <webp/decode.h>

using namespace tavelin;

namespace {

// A flat interface panel: a background, a darker bar, a one-pixel border and a few
// pixels of an accent colour.
Bitmap Panel(int w, int h) {
    // Needs a width of at least 25 and a height of at least 5, since just the bar is guarded
    // against a short picture. At 90 × 40 the bar fills rows 10 to 29, the accent lies in row 35
    // and the border in row 39, so all four colours are present.
    Bitmap b(w, h);
    b.fill(0xFFF4F6F8);
    for (int y = 10; y < 30 && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.setPixel(x, y, 0xFF2D3A4A);
        }
    }
    for (int x = 0; x < w; ++x) {
        b.setPixel(x, h - 1, 0xFFC0C4CC);
    }
    for (int x = 5; x < 25; ++x) {
        b.setPixel(x, h - 5, 0xFFE8543C);
    }
    return b;
}

// Photograph-like: smooth waves of colour with grain.
Bitmap Photo(int w, int h) {
    Bitmap b(w, h);
    // The fixed seed makes the grain repeat from run to run. The standard leaves the algorithm of
    // normal_distribution to the library, so tests should rest on bounds and not on exact file
    // sizes.
    std::mt19937 random(11);
    std::normal_distribution<double> grain(0.0, 4.0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = x / 23.0, v = y / 17.0;
            // Captures the generator by reference, so the three calls for a pixel draw three
            // different grain values and the grain is coloured, not grey.
            auto channel = [&](double phase) {
                // The waves stay between 28 and 228, so grain with a deviation of 4 hardly ever
                // reaches the clamp. It must stay all the same: converting a negative double to an
                // unsigned integer is undefined.
                const double value = 128 + 70 * std::sin(u + phase) * std::cos(v - phase) +
                                     30 * std::sin((u + v) * 0.7 + phase * 2) + grain(random);
                return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
            };
            b.setPixel(x, y, 0xFF000000u | channel(0.0) << 16 | channel(1.3) << 8 | channel(2.1));
        }
    }
    return b;
}

// A higher ssim means a closer match, while cb and cr grow with the colour error.
struct Difference {
    double ssim = 0;
    double cb = 0, cr = 0; // mean absolute chroma differences over tiles of 4 × 4 pixels
};

// Luma and chroma by the BT.601 formulas in floating point, then the Gaussian-window
// SSIM and the chroma means.
Difference Compare(const Bitmap& a, const Bitmap& b) {
    const int w = a.width(), h = a.height();
    std::vector<std::uint8_t> ya(w * h), yb(w * h);
    // Rounded up so that a partial tile at the right or bottom edge has its own slot: a width of
    // 10 gives 3 tiles.
    const int tilesAcross = (w + 3) / 4;
    std::vector<double> cb(tilesAcross * ((h + 3) / 4)), cr(cb.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto split = [](std::uint32_t p, double& luma, double& cb, double& cr) {
                const double r = p >> 16 & 255, g = p >> 8 & 255, bl = p & 255;
                luma = 0.299 * r + 0.587 * g + 0.114 * bl;
                cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * bl;
                cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * bl;
            };
            double la, cba, cra, lb, cbb, crb;
            split(a.pixel(x, y), la, cba, cra);
            split(b.pixel(x, y), lb, cbb, crb);
            // The three luma weights add up to 1, so the rounded value fits a byte.
            ya[y * w + x] = static_cast<std::uint8_t>(std::lround(la));
            yb[y * w + x] = static_cast<std::uint8_t>(std::lround(lb));
            const int tile = y / 4 * tilesAcross + x / 4;
            // Signed differences are summed within the tile before the absolute value is taken
            // below. Errors of +1 and -1 on neighbouring pixels cancel, as they do to the eye,
            // while a shift of 1 over a whole tile adds up to 16.
            cb[tile] += std::round(cba) - std::round(cbb);
            cr[tile] += std::round(cra) - std::round(crb);
        }
    }
    Difference d;
    for (std::size_t t = 0; t < cb.size(); ++t) {
        d.cb += std::abs(cb[t]);
        d.cr += std::abs(cr[t]);
    }
    // Dividing by pixels, not tiles, turns the sums back into a mean: 16 in a full tile of 16
    // pixels counts as 1.
    d.cb /= w * h;
    d.cr /= w * h;
    d.ssim = GaussianSsim(ya.data(), w, h, w).Against(yb.data()).mean;
    return d;
}

// A photograph under heavy grain, each channel's its own, as film or a small sensor
// in dim light gives it.
Bitmap Grainy(int w, int h) {
    Bitmap b(w, h);
    std::mt19937 random(29);
    std::normal_distribution<double> grain(0.0, 22.0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto channel = [&](double phase) {
                // Here the waves span 68 to 188 and the grain has a deviation of 22, so the clamp
                // does cut a few values, about three deviations out.
                const double value = 128 +
                                     60 * std::sin(x / 41.0 + phase) * std::cos(y / 29.0 - phase) +
                                     grain(random);
                return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
            };
            b.setPixel(x, y, 0xFF000000u | channel(0.0) << 16 | channel(1.3) << 8 | channel(2.1));
        }
    }
    return b;
}

Bitmap Decode(const FormatChoice& choice) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(choice.bytes.data());
    if (choice.format != PictureFormat::WebP) {
        return PictureReader::readData(data, choice.bytes.size(),
                                       choice.format == PictureFormat::Jpeg   ? "a.jpg"
                                       : choice.format == PictureFormat::Avif ? "a.avif"
                                                                              : "a.png");
    }
    int w = 0, h = 0;
    // libwebp allocates the buffer and packs its rows without padding, w * 4 bytes each. B, G, R,
    // A in memory reads as 0xAARRGGBB on a little-endian machine, the layout setPixel is given
    // above.
    std::uint8_t* pixels = WebPDecodeBGRA(data, choice.bytes.size(), &w, &h);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels + y * w * 4, w * 4, b.row(y));
    }
    // The buffer belongs to this function, and WebPFree must wait until the last row is copied.
    WebPFree(pixels);
    return b;
}

} // namespace

TEST(FormatChooser, FlatAreaBecomesLosslessPalettePng) {
    const Bitmap panel = Panel(160, 60);
    const FormatChoice choice = FormatChooser::Choose(panel.view(), FormatChooser::DefaultTarget);
    EXPECT_EQ(choice.format, PictureFormat::PalettePng);
    EXPECT_EQ(choice.bytes.substr(1, 3), "PNG");
    // The colour type follows the 8-byte signature, the 8-byte chunk header, two 4-byte dimensions
    // and the bit depth: 8 + 8 + 8 + 1 = 25.
    EXPECT_EQ(choice.bytes[25], 3) << "colour type: palette";
    const Bitmap decoded = Decode(choice);
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x) {
            ASSERT_EQ(decoded.pixel(x, y) & 0xFFFFFF, panel.pixel(x, y) & 0xFFFFFF)
                << x << "," << y;
        }
    }
    EXPECT_FALSE(choice.singleColour);
}

TEST(FormatChooser, SingleColourAreaIsReported) {
    Bitmap flat(90, 40);
    flat.fill(0xFF3366CC);
    const FormatChoice choice = FormatChooser::Choose(flat.view(), FormatChooser::DefaultTarget);
    EXPECT_TRUE(choice.singleColour);
    EXPECT_TRUE(FormatChooser::IsSingleColour(flat.view()));
    EXPECT_FALSE(FormatChooser::IsSingleColour(Panel(90, 40).view()));
    EXPECT_LT(choice.bytes.size(), 200u);
}

TEST(FormatChooser, PhotographicAreaBecomesLossyAndKeepsTheLook) {
    const Bitmap photo = Photo(192, 128);
    for (double target : {0.95, FormatChooser::DefaultTarget, 0.995}) {
        SCOPED_TRACE(target);
        const FormatChoice choice = FormatChooser::Choose(photo.view(), target);
        ASSERT_TRUE(choice.format == PictureFormat::Jpeg || choice.format == PictureFormat::WebP)
            << static_cast<int>(choice.format);
        EXPECT_GE(choice.quality, 1);
        EXPECT_LE(choice.quality, 100);
        const Difference d = Compare(photo, Decode(choice));
        // The small tolerance leaves room for the two SSIM figures to differ slightly; for a
        // target of 0.95 the floor is 0.9495.
        EXPECT_GE(d.ssim, target - 5e-4);
        EXPECT_NEAR(d.ssim, choice.ssim, 5e-4);
        EXPECT_LE(d.cb, FormatChooser::MaxChromaDifference + 0.05);
        EXPECT_LE(d.cr, FormatChooser::MaxChromaDifference + 0.05);
        EXPECT_LT(choice.bytes.size(), photo.byteSize() / 4);
    }
}

// A photograph's AVIF is far lighter than its JPEG or WebP at the same look; it is a
// candidate only when the caller asks (mail programs do not show it). The large area is
// judged on its middle first.
TEST(FormatChooser, AvifIsChosenForPhotographsOnlyWhenAsked) {
    for (const auto& [w, h] : {std::pair{192, 128}, std::pair{320, 288}}) {
        SCOPED_TRACE(w);
        const Bitmap photo = Photo(w, h);
        const FormatChoice without = FormatChooser::Choose(photo.view(), 0.985);
        const FormatChoice with = FormatChooser::Choose(photo.view(), 0.985, nullptr, {}, true);
        EXPECT_NE(without.format, PictureFormat::Avif);
        ASSERT_EQ(with.format, PictureFormat::Avif);
        // An AVIF file opens with a box: four bytes of length, the type "ftyp", then the brand
        // "avif".
        EXPECT_EQ(with.bytes.substr(4, 8), "ftypavif");
        EXPECT_LT(with.bytes.size(), without.bytes.size() * 9 / 10);
        const Difference d = Compare(photo, Decode(with));
        EXPECT_GE(d.ssim, 0.985 - 5e-4);
        EXPECT_NEAR(d.ssim, with.ssim, 5e-4);
        // A second search over the same pixels must give the same bytes.
        EXPECT_EQ(FormatChooser::Choose(photo.view(), 0.985, nullptr, {}, true).bytes, with.bytes);
    }
}

TEST(FormatChooser, HigherTargetsNeverGiveSmallerFiles) {
    const Bitmap photo = Photo(128, 96);
    std::size_t previous = 0;
    // The targets must rise, because each size is compared with the one before; equal sizes pass.
    for (double target : {0.90, 0.97, 0.99, 0.999}) {
        const std::size_t size = FormatChooser::Choose(photo.view(), target).bytes.size();
        EXPECT_GE(size, previous) << target;
        previous = size;
    }
}

TEST(FormatChooser, TargetsOutsideTheRangeAreClamped) {
    EXPECT_DOUBLE_EQ(FormatChooser::ClampTarget(0.5), 0.90);
    EXPECT_DOUBLE_EQ(FormatChooser::ClampTarget(1.5), 1.0);
    // NaN fails every ordered comparison, so neither bound can catch it and it gets the default.
    EXPECT_DOUBLE_EQ(FormatChooser::ClampTarget(std::nan("")), FormatChooser::DefaultTarget);
    EXPECT_DOUBLE_EQ(FormatChooser::ClampTarget(0.97), 0.97);
}

TEST(FormatChooser, CancelledSearchStopsWithoutAFile) {
    // Set before the call, so the search finds the flag raised from the start; empty bytes are how
    // the caller sees that no file was made.
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(FormatChooser::Choose(Photo(64, 64).view(), 0.985, &cancel).bytes.empty());
}

TEST(FormatChooser, AreasWiderThanWebPAllowsAreStillChosenFor) {
    // 16 400 pixels: past WebP's 16 383, within JPEG's and PNG's.
    Bitmap wide(16400, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 16400; ++x) {
            // An odd factor shares no divisor with 2^24, so all 16400 columns differ in colour,
            // far too many for a 256-entry palette. The largest product, 16399 * 7919, still fits
            // an int.
            wide.setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 7919 % 16777216));
        }
    }
    const FormatChoice choice = FormatChooser::Choose(wide.view(), FormatChooser::DefaultTarget);
    EXPECT_NE(choice.format, PictureFormat::WebP);
    EXPECT_FALSE(choice.bytes.empty());
}

// Grain in the colour is lost by JPEG's half-resolution chroma at any quality, and no
// viewer misses it: the chosen file is never heavier than the area in the page's own
// format at its quality, which is always among the candidates.
TEST(FormatChooser, GrainyAreaIsNeverHeavierThanItsPlainFile) {
    const Bitmap photo = Grainy(240, 160);
    for (const PlainFile plain :
         {PlainFile{PictureFormat::Jpeg, 100}, PlainFile{PictureFormat::Jpeg, 90},
          PlainFile{PictureFormat::WebP, 90}}) {
        SCOPED_TRACE(plain.quality);
        const FormatChoice choice =
            FormatChooser::Choose(photo.view(), FormatChooser::DefaultTarget, nullptr, plain);
        // Equality is allowed, as the plain file itself may be the one chosen.
        EXPECT_LE(choice.bytes.size(), PictureWriter::encodedSize(photo.view(), plain.format,
                                                                  plain.quality, plain.quality));
    }
}

// E-mail pages: WebP, which Outlook for Windows never shows, is no candidate, even where it
// is the smallest file that keeps the look.
TEST(FormatChooser, WithoutWebPAPhotographBecomesJpeg) {
    const Bitmap photo = Photo(192, 128);
    // Establishes that WebP wins when it is allowed; without this the JPEG below could be chosen
    // on size alone and would prove nothing about the flag.
    ASSERT_EQ(FormatChooser::Choose(photo.view(), FormatChooser::DefaultTarget).format,
              PictureFormat::WebP);
    const FormatChoice choice =
        FormatChooser::Choose(photo.view(), FormatChooser::DefaultTarget, nullptr,
                              PlainFile{PictureFormat::Jpeg, 100, false});
    EXPECT_EQ(choice.format, PictureFormat::Jpeg);
}
