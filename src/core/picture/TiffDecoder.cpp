#include "picture/TiffDecoder.h"

#include "picture/ColorProfile.h"
#include "picture/WhiteBackground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <tiffio.h>

namespace tavelin {

namespace {

struct MemoryFile {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

tsize_t tiffRead(thandle_t handle, tdata_t out, tsize_t length) {
    auto* file = static_cast<MemoryFile*>(handle);
    const std::size_t count = std::min(static_cast<std::size_t>(std::max<tsize_t>(length, 0)),
                                       file->size - std::min(file->position, file->size));
    std::memcpy(out, file->data + file->position, count);
    file->position += count;
    return static_cast<tsize_t>(count);
}

tsize_t tiffWrite(thandle_t, tdata_t, tsize_t) {
    return -1;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = file->size;
    }
    const std::uint64_t target = base + offset;
    if (target < base || target > file->size) {
        return static_cast<toff_t>(-1);
    }
    file->position = static_cast<std::size_t>(target);
    return target;
}

int tiffClose(thandle_t) {
    return 0;
}
toff_t tiffSize(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->size;
}

int tiffMap(thandle_t handle, tdata_t* base, toff_t* size) {
    auto* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<std::uint8_t*>(file->data);
    *size = file->size;
    return 1;
}

void tiffUnmap(thandle_t, tdata_t, toff_t) {}

int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffHandle {
    TIFF* tiff = nullptr;
    TIFFOpenOptions* options = nullptr;
    ~TiffHandle() {
        if (tiff) {
            TIFFClose(tiff);
        }
        if (options) {
            TIFFOpenOptionsFree(options);
        }
    }
};

// The sRGB encoding of linear light in 1/65535 steps.
const std::array<std::uint8_t, 65536>& srgbEncoding() {
    static const std::array<std::uint8_t, 65536> table = [] {
        std::array<std::uint8_t, 65536> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double v = static_cast<double>(i) / 65535.0;
            const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
            t[i] = static_cast<std::uint8_t>(std::lround(std::clamp(e, 0.0, 1.0) * 255.0));
        }
        return t;
    }();
    return table;
}

// CIE L*a*b* of the TIFF encoding (L* over 0..255, a* and b* signed), relative to the D50
// white, as red, green, blue and alpha in memory: the white is carried over to sRGB's D65
// by the Bradford transform, as colour-managed readers do, so that paper white shows white.
std::uint32_t labToRgba(unsigned lightness, int a, int b) {
    constexpr double white[3] = {0.96422, 1.0, 0.82521};
    // XYZ relative to D50 to linear sRGB, with the Bradford adaptation to D65.
    constexpr double toLinear[3][3] = {{3.1338561, -1.6168667, -0.4906146},
                                       {-0.9787684, 1.9161415, 0.0334540},
                                       {0.0719453, -0.2289914, 1.4052427}};
    const auto inverse = [](double t) {
        constexpr double edge = 6.0 / 29.0;
        return t > edge ? t * t * t : 3 * edge * edge * (t - 4.0 / 29.0);
    };
    const double fy = (lightness * (100.0 / 255.0) + 16.0) / 116.0;
    const double xyz[3] = {white[0] * inverse(fy + a / 500.0), white[1] * inverse(fy),
                           white[2] * inverse(fy - b / 200.0)};
    const auto& encode = srgbEncoding();
    std::uint32_t out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        const double linear =
            toLinear[k][0] * xyz[0] + toLinear[k][1] * xyz[1] + toLinear[k][2] * xyz[2];
        const auto step =
            static_cast<std::size_t>(std::lround(std::clamp(linear, 0.0, 1.0) * 65535));
        out |= static_cast<std::uint32_t>(encode[step]) << (8 * k);
    }
    return out;
}

// libtiff's put routine for 8-bit L*a*b* pixels, with the conversion above instead of
// its own, which shows D50 white yellowish in sRGB.
void putLab(TIFFRGBAImage* image, std::uint32_t* to, std::uint32_t, std::uint32_t,
            std::uint32_t width, std::uint32_t height, std::int32_t fromSkew, std::int32_t toSkew,
            unsigned char* from) {
    const int samples = image->samplesperpixel;
    for (; height > 0; --height) {
        for (std::uint32_t x = width; x > 0; --x) {
            *to++ = labToRgba(from[0], static_cast<signed char>(from[1]),
                              static_cast<signed char>(from[2]));
            from += samples;
        }
        to += toSkew;
        from += static_cast<std::ptrdiff_t>(fromSkew) * samples;
    }
}

struct RgbaImage {
    TIFFRGBAImage image{};
    bool begun = false;
    ~RgbaImage() {
        if (begun) {
            TIFFRGBAImageEnd(&image);
        }
    }
};

// The conversion of an embedded profile, for grey and RGB pictures (not ink separations
// nor L*a*b*, which carry their own colours).
ColorProfile profileOf(TIFF* tiff) {
    std::uint16_t photometric = 0;
    std::uint32_t size = 0;
    void* icc = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) ||
        !TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &icc)) {
        return {};
    }
    const bool grey =
        photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool colour = photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_YCBCR ||
                        photometric == PHOTOMETRIC_PALETTE;
    if (!grey && !colour) {
        return {};
    }
    return ColorProfile::fromIcc(static_cast<const std::uint8_t*>(icc), size, grey);
}

bool greyWithUnassociatedAlpha(TIFF* tiff) {
    std::uint16_t photometric = 0;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) ||
        (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE)) {
        return false;
    }
    return TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 &&
           extra[0] == EXTRASAMPLE_UNASSALPHA;
}

} // namespace

bool TiffDecoder::looksLikeTiff(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return false;
    }
    const bool little =
        data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0;
    const bool big =
        data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43);
    return little || big;
}

Bitmap TiffDecoder::decode(const DecodeContext& input) {
    if (!looksLikeTiff(input.data(), input.size())) {
        input.damaged();
    }
    MemoryFile file{input.data(), input.size(), 0};
    TiffHandle handle;
    handle.options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(handle.options, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(handle.options, tiffQuiet, nullptr);
    // No single buffer beyond the picture's own limit (strips of a hostile file).
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        handle.options, static_cast<tmsize_t>(std::min<std::uint64_t>(
                            input.limits().maxPixelBytes + (1u << 20), std::uint64_t{1} << 40)));
    handle.tiff = TIFFClientOpenExt(input.path().c_str(), "r", &file, tiffRead, tiffWrite, tiffSeek,
                                    tiffClose, tiffSize, tiffMap, tiffUnmap, handle.options);
    if (!handle.tiff) {
        input.damaged();
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(handle.tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(handle.tiff, TIFFTAG_IMAGELENGTH, &height);
    input.checkSize(width, height);

    char message[1024] = {};
    RgbaImage rgba;
    if (!TIFFRGBAImageOK(handle.tiff, message) ||
        !(rgba.begun = TIFFRGBAImageBegin(&rgba.image, handle.tiff, 1, message) != 0)) {
        input.unsupportedVariant("TIFF");
    }
    if (rgba.image.photometric == PHOTOMETRIC_CIELAB && rgba.image.bitspersample == 8 &&
        rgba.image.isContig && rgba.image.samplesperpixel >= 3) {
        rgba.image.put.contig = putLab;
    }
    // libtiff applies the flips of an orientation but not the turn of the last four
    // (the first row is the left or right side): those are read as stored and turned here.
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(handle.tiff, TIFFTAG_ORIENTATION, &orientation);
    const bool turned = orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
    rgba.image.req_orientation = turned ? orientation : ORIENTATION_TOPLEFT;
    Bitmap out = input.allocate(turned ? height : width, turned ? width : height);
    if (!turned) {
        if (!TIFFRGBAImageGet(&rgba.image, reinterpret_cast<std::uint32_t*>(out.data()), width,
                              height)) {
            input.damaged();
        }
    } else {
        Bitmap stored = input.allocate(width, height);
        if (!TIFFRGBAImageGet(&rgba.image, reinterpret_cast<std::uint32_t*>(stored.data()), width,
                              height)) {
            input.damaged();
        }
        // Stored row r is column r from the left (5, 8) or from the right (6, 7); stored
        // column c is row c from the top (5, 6) or from the bottom (7, 8).
        const bool fromRight =
            orientation == ORIENTATION_RIGHTTOP || orientation == ORIENTATION_RIGHTBOT;
        const bool fromBottom =
            orientation == ORIENTATION_RIGHTBOT || orientation == ORIENTATION_LEFTBOT;
        for (std::uint32_t r = 0; r < height; ++r) {
            const std::uint8_t* source = stored.row(static_cast<int>(r));
            const std::size_t x = fromRight ? height - 1 - r : r;
            for (std::uint32_t c = 0; c < width; ++c) {
                const int y = static_cast<int>(fromBottom ? width - 1 - c : c);
                std::memcpy(out.row(y) + x * 4, source + std::size_t{c} * 4, 4);
            }
        }
    }
    // libtiff gives red, green, blue, alpha in memory, premultiplied by alpha; over
    // white a premultiplied colour c shows as c + 255 - alpha. Grey with unassociated
    // alpha is the exception: libtiff passes its grey on as stored, not premultiplied.
    std::uint8_t* p = out.data();
    const std::size_t count = static_cast<std::size_t>(width) * height; // either way round
    if (greyWithUnassociatedAlpha(handle.tiff)) {
        for (std::size_t i = 0; i < count; ++i, p += 4) {
            const std::uint8_t grey = WhiteBackground::over(p[0], p[3]);
            p[0] = p[1] = p[2] = grey;
            p[3] = 0;
        }
        profileOf(handle.tiff).convertRows(out.data(), out.stride(), out.width(), out.height());
        return out;
    }
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const unsigned red = p[0];
        const unsigned clear = 255u - p[3];
        p[0] = static_cast<std::uint8_t>(std::min(255u, p[2] + clear));
        p[1] = static_cast<std::uint8_t>(std::min(255u, p[1] + clear));
        p[2] = static_cast<std::uint8_t>(std::min(255u, red + clear));
        p[3] = 0;
    }
    profileOf(handle.tiff).convertRows(out.data(), out.stride(), out.width(), out.height());
    return out;
}

} // namespace tavelin
