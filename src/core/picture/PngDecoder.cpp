/*
 * Decodes a PNG held whole in memory into a bitmap of four bytes per pixel, blue first. decode
 * checks the signature, creates libpng's structures inside a PngSession and hands over to
 * runDecoder, which reads the header, sets the transformations and fills the bitmap through
 * pngRead. A libpng error jumps back to runDecoder's setjmp and comes out as false, which decode
 * turns into the damaged-file report. The session owns what the jump would otherwise leak, so it
 * has to outlive the run.
 */
#include "picture/PngDecoder.h"

#include "picture/ColorProfile.h"
#include "picture/WhiteBackground.h"

#include <cstring>
#include <vector>

#include <png.h>

namespace tavelin {

namespace {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

// libpng's read callback. position never passes size, so the subtraction cannot wrap, whereas
// position + length could. png_error does not return, so the copy runs only with enough bytes
// left.
void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->position) {
        png_error(png, "file ends early");
    }
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

// libpng requires its error handler not to return. The message is dropped; the value 1 makes
// setjmp return non-zero.
void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
// Replaces libpng's default of printing to stderr; decoding goes on after a warning.
void pngWarning(png_structp, png_const_charp) {}

struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryReader reader{};
    std::vector<png_bytep> rows;
    ColorProfile profile;

    // Does nothing when png is still null, so a session that failed on creation may be destroyed
    // too.
    ~PngSession() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Returns false after a libpng error. Objects with destructors live in the session,
// outside this function, so the longjmp skips none.
bool runDecoder(PngSession& s, const DecodeContext& input, Bitmap& out) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_set_read_fn(s.png, &s.reader, pngRead);
    // Our own limits are checked below, with a message that gives the size.
    png_set_user_limits(s.png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(s.png, 64u << 20); // text and profile chunks, not pixels
    png_read_info(s.png, s.info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr,
                 nullptr);
    // Must come before allocate, which sizes memory from these two numbers taken from the file.
    input.checkSize(width, height);

    png_set_expand(s.png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_scale_16(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(s.png);
    }
    png_set_bgr(s.png);
    // A palette or RGB picture has no alpha bit in its colour type, yet png_set_expand turns its
    // tRNS chunk into an alpha channel, so both are asked.
    const bool alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    if (!alpha) {
        png_set_filler(s.png, 0, PNG_FILLER_AFTER);
    }
    // Read before png_read_update_info, which rewrites the colour type in info to that of the
    // output.
    s.profile = PngDecoder::profileOf(s.png, s.info);
    const int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    // libpng writes this many bytes into each bitmap row: a width of 100 must give 400, or the
    // pixels would not fit the layout the code below expects.
    if (png_get_rowbytes(s.png, s.info) != static_cast<png_size_t>(width) * 4) {
        png_error(s.png, "unexpected row layout");
    }

    out = input.allocate(width, height);
    if (passes > 1) {
        s.rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            s.rows[y] = out.row(static_cast<int>(y));
        }
        // Each pass adds pixels to rows left by the earlier ones, so colours are converted and
        // blended only after the last pass.
        png_read_image(s.png, s.rows.data());
        for (png_uint_32 y = 0; y < height; ++y) {
            s.profile.convertRow(s.rows[y], width);
            if (alpha) {
                WhiteBackground::blendRow(s.rows[y], width);
            }
        }
    } else {
        for (png_uint_32 y = 0; y < height; ++y) {
            std::uint8_t* row = out.row(static_cast<int>(y));
            png_read_row(s.png, row, nullptr);
            s.profile.convertRow(row, width);
            if (alpha) {
                WhiteBackground::blendRow(row, width);
            }
        }
    }
    png_read_end(s.png, nullptr); // a file cut short after the pixels is damaged too
    return true;
}

} // namespace

ColorProfile PngDecoder::profileOf(png_struct_def* png, png_info_def* info) {
    png_charp name = nullptr;
    int method = 0;
    png_bytep icc = nullptr;
    png_uint_32 size = 0;
    if (png_get_iCCP(png, info, &name, &method, &icc, &size) == 0) {
        // Without an iCCP chunk the default ColorProfile is returned.
        return {};
    }
    const int colorType = png_get_color_type(png, info);
    const bool grey = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    return ColorProfile::fromIcc(icc, size, grey);
}

Bitmap PngDecoder::decode(const DecodeContext& input) {
    PngSession session;
    session.reader = MemoryReader{input.data(), input.size(), 0};
    // The length is tested first, so the signature check never reads past a shorter input.
    if (input.size() < 8 || png_sig_cmp(input.data(), 0, 8) != 0) {
        input.damaged();
    }
    session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (session.png) {
        session.info = png_create_info_struct(session.png);
    }
    if (!session.png || !session.info) {
        input.fail("za mało pamięci");
    }
    Bitmap out;
    if (!runDecoder(session, input, out)) {
        input.damaged();
    }
    return out;
}

} // namespace tavelin
