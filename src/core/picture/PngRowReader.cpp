/*
 * Reads a non-interlaced PNG from an open file in batches of rows, keeping libpng's state in a
 * Session between calls. open checks the signature, reads the header, has the size checked and
 * sets up the transformations; decodeRows then fills the caller's rows, and finish reads what
 * follows the last one. Each helper that drives libpng sets its own setjmp, because a jump is
 * valid only into a function that is still running. A failure while reading rows or finishing sets
 * failed_, after which libpng is not entered again.
 */
#include "picture/PngRowReader.h"

#include "picture/ColorProfile.h"
#include "picture/PngDecoder.h"
#include "picture/WhiteBackground.h"

#include <png.h>

namespace tavelin {

namespace {

// Jumps to the setjmp of the helper now running, which returns false; libpng's message is dropped.
void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

} // namespace

// What must survive between batches. alpha is settled once from the header and then decides for
// every row whether it is blended.
struct PngRowReader::Session {
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool alpha = false;
    ColorProfile profile;

    ~Session() { png_destroy_read_struct(&png, &info, nullptr); }
};

PngRowReader::PngRowReader(const std::filesystem::path& path, std::FILE* file)
    : PictureRowReader(path, file), session_(std::make_unique<Session>()) {}

// Defined here, where Session is complete, since unique_ptr needs its full type to delete it.
PngRowReader::~PngRowReader() = default;

namespace {

// Reads the header: returns false after a libpng error. No object with a destructor
// lives here: libpng leaves by longjmp.
bool readHeader(png_structp png, png_infop info, std::FILE* file, png_uint_32& width,
                png_uint_32& height, bool& interlaced) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(png, 64u << 20); // text and profile chunks, not pixels
    png_read_info(png, info);
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    interlaced = interlace != PNG_INTERLACE_NONE;
    return true;
}

// Sets up PngDecoder's transformations; returns false after a libpng error. libpng
// allocates its row buffers here, so the size has been checked against the limits.
bool startDecoder(png_structp png, png_infop info, png_uint_32 width, bool& alpha) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // Colour type and tRNS are read before png_read_update_info, which changes info to describe
    // the output rows.
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_bgr(png);
    alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!alpha) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    // Callers' rows are filled with four bytes per pixel, so any other row length is refused
    // before a row is read.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_error(png, "unexpected row layout");
    }
    return true;
}

bool readLines(png_structp png, std::uint8_t* const* rows, int count, png_uint_32 width, bool alpha,
               const ColorProfile& profile) {
    // Set again for every batch: the buffer left by startDecoder points into a call that has
    // already returned.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        png_read_row(png, rows[i], nullptr);
        // The profile is applied before blending, the same order as in PngDecoder, so the white
        // added by blending is not itself converted.
        profile.convertRow(rows[i], width);
        if (alpha) {
            WhiteBackground::blendRow(rows[i], width);
        }
    }
    return true;
}

bool finishDecoder(png_structp png) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_end(png, nullptr); // a file cut short after the pixels is damaged too
    return true;
}

} // namespace

std::unique_ptr<PictureRowReader> PngRowReader::open(const std::filesystem::path& path,
                                                     std::FILE* file, const PictureLimits& limits) {
    std::unique_ptr<PngRowReader> reader(new PngRowReader(path, file));
    Session& s = *reader->session_;
    std::uint8_t signature[8] = {};
    // libpng expects to read the signature itself, so the file goes back to its start after the
    // check.
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0 ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        reader->damaged();
    }
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (s.png) {
        s.info = png_create_info_struct(s.png);
    }
    if (!s.png || !s.info) {
        reader->fail("za mało pamięci");
    }
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    if (!readHeader(s.png, s.info, file, width, height, interlaced)) {
        reader->damaged();
    }
    // An interlaced picture has complete rows only after its last pass and cannot be delivered
    // from top to bottom. This returns before setSize, so the limits are not applied to it here.
    if (interlaced) {
        return nullptr;
    }
    reader->setSize(width, height, limits);
    if (!startDecoder(s.png, s.info, width, s.alpha)) {
        reader->damaged();
    }
    s.profile = PngDecoder::profileOf(s.png, s.info);
    return reader;
}

void PngRowReader::decodeRows(std::uint8_t* const* rows, int count) {
    // failed_ is tested first, so a decoder that has already jumped out of an error is not called
    // again.
    if (failed_ || !readLines(session_->png, rows, count, static_cast<png_uint_32>(width()),
                              session_->alpha, session_->profile)) {
        failed_ = true;
        damaged();
    }
}

void PngRowReader::finish() {
    // png_read_end belongs after the last row: with 599 of 600 rows read, finish reports the file
    // as damaged without calling it.
    if (failed_ || rowsRead() != height() || !finishDecoder(session_->png)) {
        failed_ = true;
        damaged();
    }
}

} // namespace tavelin
