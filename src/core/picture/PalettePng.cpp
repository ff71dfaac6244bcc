/*
 * Turns a picture into a palette with one index per pixel, and such a palette picture into a PNG
 * file in memory. Reduce first tries to keep the exact colours and falls back to libimagequant
 * when there are too many. Encode chooses the bit depth and lets libpng append its output to a
 * string. A libpng error jumps back into EncodeRows, which returns false, and only then does
 * Encode throw.
 */
#include "picture/PalettePng.h"

#include "i18n/Translate.h"
#include "util/TavelinError.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include <libimagequant.h>
#include <omp.h>
#include <png.h>

namespace tavelin {

namespace {

// The picture's colours in order of first appearance; false once there are more than 256.
bool ExactColours(const PixelView& pixels, PalettePicture& out) {
    // Maps each colour met so far to its place in out.palette.
    std::unordered_map<std::uint32_t, std::uint8_t> seen;
    // No pixel can equal this start value, since rgb never exceeds 0x00FFFFFF, so the first pixel
    // always goes through the lookup.
    std::uint32_t last = 0xFFFFFFFFu;
    std::uint8_t lastIndex = 0;
    std::size_t k = 0;
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* p = pixels.row(y);
        for (int x = 0; x < pixels.width; ++x, p += 4, ++k) {
            const std::uint32_t rgb = static_cast<std::uint32_t>(p[2]) << 16 |
                                      static_cast<std::uint32_t>(p[1]) << 8 | p[0];
            // A run of one colour skips the hash lookup and reuses the last index, which is the
            // common case in flat pictures.
            if (rgb != last) {
                auto it = seen.find(rgb);
                if (it == seen.end()) {
                    // Tested before inserting, so the 257th colour ends the search and the largest
                    // index given out is 255, which still fits a byte. What out holds by then is
                    // incomplete and must be dropped.
                    if (seen.size() == PalettePng::MaxColours) {
                        return false;
                    }
                    // The index is the size before the insertion: the first colour gets 0, the
                    // second 1, in step with the push_back on the palette.
                    it = seen.emplace(rgb, static_cast<std::uint8_t>(seen.size())).first;
                    out.palette.push_back(rgb);
                }
                last = rgb;
                lastIndex = it->second;
            }
            out.indices[k] = lastIndex;
        }
    }
    return true;
}

// libimagequant reads the rows through this, as RGBA; the fourth byte is not alpha.
void ReadRow(liq_color rowOut[], int row, int width, void* user) {
    const auto* pixels = static_cast<const PixelView*>(user);
    const std::uint8_t* p = pixels->row(row);
    for (int x = 0; x < width; ++x, p += 4) {
        rowOut[x] = liq_color{p[2], p[1], p[0], 255};
    }
}

// Expects out.indices to have its full size already and out.palette to be empty, because the
// entries are appended and must line up with the indices.
void QuantiseInto(const PixelView& pixels, PalettePicture& out) {
    // libimagequant shares its work out over OpenMP threads and sums their parts in an
    // order that depends on how many there are: one thread here keeps the palette the
    // same on every machine (the areas themselves are spread over the cores).
    omp_set_num_threads(1);
    liq_attr* attr = liq_attr_create();
    // libimagequant keeps the address of pixels and fetches rows through ReadRow while it works,
    // so the view must outlive image. The const_cast only satisfies the C signature; ReadRow does
    // not modify the view. A gamma of 0.0 selects the library's default.
    liq_image* image = liq_image_create_custom(attr, ReadRow, const_cast<PixelView*>(&pixels),
                                               pixels.width, pixels.height, 0.0);
    liq_result* result = nullptr;
    // These are plain C handles without destructors, so they are released by hand before the
    // throw.
    if (!image || liq_image_quantize(image, attr, &result) != LIQ_OK) {
        if (image) {
            liq_image_destroy(image);
        }
        liq_attr_destroy(attr);
        throw TavelinError(Tr("nie udało się zmniejszyć liczby kolorów"));
    }
    // Has to come before the remapping, which is the step that would dither.
    liq_set_dithering_level(result, 0.0f);
    liq_write_remapped_image(result, image, out.indices.data(), out.indices.size());
    // Read after the remapping, which may still refine the palette. It belongs to result, so the
    // entries are copied out before result is destroyed.
    const liq_palette* palette = liq_get_palette(result);
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        out.palette.push_back(static_cast<std::uint32_t>(c.r) << 16 |
                              static_cast<std::uint32_t>(c.g) << 8 | c.b);
    }
    liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
}

// Must not return, as libpng requires of an error handler. The limit of 200 matches the message
// array in Encode; longer texts are cut.
void PngError(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), 200, "%s", message);
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// libpng delivers the file in pieces, in order; out is the string given to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), size);
}

// Passed because libpng's default flush would treat the string pointer as a FILE.
void NoFlush(png_structp) {}

// Kept free of C++ objects with destructors: libpng reports errors by longjmp.
bool EncodeRows(const PalettePicture& picture, int bits, std::string* out, char* message) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, PngError, PngWarning);
    if (!png) {
        std::strcpy(message, Tr("brak pamięci"));
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 the first time; an error in any libpng call below comes back here with a
    // non-zero value, and both structures are freed. The string may then hold part of a file,
    // which Encode discards.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendBytes, NoFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), bits, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[PalettePng::MaxColours];
    const int count = static_cast<int>(picture.palette.size());
    for (int i = 0; i < count; ++i) {
        const std::uint32_t c = picture.palette[static_cast<std::size_t>(i)];
        entries[i] = png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                               static_cast<png_byte>(c)};
    }
    // The palette must be set before png_write_info, which writes it ahead of the pixel rows.
    png_set_PLTE(png, info, entries, count);
    png_write_info(png, info);
    png_set_packing(png); // one index a byte in, fewer bits a pixel out
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(picture.indices.data() +
                                                 static_cast<std::size_t>(y) * picture.width));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// The exact attempt is cheap to lose, since it stops at the first colour past the limit.
PalettePicture PalettePng::Reduce(const PixelView& pixels) {
    std::optional<PalettePicture> exact = Exact(pixels);
    return exact ? std::move(*exact) : Quantise(pixels);
}

std::optional<PalettePicture> PalettePng::Exact(const PixelView& pixels) {
    PalettePicture out;
    out.width = pixels.width;
    out.height = pixels.height;
    // ExactColours writes by position, so the indices need their full size beforehand.
    out.indices.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    out.exact = true;
    if (!ExactColours(pixels, out)) {
        return std::nullopt;
    }
    return out;
}

// Leaves exact false, even when the picture would have fitted the palette unchanged.
PalettePicture PalettePng::Quantise(const PixelView& pixels) {
    PalettePicture out;
    out.width = pixels.width;
    out.height = pixels.height;
    out.indices.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    QuantiseInto(pixels, out);
    return out;
}

std::string PalettePng::Encode(const PalettePicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.palette.empty()) {
        throw TavelinError(Tr("pusty obraz"));
    }
    const std::size_t count = picture.palette.size();
    // PNG palette indices may take 1, 2, 4 or 8 bits: 5 colours need 4 bits, 17 need 8. At 4 bits
    // a row of 200 pixels packs into 100 bytes before compression.
    const int bits = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    std::string out;
    char message[200] = {};
    if (!EncodeRows(picture, bits, &out, message)) {
        throw TavelinError(message);
    }
    return out;
}

} // namespace tavelin
