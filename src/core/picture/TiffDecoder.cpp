#include "picture/TiffDecoder.h"

#include "picture/WhiteBackground.h"

#include <algorithm>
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
    if (!TIFFRGBAImageOK(handle.tiff, message)) {
        input.unsupportedVariant("TIFF");
    }
    Bitmap out = input.allocate(width, height);
    auto* raster = reinterpret_cast<std::uint32_t*>(out.data());
    if (!TIFFReadRGBAImageOriented(handle.tiff, width, height, raster, ORIENTATION_TOPLEFT, 1)) {
        input.damaged();
    }
    // libtiff gives red, green, blue, alpha in memory, premultiplied by alpha; over
    // white a premultiplied colour c shows as c + 255 - alpha. Grey with unassociated
    // alpha is the exception: libtiff passes its grey on as stored, not premultiplied.
    std::uint8_t* p = out.data();
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (greyWithUnassociatedAlpha(handle.tiff)) {
        for (std::size_t i = 0; i < count; ++i, p += 4) {
            const std::uint8_t grey = WhiteBackground::over(p[0], p[3]);
            p[0] = p[1] = p[2] = grey;
            p[3] = 0;
        }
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
    return out;
}

} // namespace tavelin
