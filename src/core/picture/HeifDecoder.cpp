/*
 * Decodes the primary picture of a HEIF file held in memory into a bitmap over white. The size is
 * checked before libheif decodes, and the decoded RGBA rows are then copied one by one, their
 * channels reordered, their colours converted and their alpha blended away. A session object owns
 * the libheif objects, so a failure thrown at any step releases them.
 */
#include "picture/HeifDecoder.h"

#include "i18n/Translate.h"
#include "picture/ColorProfile.h"
#include "picture/WhiteBackground.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <libheif/heif.h>

namespace tavelin {

namespace {

// Pointers not yet obtained stay null. The destructor releases the image and the handle before the
// context they came from.
struct HeifSession {
    heif_context* context = nullptr;
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    ~HeifSession() {
        heif_image_release(image);
        heif_image_handle_release(handle);
        heif_context_free(context);
    }
};

} // namespace

Bitmap HeifDecoder::decode(const DecodeContext& input) {
    HeifSession s;
    s.context = heif_context_alloc();
    if (!s.context) {
        input.fail("za mało pamięci");
    }
    // libheif's own bound, below which ours are checked with a message giving the size.
    heif_context_set_maximum_image_size_limit(
        s.context, std::max(input.limits().maxWidth, input.limits().maxHeight));
    // libheif reads from input's bytes without copying them, so they must stay in place until the
    // context is freed. The handle is requested once the read has succeeded.
    if (heif_context_read_from_memory_without_copy(s.context, input.data(), input.size(), nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(s.context, &s.handle).code != heif_error_Ok) {
        input.damaged();
    }
    // Either way round: a turn swaps the sides.
    const int storedWidth = heif_image_handle_get_width(s.handle);
    const int storedHeight = heif_image_handle_get_height(s.handle);
    // Both orders must pass, so with unequal limits the longer side must fit the smaller one.
    // Under limits of 8000 × 6000, a 7000 × 5000 picture is refused by the second call.
    input.checkSize(storedWidth, storedHeight);
    input.checkSize(storedHeight, storedWidth);

    const heif_error decoded = heif_decode_image(s.handle, &s.image, heif_colorspace_RGB,
                                                 heif_chroma_interleaved_RGBA, nullptr);
    // A file that uses a feature libheif lacks is reported as unsupported, not as damaged.
    if (decoded.code == heif_error_Unsupported_feature ||
        decoded.code == heif_error_Unsupported_filetype) {
        input.unsupportedVariant(
            Format(Tr("HEIF, %1"), std::string(decoded.message ? decoded.message : "")));
    }
    if (decoded.code != heif_error_Ok) {
        input.damaged();
    }
    const int width = heif_image_get_width(s.image, heif_channel_interleaved);
    const int height = heif_image_get_height(s.image, heif_channel_interleaved);
    int sourceStride = 0;
    const std::uint8_t* source =
        heif_image_get_plane_readonly(s.image, heif_channel_interleaved, &sourceStride);
    // Rows may be padded, so the stride can exceed four bytes a pixel but never be less: a row 100
    // pixels wide needs at least 400 bytes.
    if (!source || sourceStride < width * 4) {
        input.damaged();
    }

    // The vector stays empty for other profile types and is emptied when reading fails; the
    // picture is then shown without conversion instead of being refused.
    std::vector<std::uint8_t> icc;
    if (heif_image_handle_get_color_profile_type(s.handle) == heif_color_profile_type_prof ||
        heif_image_handle_get_color_profile_type(s.handle) == heif_color_profile_type_rICC) {
        icc.resize(heif_image_handle_get_raw_color_profile_size(s.handle));
        if (!icc.empty() &&
            heif_image_handle_get_raw_color_profile(s.handle, icc.data()).code != heif_error_Ok) {
            icc.clear();
        }
    }
    const ColorProfile profile = ColorProfile::fromIcc(icc.data(), icc.size());

    // libheif holds its picture in its own memory; each row moves to ours and the
    // library's copy goes as soon as the last row has.
    Bitmap out = input.allocate(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = source + static_cast<std::size_t>(y) * sourceStride;
        std::uint8_t* to = out.row(y);
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            // RGBA becomes BGRA: 10, 20, 30, 255 is stored as 30, 20, 10, 255. The alpha is kept
            // for the blending below.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
        // Conversion comes before blending, so the white background is not itself put through the
        // profile. convertRow leaves the fourth byte alone, so the alpha reaches blendRow intact.
        profile.convertRow(out.row(y), static_cast<std::size_t>(width));
        WhiteBackground::blendRow(out.row(y), static_cast<std::size_t>(width));
    }
    heif_image_release(s.image);
    // Without this the session's destructor would release the same image again.
    s.image = nullptr;
    return out;
}

} // namespace tavelin
