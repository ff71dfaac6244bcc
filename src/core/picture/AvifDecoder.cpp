/*
 * Decodes the first image of an AVIF file with libavif, straight into the bitmap's own memory.
 * Limits are set before parsing, the parsed size is checked before any pixels are decoded, and the
 * colour profile and white background are then applied in place, row by row. The session owns the
 * decoder, and the decoder owns the image the pixels are converted from, so both live until the
 * return.
 */
#include "picture/AvifDecoder.h"

#include "picture/ColorProfile.h"
#include "picture/WhiteBackground.h"

#include <algorithm>
#include <thread>

#include <avif/avif.h>

namespace tavelin {

namespace {

// Destroys the decoder on each way out of decode, including an exception.
struct AvifSession {
    avifDecoder* decoder = nullptr;
    ~AvifSession() {
        if (decoder) {
            avifDecoderDestroy(decoder);
        }
    }
};

} // namespace

Bitmap AvifDecoder::decode(const DecodeContext& input) {
    AvifSession session;
    session.decoder = avifDecoderCreate();
    if (!session.decoder) {
        input.fail("za mało pamięci");
    }
    avifDecoder* decoder = session.decoder;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread and caps large machines at eight.
    decoder->maxThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // libavif's own bounds, below which ours are checked with a message giving the size.
    decoder->imageDimensionLimit =
        static_cast<std::uint32_t>(std::max(input.limits().maxWidth, input.limits().maxHeight));
    // The byte limit becomes a pixel count at four bytes a pixel, held to libavif's default so
    // that the value also fits the 32-bit field.
    decoder->imageSizeLimit = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(input.limits().maxPixelBytes / 4, AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    if (avifDecoderSetIOMemory(decoder, input.data(), input.size()) != AVIF_RESULT_OK) {
        input.damaged();
    }
    const avifResult parsed = avifDecoderParse(decoder);
    if (parsed == AVIF_RESULT_NO_CODEC_AVAILABLE) {
        input.fail("brak dekodera AV1");
    }
    if (parsed != AVIF_RESULT_OK) {
        // The sizes of the header are checked here when libavif refuses them as too large.
        if (decoder->image && decoder->image->width > 0) {
            input.checkSize(decoder->image->width, decoder->image->height);
        }
        input.damaged();
    }
    input.checkSize(decoder->image->width, decoder->image->height);
    if (avifDecoderNextImage(decoder) != AVIF_RESULT_OK) {
        input.damaged();
    }
    const avifImage* image = decoder->image;
    Bitmap out = input.allocate(image->width, image->height);

    // The defaults take width and height from the image; the fields set after them must stay
    // after, or the call would overwrite them.
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_BGRA;
    rgb.depth = 8;
    rgb.pixels = out.data();
    rgb.rowBytes = static_cast<std::uint32_t>(out.stride());
    if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) {
        input.damaged();
    }
    // Colours are converted before blending, as the profile describes the stored colours, not ones
    // already mixed with white.
    const ColorProfile profile = ColorProfile::fromIcc(image->icc.data, image->icc.size);
    for (int y = 0; y < out.height(); ++y) {
        profile.convertRow(out.row(y), image->width);
        WhiteBackground::blendRow(out.row(y), image->width);
    }
    return out;
}

} // namespace tavelin
