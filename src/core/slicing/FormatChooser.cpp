#include "slicing/FormatChooser.h"

#include "i18n/Translate.h"
#include "picture/PalettePng.h"
#include "quality/GaussianSsim.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_set>
#include <vector>

#include <avif/avif.h>
#include <jpeglib.h>
#include <webp/decode.h>
#include <webp/encode.h>

namespace tavelin {

namespace {

// Luma and the two chroma channels of BT.601 in full range, as JPEG defines them, one
// byte a sample.
struct Planes {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> y, cb, cr;

    Planes(int w, int h)
        : width(w), height(h), y(static_cast<std::size_t>(w) * h), cb(y.size()), cr(y.size()) {}

    void set(std::size_t k, int r, int g, int b) { Split(r, g, b, y[k], cb[k], cr[k]); }

    static void Split(int r, int g, int b, std::uint8_t& luma, std::uint8_t& blue,
                      std::uint8_t& red) {
        luma = static_cast<std::uint8_t>((19595 * r + 38470 * g + 7471 * b + 32768) >> 16);
        blue = static_cast<std::uint8_t>(
            (-11059 * r - 21709 * g + 32768 * b + (128 << 16) + 32767) >> 16);
        red = static_cast<std::uint8_t>((32768 * r - 27439 * g - 5329 * b + (128 << 16) + 32767) >>
                                        16);
    }
};

// Rows of 4 bytes a pixel, blue first.
Planes FromBgrx(const std::uint8_t* data, int width, int height, std::size_t stride) {
    Planes planes(width, height);
    std::size_t k = 0;
    for (int yy = 0; yy < height; ++yy) {
        const std::uint8_t* p = data + stride * static_cast<std::size_t>(yy);
        for (int x = 0; x < width; ++x, p += 4, ++k) {
            planes.set(k, p[2], p[1], p[0]);
        }
    }
    return planes;
}

Planes FromPalette(const PalettePicture& picture) {
    Planes colours(static_cast<int>(picture.palette.size()), 1);
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const std::uint32_t c = picture.palette[i];
        colours.set(i, static_cast<int>(c >> 16 & 255), static_cast<int>(c >> 8 & 255),
                    static_cast<int>(c & 255));
    }
    Planes planes(picture.width, picture.height);
    for (std::size_t k = 0; k < picture.indices.size(); ++k) {
        const std::uint8_t i = picture.indices[k];
        planes.y[k] = colours.y[i];
        planes.cb[k] = colours.cb[i];
        planes.cr[k] = colours.cr[i];
    }
    return planes;
}

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Decodes as a browser would (libjpeg-turbo's defaults) into BGRX rows of the known
// size. Kept free of C++ objects with destructors: libjpeg reports errors by longjmp.
bool DecodeJpeg(const std::string& bytes, std::uint8_t* out, int width, int height) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegFail;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != width ||
        static_cast<int>(info.output_height) != height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out + static_cast<std::size_t>(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// How a candidate file looks against the area.
struct Look {
    bool keeps = false;
    double ssim = 0;
};

// The mean absolute difference of a chroma channel over tiles of 4 × 4 samples, summed:
// a shift of colour counts, grain in the colour that the tiles average away does not
// (the eye resolves colour at about half the detail of brightness, which is why JPEG
// halves its chroma). Rows are added in order, top first.
class ChromaTiles {
public:
    static constexpr int Tile = 4;

    ChromaTiles(int width, int height)
        : height_(height), blue_((width + Tile - 1) / Tile), red_(blue_.size()) {}

    // One row of signed differences, decoded minus wanted.
    void AddRow(int y, const std::int16_t* blue, const std::int16_t* red, int width) {
        for (int x = 0; x < width; ++x) {
            blue_[x / Tile] += blue[x];
            red_[x / Tile] += red[x];
        }
        if (y % Tile == Tile - 1 || y == height_ - 1) {
            for (std::size_t t = 0; t < blue_.size(); ++t) {
                blueTotal_ += static_cast<std::uint64_t>(std::abs(blue_[t]));
                redTotal_ += static_cast<std::uint64_t>(std::abs(red_[t]));
                blue_[t] = red_[t] = 0;
            }
        }
    }
    std::uint64_t Larger() const { return std::max(blueTotal_, redTotal_); }

private:
    int height_;
    std::vector<std::int32_t> blue_, red_;
    std::uint64_t blueTotal_ = 0, redTotal_ = 0;
};

// Whether a candidate keeps the look a viewer sees: the mean SSIM (Gaussian windows) on
// luma of at least the target, no block of it losing more than BlockLoss times what the
// whole may (damage in one place), and no shift of colour beyond the chroma bound.
class Judge {
public:
    Judge(const PixelView& pixels, double target)
        : original_(FromBgrx(pixels.data, pixels.width, pixels.height, pixels.stride)),
          target_(target),
          ssim_(original_.y.data(), original_.width, original_.height, original_.width),
          scratch_(static_cast<std::size_t>(pixels.width) * pixels.height * 4),
          luma_(original_.y.size()), blueRow_(pixels.width), redRow_(pixels.width) {}

    Look Of(const Planes& decoded) {
        const int width = original_.width;
        ChromaTiles chroma(width, original_.height);
        for (int y = 0; y < original_.height; ++y) {
            const std::size_t start = static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                blueRow_[x] =
                    static_cast<std::int16_t>(decoded.cb[start + x] - original_.cb[start + x]);
                redRow_[x] =
                    static_cast<std::int16_t>(decoded.cr[start + x] - original_.cr[start + x]);
            }
            chroma.AddRow(y, blueRow_.data(), redRow_.data(), width);
        }
        return Finish(chroma, decoded.y.data());
    }

    Look OfJpeg(const std::string& bytes) {
        if (!DecodeJpeg(bytes, scratch_.data(), original_.width, original_.height)) {
            throw TavelinError(Tr("nie udało się odczytać próby JPEG"));
        }
        return OfScratch();
    }

    Look OfWebP(const std::string& bytes) {
        const std::size_t stride = static_cast<std::size_t>(original_.width) * 4;
        if (!WebPDecodeBGRAInto(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                scratch_.data(), scratch_.size(), static_cast<int>(stride))) {
            throw TavelinError(Tr("nie udało się odczytać próby WebP"));
        }
        return OfScratch();
    }

    Look OfAvif(const std::string& bytes) {
        if (!DecodeAvif(bytes)) {
            throw TavelinError("nie udało się odczytać próby AVIF");
        }
        return OfScratch();
    }

private:
    // Decodes into scratch_ as browsers do: dav1d, chroma upsampled bilinearly.
    bool DecodeAvif(const std::string& bytes) {
        struct Decoder {
            avifDecoder* d = avifDecoderCreate();
            ~Decoder() {
                if (d) {
                    avifDecoderDestroy(d);
                }
            }
        } decoder;
        if (!decoder.d) {
            return false;
        }
        decoder.d->maxThreads = 1;
        if (avifDecoderSetIOMemory(decoder.d, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size()) != AVIF_RESULT_OK ||
            avifDecoderParse(decoder.d) != AVIF_RESULT_OK ||
            avifDecoderNextImage(decoder.d) != AVIF_RESULT_OK) {
            return false;
        }
        const avifImage* image = decoder.d->image;
        if (static_cast<int>(image->width) != original_.width ||
            static_cast<int>(image->height) != original_.height) {
            return false;
        }
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, image);
        rgb.format = AVIF_RGB_FORMAT_BGRA;
        rgb.depth = 8;
        rgb.chromaUpsampling = AVIF_CHROMA_UPSAMPLING_BILINEAR;
        rgb.pixels = scratch_.data();
        rgb.rowBytes = static_cast<std::uint32_t>(original_.width) * 4;
        return avifImageYUVToRGB(image, &rgb) == AVIF_RESULT_OK;
    }

    // The decoded rows in scratch_: luma into luma_, chroma compared on the way.
    Look OfScratch() {
        const int width = original_.width;
        ChromaTiles chroma(width, original_.height);
        for (int y = 0; y < original_.height; ++y) {
            const std::size_t start = static_cast<std::size_t>(y) * width;
            const std::uint8_t* p = scratch_.data() + start * 4;
            const std::uint8_t* wantB = original_.cb.data() + start;
            const std::uint8_t* wantR = original_.cr.data() + start;
            std::uint8_t* luma = luma_.data() + start;
            for (int x = 0; x < width; ++x) {
                const std::int32_t r = p[4 * x + 2], g = p[4 * x + 1], b = p[4 * x];
                luma[x] =
                    static_cast<std::uint8_t>((19595 * r + 38470 * g + 7471 * b + 32768) >> 16);
                const std::int32_t blue =
                    (-11059 * r - 21709 * g + 32768 * b + (128 << 16) + 32767) >> 16;
                const std::int32_t red =
                    (32768 * r - 27439 * g - 5329 * b + (128 << 16) + 32767) >> 16;
                blueRow_[x] = static_cast<std::int16_t>(blue - wantB[x]);
                redRow_[x] = static_cast<std::int16_t>(red - wantR[x]);
            }
            chroma.AddRow(y, blueRow_.data(), redRow_.data(), width);
        }
        return Finish(chroma, luma_.data());
    }

    Look Finish(const ChromaTiles& chroma, const std::uint8_t* luma) const {
        const double limit =
            FormatChooser::MaxChromaDifference * static_cast<double>(original_.y.size());
        const GaussianSsim::Pooled pooled = ssim_.Against(luma);
        Look look;
        look.ssim = pooled.mean;
        look.keeps = static_cast<double>(chroma.Larger()) <= limit && pooled.mean >= target_ &&
                     1.0 - pooled.worstBlock <= FormatChooser::BlockLoss * (1.0 - target_);
        return look;
    }

    Planes original_;
    double target_;
    GaussianSsim ssim_;
    std::vector<std::uint8_t> scratch_;
    std::vector<std::uint8_t> luma_;
    std::vector<std::int16_t> blueRow_, redRow_;
};

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// The smallest candidate so far.
class Best {
public:
    // limit: files of this size or larger are no candidates.
    explicit Best(std::uint64_t limit = UINT64_MAX) : limit_(limit) {}
    void Offer(PictureFormat format, int quality, std::string bytes, double ssim) {
        if (bytes.size() < Limit()) {
            choice_ = FormatChoice{format, quality, std::move(bytes), ssim, false};
        }
    }
    // Larger files than this cannot win.
    std::uint64_t Limit() const { return choice_ ? choice_->bytes.size() : limit_; }
    bool Has() const { return choice_.has_value(); }
    FormatChoice Take() { return std::move(*choice_); }

private:
    std::uint64_t limit_;
    std::optional<FormatChoice> choice_;
};

// The lowest quality in 1..100 whose file keeps the look, offered to best; 0 when none
// does. The search keeps a bracket, every quality below low failing and high keeping the
// look, and closes it by bisection; it opens at the guess and steps away from it in
// growing strides until the bracket has two ends, since the answer is seldom far from a
// good guess. A file that fails the look and is already no smaller than the best stops
// the search: files that keep the look lie above it in quality and are larger still.
// For an encoder whose every try counts, two more rules may end the search early.
enum SearchRules {
    Plain = 0,
    // A failing file within CostlyMargin of the best: the next quality up adds more.
    FailNearBest = 1,
    // A file that keeps the look but is no smaller than the best: lower qualities might
    // still keep it in fewer bytes, so the guess must lie close to the answer.
    HeavyPassStops = 2,
};
constexpr double CostlyMargin = 0.95;
template <typename Encode, typename Judge>
int Search(PictureFormat format, Best& best, const std::atomic<bool>* cancel, int guess,
           const Encode& encode, const Judge& judge, int rules = Plain) {
    int low = 1;    // every quality below low fails
    int high = 101; // high keeps the look; 101: no quality is known to
    int quality = std::clamp(guess, 1, 100);
    int stride = 4;
    while (low < high) {
        if (Cancelled(cancel)) {
            return 0;
        }
        std::string bytes = encode(quality);
        const std::uint64_t size = bytes.size();
        const Look look = judge(bytes);
        const double limit = static_cast<double>(best.Limit());
        if ((rules & HeavyPassStops) && look.keeps && static_cast<double>(size) >= limit) {
            return quality;
        }
        if ((rules & FailNearBest) && !look.keeps &&
            static_cast<double>(size) >= CostlyMargin * limit) {
            return 0;
        }
        if (look.keeps) {
            best.Offer(format, quality, std::move(bytes), look.ssim);
            high = quality;
        } else if (size >= best.Limit()) {
            return 0;
        } else {
            low = quality + 1;
        }
        if (low >= high) {
            break;
        }
        if (low == 1) { // only passes so far: step down
            quality = std::max(1, high - stride);
        } else if (high == 101) { // only failures so far: step up
            quality = std::min(100, low - 1 + stride);
        } else {
            quality = (low + high) / 2;
        }
        stride *= 2;
    }
    return high == 101 ? 0 : high;
}

// Whether the area has few enough colours for a palette of 256 to keep its look without
// dithering: flat artwork with smoothed edges has hundreds to a few thousand, a
// photograph tens of thousands, whose palette loses its fine shades (and is larger than
// its JPEG besides), so quantising it would only cost time.
bool FewColours(const PixelView& pixels) {
    constexpr std::size_t MostColours = 8192;
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(MostColours * 2);
    std::uint32_t last = 0xFFFFFFFFu;
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* p = pixels.row(y);
        for (int x = 0; x < pixels.width; ++x, p += 4) {
            const std::uint32_t rgb = static_cast<std::uint32_t>(p[2]) << 16 |
                                      static_cast<std::uint32_t>(p[1]) << 8 | p[0];
            if (rgb != last) {
                last = rgb;
                if (seen.insert(rgb).second && seen.size() > MostColours) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Where the AVIF search opens, from the lowest JPEG quality that kept the look (0: none
// did): the qualities AV1 needs lie on both sides of JPEG's, mostly within ten of it.
int AvifGuess(int jpeg) {
    return jpeg > 0 ? jpeg : 75;
}

// Whether AvifOpening judged on the area's middle.
bool AvifOpensOnMiddle(const PixelView& pixels) {
    return pixels.width >= 256 && pixels.height >= 256;
}

// Where AVIF's search opens on a large area, or 0 when AVIF is unlikely to give it a
// lighter file than the best so far: a try on the whole costs about as much as all the
// other formats' together, and on pictures that JPEG suits (a JPEG cut on its own 8 × 8
// blocks) AVIF loses nearly everywhere. So AVIF is searched first on the area's middle,
// a quarter of it, at most 160 × 160 pixels, against the middle's share of the best; its
// answer there is the guess for the whole. Areas under 256 pixels on a side are searched
// outright from the guess.
int AvifOpening(const PixelView& pixels, double target, int guess, std::uint64_t limit,
                const std::atomic<bool>* cancel) {
    constexpr int Largest = 160;
    if (!AvifOpensOnMiddle(pixels) || limit == UINT64_MAX) {
        return guess;
    }
    PixelView middle = pixels;
    middle.width = std::min(pixels.width / 2, Largest);
    middle.height = std::min(pixels.height / 2, Largest);
    middle.data = pixels.row((pixels.height - middle.height) / 2) +
                  static_cast<std::size_t>((pixels.width - middle.width) / 2) * 4;
    const double share = static_cast<double>(limit) * middle.width * middle.height /
                         (static_cast<double>(pixels.width) * pixels.height);
    Best best(static_cast<std::uint64_t>(share));
    Judge judge(middle, target);
    const int found = Search(
        PictureFormat::Avif, best, cancel, guess,
        [&](int q) { return PictureWriter::encodeAvif(middle, q); },
        [&](const std::string& bytes) { return judge.OfAvif(bytes); }, FailNearBest);
    return best.Has() ? found : 0;
}

} // namespace

bool FormatChooser::IsSingleColour(const PixelView& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        return false;
    }
    const std::uint8_t* first = pixels.row(0);
    for (int yy = 0; yy < pixels.height; ++yy) {
        const std::uint8_t* p = pixels.row(yy);
        for (int x = 0; x < pixels.width; ++x, p += 4) {
            if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) {
                return false;
            }
        }
    }
    return true;
}

double FormatChooser::ClampTarget(double target) {
    if (!(target >= 0.0 && target <= 2.0)) {
        return DefaultTarget;
    }
    return std::clamp(target, LowestTarget, 1.0);
}

FormatChoice FormatChooser::Choose(const PixelView& pixels, double targetSsim,
                                   const std::atomic<bool>* cancel, PlainFile plain,
                                   bool avifCandidate) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        throw TavelinError(Tr("pusty obraz"));
    }
    const double target = ClampTarget(targetSsim);
    Best best;
    Judge judge(pixels, target);
    // The palette first: where it keeps the look it is usually the smallest by far, and
    // the lossy searches then stop at their first probe.
    const std::optional<PalettePicture> exact = PalettePng::Exact(pixels);
    if (exact) {
        best.Offer(PictureFormat::PalettePng, 0, PalettePng::Encode(*exact), 1.0);
    }
    // Each format has its largest picture: past it the format is not tried.
    const int longer = std::max(pixels.width, pixels.height);
    const bool jpegFits = longer <= JPEG_MAX_DIMENSION;
    const bool webpFits = plain.webp && longer <= WEBP_MAX_DIMENSION;
    const bool avifFits = longer <= PictureWriter::AvifMaxDimension;
    // The file the area would have in the page's own format is a candidate whatever its
    // look, so that no area is heavier than it; early, it also bounds the searches.
    const int plainQuality = std::clamp(plain.quality, 1, 100);
    if (!Cancelled(cancel) && plain.format == PictureFormat::WebP && webpFits) {
        std::string bytes = PictureWriter::encodeWebP(pixels, plainQuality, -1);
        const double ssim = judge.OfWebP(bytes).ssim;
        best.Offer(PictureFormat::WebP, plainQuality, std::move(bytes), ssim);
    } else if (!Cancelled(cancel) && plain.format == PictureFormat::Avif && avifFits) {
        std::string bytes = PictureWriter::encodeAvif(pixels, plainQuality);
        const double ssim = judge.OfAvif(bytes).ssim;
        best.Offer(PictureFormat::Avif, plainQuality, std::move(bytes), ssim);
    } else if (!Cancelled(cancel) && plain.format == PictureFormat::Jpeg && jpegFits) {
        std::string bytes = PictureWriter::encodeJpeg(pixels, plainQuality);
        const double ssim = judge.OfJpeg(bytes).ssim;
        best.Offer(PictureFormat::Jpeg, plainQuality, std::move(bytes), ssim);
    }
    const bool few = !exact && FewColours(pixels);
    if (few && !Cancelled(cancel)) {
        const PalettePicture reduced = PalettePng::Quantise(pixels);
        const Look look = judge.Of(FromPalette(reduced));
        if (look.keeps) {
            best.Offer(PictureFormat::PalettePng, 0, PalettePng::Encode(reduced), look.ssim);
        }
    }
    // Qualities that keep an SSIM near 0.985 lie mostly between 80 and 98; WebP's scale
    // runs close to JPEG's, so the JPEG found is its guess.
    int jpeg = !jpegFits ? 0
                         : Search(
                               PictureFormat::Jpeg, best, cancel, 90,
                               [&](int q) { return PictureWriter::encodeJpeg(pixels, q); },
                               [&](const std::string& bytes) { return judge.OfJpeg(bytes); });
    // Fine colour detail is lost with the chroma at half resolution whatever the quality:
    // when only the highest qualities or none kept the look, JPEG with full chroma may.
    if (jpegFits && (jpeg == 0 || jpeg >= 95)) {
        const int full = Search(
            PictureFormat::Jpeg, best, cancel, 90,
            [&](int q) { return PictureWriter::encodeJpeg(pixels, q, true); },
            [&](const std::string& bytes) { return judge.OfJpeg(bytes); });
        jpeg = jpeg == 0 ? full : jpeg;
    }
    // AVIF before WebP: where it wins it is usually the lighter by far, and the WebP
    // search then stops at its first failing probe.
    const int avifOpening = avifCandidate && avifFits
                                ? AvifOpening(pixels, target, AvifGuess(jpeg), best.Limit(), cancel)
                                : 0;
    if (avifOpening > 0) {
        Search(
            PictureFormat::Avif, best, cancel, avifOpening,
            [&](int q) { return PictureWriter::encodeAvif(pixels, q); },
            [&](const std::string& bytes) { return judge.OfAvif(bytes); },
            AvifOpensOnMiddle(pixels) ? FailNearBest | HeavyPassStops : FailNearBest);
    }
    if (webpFits) {
        Search(
            PictureFormat::WebP, best, cancel, jpeg > 0 ? jpeg + 4 : 90,
            [&](int q) { return PictureWriter::encodeWebP(pixels, q); },
            [&](const std::string& bytes) { return judge.OfWebP(bytes); });
    }
    // A lossless PNG of a photograph is many times its lossy files: it is tried for such
    // an area only when neither JPEG nor WebP kept its look at all.
    if (!exact && !Cancelled(cancel) && (few || !best.Has())) {
        std::string bytes = PictureWriter::encodePng(pixels, best.Limit());
        if (!bytes.empty()) {
            best.Offer(PictureFormat::Png, 0, std::move(bytes), 1.0);
        }
    }
    if (Cancelled(cancel) || !best.Has()) {
        return FormatChoice{};
    }
    FormatChoice choice = best.Take();
    choice.singleColour = exact && exact->palette.size() == 1;
    return choice;
}

} // namespace tavelin
