/*
 * Decodes a picture in memory with one named GraphicsMagick coder. Both public methods first run
 * initialiseOnce, which starts the library, unregisters the coders outside allowedCoders, installs
 * a handler that denies access and sets the disk limit to 0. decode then holds a process-wide
 * lock, because the resource limits it sets from its input are global to the library. It measures
 * the picture, checks the size, reads the pixels and puts them on white.
 */
#include "picture/MagickDecoder.h"

#include "picture/WhiteBackground.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <Magick++.h>

namespace tavelin {

namespace {

using namespace MagickLib;

// The coders we decode with, and those they call for pictures inside pictures.
constexpr std::string_view allowedCoders[] = {
    "PCX", "SGI", "PNM", "PPM", "PGM", "PBM", "RLA", "PCD", "CUT", "WMF", "FAX",
};

// The comparison is exact, case included, so a name in the list must be spelled as GraphicsMagick
// registers it.
bool allowed(std::string_view name) {
    return std::find(std::begin(allowedCoders), std::end(allowedCoders), name) !=
           std::end(allowedCoders);
}

MagickPassFail refuseAccess(const ConfirmAccessMode, const char*, ExceptionInfo*) {
    return MagickFail;
}

std::mutex& magickLock() {
    static std::mutex lock;
    return lock;
}

// Returns copies of the names, since the entries belong to the library and UnregisterMagickInfo
// destroys them. Only the array itself is freed here.
std::vector<std::string> coderNames() {
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    std::vector<std::string> names;
    if (MagickInfo** list = GetMagickInfoArray(&exception)) {
        for (MagickInfo** info = list; *info; ++info) {
            names.emplace_back((*info)->name);
        }
        MagickFree(list);
    }
    DestroyExceptionInfo(&exception);
    return names;
}

void initialiseOnce() {
    static std::once_flag once;
    // Threads arriving meanwhile wait until the whole block is done, so none decodes with the full
    // set of coders.
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        std::vector<std::string> others = coderNames();
        std::erase_if(others, [](const std::string& name) { return allowed(name); });
        for (const std::string& name : others) {
            UnregisterMagickInfo(name.c_str());
        }
        MagickSetConfirmAccessHandler(refuseAccess);
        SetMagickResourceLimit(DiskResource, 0); // no pixel cache on disk
    });
}

} // namespace

std::vector<std::string> MagickDecoder::registeredCoders() {
    initialiseOnce();
    const std::lock_guard<std::mutex> guard(magickLock());
    return coderNames();
}

Bitmap MagickDecoder::decode(const DecodeContext& input, const char* coder) {
    initialiseOnce();
    const std::lock_guard<std::mutex> guard(magickLock());
    const PictureLimits& limits = input.limits();
    SetMagickResourceLimit(WidthResource, limits.maxWidth);
    SetMagickResourceLimit(HeightResource, limits.maxHeight);
    // The limit counts pixels of four bytes: 400,000,000 bytes allow 100,000,000 pixels.
    SetMagickResourceLimit(PixelsResource, static_cast<magick_int64_t>(limits.maxPixelBytes / 4));

    try {
        const Magick::Blob blob(input.data(), input.size());
        // Only the first picture of a file; for a Photo CD the number chooses the
        // resolution, 3 the base 768 x 512.
        const unsigned first = std::string_view(coder) == "PCD" ? 3 : 0;
        // A metafile is drawn at its size on a 96 dpi screen, as Windows shows it.
        const bool metafile = std::string_view(coder) == "WMF";
        const Magick::Geometry screenDensity(96, 96);
        {
            // A first pass that only asks for the dimensions, so an oversized picture is refused
            // before its pixels are read. The block releases this image before the real one is
            // loaded.
            Magick::Image header;
            header.quiet(true);
            header.subImage(first);
            header.subRange(1);
            header.magick(coder);
            if (metafile) {
                header.density(screenDensity);
            }
            header.ping(blob);
            input.checkSize(header.columns(), header.rows());
        }
        Magick::Image image;
        // Keeps Magick++ from throwing on mere warnings, which the catch below would report as
        // damage; errors still throw.
        image.quiet(true);
        image.subImage(first);
        image.subRange(1);
        image.magick(coder);
        // The density must be the same as for the ping, or the size checked would differ from the
        // size read.
        if (metafile) {
            image.density(screenDensity);
        }
        image.read(blob);
        if (!image.isValid() || image.columns() == 0 || image.rows() == 0) {
            input.damaged();
        }
        if (image.colorSpace() != Magick::RGBColorspace) {
            image.colorSpace(Magick::RGBColorspace);
        }
        Bitmap out = input.allocate(image.columns(), image.rows());
        // Writes the whole picture as one block of four bytes a pixel, which relies on the
        // bitmap's rows following each other without gaps.
        image.write(0, 0, image.columns(), image.rows(), "BGRA", Magick::CharPixel, out.data());
        // Without a matte the opacity channel is not the picture's: such a picture is
        // opaque.
        const bool matte = image.matte();
        for (int y = 0; y < out.height(); ++y) {
            const std::size_t width = static_cast<std::size_t>(out.width());
            if (matte) {
                WhiteBackground::blendRow(out.row(y), width);
            } else {
                WhiteBackground::clearFourthBytes(out.row(y), width);
            }
        }
        // The library's exceptions and a lack of memory become refusals of the input, so callers
        // need not know GraphicsMagick's types.
        return out;
    } catch (const Magick::Exception&) {
        input.damaged();
    } catch (const std::bad_alloc&) {
        input.fail("za mało pamięci");
    }
}

} // namespace tavelin
