/*
 * Checks the picture reader against reference pictures, against files built byte by byte in
 * memory, and against damaged input. The builders assemble headers, records and pixel data with
 * the small put and append helpers, and the result goes to the reader under an invented name whose
 * extension selects the decoder. Expected pixels are listed top row first as 0x00RRGGBB, with
 * transparent or left-out parts white. A file that cannot be shown must end in a TavelinError;
 * another exception escaping from a decoder fails the test.
 */
#include "picture/PictureReader.h"

#include "picture/MagickDecoder.h"

#include "PictureTestSupport.h"
#include "picture/PictureRowReader.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include <sys/stat.h>

using namespace picture_test;
using tavelin::Bitmap;
using tavelin::PictureLimits;
using tavelin::PictureReader;
using tavelin::TavelinError;

namespace {

// Hands the bytes over without a file on disk. The name still matters: its extension picks the
// decoder, and it appears in error messages.
Bitmap readBytes(const std::vector<std::uint8_t>& bytes, const std::string& name,
                 const PictureLimits& limits = {}) {
    return PictureReader::readData(bytes.data(), bytes.size(), name, limits);
}

// Returns an empty string when the action succeeds, so a search for some text in the result also
// fails when nothing was thrown. Exceptions of other types pass through and fail the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TavelinError& e) {
        return e.what();
    }
    return "";
}

// Writes little-endian over bytes that must already exist; the vector does not grow, so callers
// resize first. Bits above the lower 16 are dropped.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// The big-endian counterpart, for the PNG and JPEG headers.
void putBig16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void putBig32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    putBig16(b, at, v >> 16);
    putBig16(b, at + 2, v & 0xFFFF);
}

// The CRC-32 that PNG chunks carry, worked out bit by bit from the reflected polynomial, with the
// register starting as all ones and inverted at the end. Its two parameters keep it apart from
// zlib's crc32, which takes three.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return ~crc;
}

// A Windows bitmap file: info is the header from its size field on (with any masks
// and palette), bits the pixel data.
std::vector<std::uint8_t> bmpFile(const std::vector<std::uint8_t>& info,
                                  const std::vector<std::uint8_t>& bits) {
    std::vector<std::uint8_t> file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<std::uint32_t>(14 + info.size() + bits.size()));
    // The pixel offset counts from the start of the file, so it covers the 14-byte file header,
    // the info header and whatever masks or palette follow it.
    put32(file, 10, static_cast<std::uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), bits.begin(), bits.end());
    return file;
}

// The caller must keep masksInHeader within headerSize, since masks are written in place from
// offset 40: four of them end at 56 and suit the 124-byte header but not the 40-byte one. The
// table is appended after the header instead and grows the result.
std::vector<std::uint8_t> bmpInfo(std::uint32_t headerSize, std::int32_t width, std::int32_t height,
                                  int bitCount, std::uint32_t compression,
                                  const std::vector<std::uint32_t>& masksInHeader = {},
                                  const std::vector<std::uint32_t>& table = {}) {
    std::vector<std::uint8_t> info(headerSize, 0);
    put32(info, 0, headerSize);
    put32(info, 4, static_cast<std::uint32_t>(width));
    // A negative height keeps its two's complement bits through the cast; that is how a bitmap
    // says its rows run from the top down.
    put32(info, 8, static_cast<std::uint32_t>(height));
    put16(info, 12, 1);
    put16(info, 14, static_cast<std::uint32_t>(bitCount));
    put32(info, 16, compression);
    for (std::size_t i = 0; i < masksInHeader.size(); ++i) {
        put32(info, 40 + 4 * i, masksInHeader[i]);
    }
    // With more than 8 bits the table holds colour masks and not palette entries, so the count of
    // colours used stays 0.
    if (bitCount <= 8) {
        put32(info, 32, static_cast<std::uint32_t>(table.size())); // colours used
    }
    // Masks after a 40-byte header, then palette entries (0x00RRGGBB).
    for (std::uint32_t v : table) {
        info.resize(info.size() + 4);
        // Written little-endian, 0x00RRGGBB becomes blue, green, red, 0, the order of a bitmap's
        // palette entries.
        put32(info, info.size() - 4, v);
    }
    return info;
}

// Replaces the correct pixel offset, to build a file whose header points at the wrong place.
std::vector<std::uint8_t> withPixelOffset(std::vector<std::uint8_t> file, std::uint32_t offset) {
    put32(file, 10, offset);
    return file;
}

std::uint32_t LittleEndianAt(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

// Lists the pixels row by row from the top left, the order in which the tests write their expected
// values. Comparing whole lists also checks the height once the width is known.
std::vector<std::uint32_t> pixelsOf(const Bitmap& b) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            out.push_back(b.pixel(x, y));
        }
    }
    return out;
}

constexpr std::uint32_t W = 0x00FFFFFF; // white: pixels a file leaves out or makes transparent

} // namespace

TEST(PictureReader, DecodesEachFormatLikeItsReference) {
    struct Case {
        const char* file;
        const char* reference;
        int tolerance;
    };
    // Tolerances above 0 belong to the JPEG files, which are lossy, and to the CMYK Photoshop
    // file, whose colours have to be converted. The other rows must match their reference exactly,
    // whatever the compression, depth or row order.
    const Case cases[] = {
        {"colour.png", "colour.ppm", 0},
        {"colour16.png", "colour.ppm", 0},
        {"colour-interlaced.png", "colour.ppm", 0},
        {"palette8.png", "palette.ppm", 0},
        {"colour.bmp", "colour.ppm", 0},
        {"palette8.bmp", "palette.ppm", 0},
        {"palette-rle8.bmp", "palette.ppm", 0},
        {"palette-os2.bmp", "palette.ppm", 0},
        {"colour.jpg", "colour.ppm", 20},
        {"colour-progressive.jpg", "colour.ppm", 20},
        {"colour-cmyk.jpg", "colour.ppm", 16},
        {"palette.gif", "palette.ppm", 0},
        {"colour.tif", "colour.ppm", 0},
        {"colour-lzw.tif", "colour.ppm", 0},
        {"bilevel-g3.tif", "bilevel.pbm", 0},
        {"bilevel-g4.tif", "bilevel.pbm", 0},
        {"bilevel-g3.fax", "bilevel.pbm", 0},
        {"colour.tga", "colour.ppm", 0},
        {"colour-rle.tga", "colour.ppm", 0},
        {"palette.tga", "palette.ppm", 0},
        {"colour.sgi", "colour.ppm", 0},
        {"colour.psd", "colour.ppm", 0},
        {"colour-raw.psd", "colour.ppm", 0},
        {"colour16.psd", "colour.ppm", 0},
        {"colour-cmyk.psd", "colour.ppm", 1},
        {"palette.psd", "palette.ppm", 0},
        {"palette-grey.psd", "palette-grey.pgm", 0},
        {"colour.pcx", "colour.ppm", 0},
        {"palette8.pcx", "palette.ppm", 0},
        {"colour.ppm", "colour.ppm", 0},
        {"palette-grey.pgm", "palette-grey.pgm", 0},
        {"bilevel.pbm", "bilevel.pbm", 0},
        {"palette.ico", "palette.ppm", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap expected = readNetpbm(fixture(c.reference));
        const Bitmap actual = PictureReader::readFile(fixture(c.file));
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        const Comparison result = compare(actual, expected);
        EXPECT_LE(result.maxDifference, c.tolerance);
        // The top byte of a pixel has to stay 0 even where the colours may differ a little.
        EXPECT_FALSE(result.fourthByteSet);
    }
}

TEST(PictureReader, BareFaxDataOpensAsAPage) {
    // Group 3 data without a header: the page width a fax machine uses.
    const Bitmap page = PictureReader::readFile(fixture("bilevel-raw.fax"));
    const Bitmap expected = readNetpbm(fixture("bilevel.pbm"));
    EXPECT_EQ(page.width(), 2592);
    // Only the upper left 48 x 32 hold the known picture; the crop leaves out the rest of the wide
    // page.
    EXPECT_EQ(compare(page.copyRect(0, 0, 48, 32), expected).maxDifference, 0);
}

TEST(PictureReader, GreyJpegBecomesGreyRgb) {
    const Bitmap grey = PictureReader::readFile(fixture("colour-grey.jpg"));
    ASSERT_EQ(grey.width(), 48);
    // The assertions stop at the first wrong pixel instead of reporting up to 1536 of them.
    for (std::uint32_t p : pixelsOf(grey)) {
        ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF);
        ASSERT_EQ(p & 0xFF, (p >> 16) & 0xFF);
        ASSERT_EQ(p >> 24, 0u);
    }
}

TEST(PictureReader, AliasesAndLetterCaseChooseTheDecoder) {
    struct Case {
        const char* fixtureFile;
        const char* name;
    };
    const Case cases[] = {
        {"colour.bmp", "a.BMP"}, {"colour.bmp", "a.dib"},  {"colour.bmp", "a.Rle"},
        {"colour.jpg", "a.jpe"}, {"colour.jpg", "a.JFIF"}, {"colour.jpg", "a.JPEG"},
        {"colour.png", "a.pNg"}, {"colour.tif", "a.TIFF"}, {"bilevel-g3.tif", "a.fax"},
        {"colour.sgi", "a.rgb"}, {"colour.sgi", "a.rgba"}, {"colour.sgi", "a.bw"},
        {"colour.pcx", "a.pcc"}, {"colour.pcx", "a.scr"},  {"colour.tga", "a.win"},
        {"colour.tga", "a.vst"}, {"colour.tga", "a.VDA"},  {"colour.tga", "a.icb"},
        {"colour.psd", "a.pdd"}, {"palette.ico", "a.cur"}, {"palette-grey.pgm", "a.PGM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap direct = PictureReader::readFile(fixture(c.fixtureFile));
        // Both sides come from the same decoder, so even the JPEG rows can be compared exactly.
        EXPECT_EQ(readBytes(fileBytes(fixture(c.fixtureFile)), c.name), direct);
    }
    // Every extension of the list has a decoder.
    for (const char* extension :
         {"bmp", "rle", "dib",  "ico", "wmf", "emf", "jpg",  "jpeg", "jpe",  "jfif", "gif",
          "png", "tif", "tiff", "fax", "tga", "win", "vst",  "vda",  "icb",  "eps",  "pcx",
          "pcc", "scr", "rla",  "rpf", "sgi", "rgb", "rgba", "bw",   "psd",  "pdd",  "ppm",
          "pgm", "pbm", "cel",  "pic", "pcd", "cut", "ani",  "cur",  ".JPG", "Png"}) {
        // The list mixes letter case and includes one name with a leading dot; both spellings have
        // to be accepted.
        EXPECT_TRUE(PictureReader::isSupportedExtension(extension)) << extension;
    }
    EXPECT_TRUE(PictureReader::isSupportedExtension("PSP"));
    EXPECT_FALSE(PictureReader::isSupportedExtension("cbc"));
}

TEST(PictureReader, TransparentPartsShowOverWhite) {
    // Four rows of one colour each; columns with alpha 255 255 128 128 0 0 255 128.
    using Rows = std::array<std::uint32_t, 4>;
    const Rows colour = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Grey with unassociated alpha comes from libtiff unpremultiplied, colour premultiplied.
    const Rows grey = {0x000000, 0x404040, 0xA0A0A0, 0xFFFFFF};
    const int alphas[] = {255, 255, 128, 128, 0, 0, 255, 128};
    const struct {
        const char* file;
        // References to the two arrays above, which therefore have to outlive the table.
        const Rows& rows;
    } cases[] = {
        {"alpha.png", colour}, {"alpha-rgba.png", colour}, {"alpha16.png", colour},
        {"alpha.tif", colour}, {"alpha.tga", colour},      {"alpha.psd", colour},
        {"alpha.ico", colour}, {"alpha-grey.tif", grey},   {"alpha-grey-planar.tif", grey}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap b = PictureReader::readFile(fixture(c.file));
        ASSERT_EQ(b.width(), 8);
        ASSERT_EQ(b.height(), 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                for (int shift = 0; shift < 24; shift += 8) {
                    const int channel = (c.rows[y] >> shift) & 255;
                    // Blends the channel over white, with 127 added so that the division rounds to
                    // nearest. Channel 64 at alpha 128 gives (64 * 128 + 255 * 127 + 127) / 255 =
                    // 159; alpha 0 gives 255 whatever the channel. The check allows 1 either way
                    // for a decoder that rounds differently.
                    const int blended = (channel * alphas[x] + 255 * (255 - alphas[x]) + 127) / 255;
                    EXPECT_NEAR(static_cast<double>(b.pixel(x, y) >> shift & 0xFF), blended, 1)
                        << x << "," << y;
                }
            }
        }
    }
}

TEST(PictureReader, TransparentGifColourShowsWhite) {
    const Bitmap b = PictureReader::readFile(fixture("alpha.gif"));
    ASSERT_EQ(b.width(), 8);
    for (int x = 0; x < 8; ++x) {
        // A GIF pixel is either shown or clear, so columns 2, 3 and 7, half transparent in the
        // other alpha pictures, must be solid red here. Only columns 4 and 5 turn white.
        EXPECT_EQ(b.pixel(x, 0), x == 4 || x == 5 ? W : 0xFF0000u) << x;
    }
}

TEST(PictureReader, DecodesBitmapLayouts) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        int width;
        std::vector<std::uint32_t> pixels; // top row first
    };
    // Entry i is the colour with value i, so a decoded pixel reads directly as its palette index.
    std::vector<std::uint32_t> grey16;
    for (std::uint32_t i = 0; i < 16; ++i) {
        grey16.push_back(i);
    }
    // Rows are stored bottom-up unless the height is negative, and padded to 4 bytes. In the RLE4
    // case 3, 0x12 is a run alternating 1 2 1; 0, 3 starts three literal pixels 3 4 5; 0, 0 ends
    // the line; 0, 2, 1, 0 moves one pixel right; 2, 0x77 writes 7 7; and 0, 1 ends the picture.
    // Skipped pixels stay white. In the 5-6-5 case 0x0410 is green 32 of 63 and blue 16 of 31,
    // which widen to 0x82 and 0x84.
    const Case cases[] = {
        {"rows top-down, 24 bits",
         bmpFile(bmpInfo(40, 2, -2, 24, 0), {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
         2,
         {0x030201, 0x060504, 0x090807, 0x0C0B0A}},
        {"1 bit, rows bottom-up",
         bmpFile(bmpInfo(40, 3, 2, 1, 0, {}, {0x000000, 0x0000FF}),
                 {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}),
         3,
         {0, 0xFF, 0, 0xFF, 0, 0xFF}},
        {"2 bits",
         bmpFile(bmpInfo(40, 4, 1, 2, 0, {}, {0x10, 0x20, 0x30, 0x40}), {0b00011011, 0, 0, 0}),
         4,
         {0x10, 0x20, 0x30, 0x40}},
        {"RLE4 runs, absolute run, delta, end of line",
         bmpFile(bmpInfo(40, 6, 2, 4, 2, {}, grey16),
                 {3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 1, 0, 2, 0x77, 0, 1}),
         6,
         {W, 7, 7, W, W, W, 1, 2, 1, 3, 4, 5}},
        {"RLE8 delta to the next line, lines left out",
         bmpFile(bmpInfo(40, 4, 3, 8, 1, {}, grey16), {2, 5, 0, 2, 1, 1, 1, 9, 0, 1}),
         4,
         {W, W, W, W, W, W, W, 9, 5, 5, W, W}},
        {"16 bits, 5-6-5 masks after the header",
         bmpFile(bmpInfo(40, 2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}), {0x00, 0xF8, 0x10, 0x04}),
         2,
         {0xFF0000, 0x008284}},
        {"16 bits, 5-5-5 without masks",
         bmpFile(bmpInfo(40, 1, 1, 16, 0), {0x00, 0x7C, 0, 0}),
         1,
         {0xFF0000}},
        {"32 bits: the fourth byte is not alpha",
         bmpFile(bmpInfo(40, 1, 1, 32, 0), {10, 20, 30, 99}),
         1,
         {0x1E140A}},
        {"32 bits with an alpha mask",
         bmpFile(bmpInfo(124, 2, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}),
                 {0, 0, 255, 255, 0, 0, 255, 0}),
         2,
         {0xFF0000, W}},
        {"32 bits with an alpha mask that is 0 everywhere",
         bmpFile(bmpInfo(124, 1, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}), {10, 20, 30, 0}),
         1,
         {0x1E140A}},
        {"pixel offset inside the colour table: the pixels follow the table",
         withPixelOffset(
             bmpFile(bmpInfo(40, 2, 1, 8, 0, {}, {0x10, 0x20, 0x30, 0x40}), {2, 3, 0, 0}), 14 + 40),
         2,
         {0x30, 0x40}},
    };
    // In the last case the header claims pixels at 54, where the 16-byte colour table starts. The
    // real ones begin at 70 and are the indices 2 and 3, hence 0x30 and 0x40.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap b;
        // The picture is declared outside the macro because its statement runs in a scope of its
        // own.
        ASSERT_NO_THROW(b = readBytes(c.file, "case.bmp"));
        EXPECT_EQ(b.width(), c.width);
        EXPECT_EQ(pixelsOf(b), c.pixels);
    }
}

namespace {

// The two vectors must be different objects: inserting a vector's own range into itself is
// undefined.
void append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// Builds a run of little-endian 32-bit fields, which is most of what the header and record layouts
// below consist of.
std::vector<std::uint8_t> le32s(std::initializer_list<std::uint32_t> values) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : values) {
        out.resize(out.size() + 4);
        put32(out, out.size() - 4, v);
    }
    return out;
}

// The id must have four characters, as exactly four are copied. The size field counts the body
// alone; the padding byte that brings an odd body to an even length is left out of it, as RIFF
// demands.
std::vector<std::uint8_t> riffChunk(const char* id, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out(id, id + 4);
    append(out, le32s({static_cast<std::uint32_t>(body.size())}));
    append(out, body);
    if (body.size() % 2) {
        out.push_back(0);
    }
    return out;
}

// An animated cursor of two icon frames whose sequence shows the second first.
std::vector<std::uint8_t> aniFile() {
    // The list's type stands before its first chunk and counts as part of the list's body, like
    // the form type ACON in the outer chunk.
    std::vector<std::uint8_t> frames{'f', 'r', 'a', 'm'};
    append(frames, riffChunk("icon", fileBytes(fixture("palette.ico"))));
    append(frames, riffChunk("icon", fileBytes(fixture("alpha.ico"))));
    std::vector<std::uint8_t> body{'A', 'C', 'O', 'N'};
    // Nine fields of 4 bytes make the 36 given as the header's size; two frames and two steps
    // follow.
    append(body, riffChunk("anih", le32s({36, 2, 2, 0, 0, 0, 0, 10, 1})));
    // Step 0 shows frame 1, which is alpha.ico. A reader that took the first stored frame would
    // return the palette picture and fail the comparison in the test.
    append(body, riffChunk("seq ", le32s({1, 0})));
    append(body, riffChunk("LIST", frames));
    return riffChunk("RIFF", body);
}

// An enhanced metafile over 48 x 32 device pixels: the palette picture stretched onto
// the whole of it, then a 2 x 2 blue bit block at (10, 4). Mapped: logical units a
// tenth of a pixel (window 480 x 320 onto viewport 48 x 32), no bit block.
enum class EmfKind { VectorOnly, Bitmaps, Mapped };

std::vector<std::uint8_t> emfFile(EmfKind kind) {
    const bool withBitmaps = kind != EmfKind::VectorOnly;
    // In the mapped kind the destination is given as 480 x 320 logical units, which the window and
    // viewport extents bring back to 48 x 32 pixels.
    const std::uint32_t scale = kind == EmfKind::Mapped ? 10 : 1;
    // The header record is 22 fields, 88 bytes. Its bounds 0, 0, 47, 31 include the last row and
    // column, hence 48 x 32 pixels, and the frame of 1270 x 846 hundredths of a millimetre comes
    // to about the same at 96 per inch. The totals for bytes and records stay 0.
    std::vector<std::uint8_t> header =
        le32s({1,       88, 0, 0, 47, 31, 0, 0,    1270, 846, 0x464D4520,
               0x10000, 0,  0, 0, 0,  0,  0, 1024, 768,  320, 240});
    std::vector<std::uint8_t> out = header;
    if (withBitmaps) {
        const std::vector<std::uint8_t> bmp = fileBytes(fixture("palette8.bmp"));
        const std::uint32_t bitsAt = LittleEndianAt(bmp, 10);
        // Between the 14-byte file header and the pixel offset lie the info header and the colour
        // table. An EMF record stores them apart from the pixels, each with its own offset and
        // length.
        const std::vector<std::uint8_t> info(bmp.begin() + 14, bmp.begin() + bitsAt);
        const std::vector<std::uint8_t> bits(bmp.begin() + bitsAt, bmp.end());
        if (kind == EmfKind::Mapped) {
            append(out, le32s({17, 12, 8}));       // anisotropic mapping
            append(out, le32s({9, 16, 480, 320})); // window extent
            append(out, le32s({11, 16, 48, 32}));  // viewport extent
        }
        const auto infoBytes = static_cast<std::uint32_t>(info.size());
        const auto bitsBytes = static_cast<std::uint32_t>(bits.size());
        // Destination 0, 0, 48 x 32 pixels; source 0, 0, 48 x 32; copy.
        std::vector<std::uint8_t> stretch =
            le32s({81,        0,  0,          0,          47,
                   31,        0,  0,          0,          0,
                   48,        32, 80,         infoBytes,  80 + infoBytes,
                   bitsBytes, 0,  0x00CC0020, 48 * scale, 32 * scale});
        append(stretch, info);
        append(stretch, bits);
        // Only now is the full length known; readers step from record to record by this field.
        put32(stretch, 4, static_cast<std::uint32_t>(stretch.size()));
        append(out, stretch);
    }
    if (kind == EmfKind::Bitmaps) {
        // 25 fields make 100 bytes, then come the 40-byte header at 100 and 16 bytes of pixels at
        // 140. 0x3F800000 is 1.0 as a float, so the source transform is the identity. The bounds
        // 10, 4, 11, 5 include the last pixel of the 2 x 2 block.
        std::vector<std::uint8_t> blt =
            le32s({76,         0, 10, 4,          11, 5, 10,       4, 2,   2,  0x00CC0020, 0, 0,
                   0x3F800000, 0, 0,  0x3F800000, 0,  0, 0xFFFFFF, 0, 100, 40, 140,        16});
        append(blt, bmpInfo(40, 2, 2, 24, 0));
        // Two rows of two blue pixels, each 6 bytes of blue, green, red order padded to 8.
        append(blt, {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0});
        put32(blt, 4, static_cast<std::uint32_t>(blt.size()));
        append(out, blt);
    }
    // The end record holds no palette entries and repeats its own length of 20 in the last field.
    append(out, le32s({14, 20, 0, 16, 20}));
    return out;
}

// A placeable Windows metafile, 48 x 32 units at 96 per inch (48 x 32 pixels on a
// screen), with a red rectangle.
std::vector<std::uint8_t> wmfFile() {
    std::vector<std::uint8_t> records;
    // A record is its size, a function number and the parameters. The size counts 16-bit words and
    // includes its own two and the function's one, hence the 3: the rectangle with four parameters
    // says 7. Parameters stand in reverse of the drawing call's order, so heights come before
    // widths and y before x.
    auto record = [&](std::uint16_t function, std::initializer_list<std::int16_t> params) {
        std::vector<std::uint8_t> r(6 + 2 * params.size());
        put32(r, 0, static_cast<std::uint32_t>(3 + params.size()));
        put16(r, 4, function);
        std::size_t at = 6;
        for (std::int16_t p : params) {
            put16(r, at, static_cast<std::uint16_t>(p));
            at += 2;
        }
        append(records, r);
    };
    record(0x020B, {0, 0});                 // window origin
    record(0x020C, {32, 48});               // window extent
    // The colour is split into two words, low one first. Red is the lowest byte of a metafile
    // colour, so 0x00FF followed by 0 is pure red.
    record(0x02FC, {0, 0x00FF, 0x0000, 0}); // solid red brush
    // Objects are numbered in the order they are created; the brush is number 0.
    record(0x012D, {0});                    // select it
    // Bottom 32, right 24, top 0, left 0: only the left half turns red, which is where the test
    // looks, at (5, 5).
    record(0x041B, {32, 24, 0, 0});         // rectangle
    record(0x0000, {});                     // end
    // 22 bytes of placeable header and 18 of standard header, followed by the records.
    std::vector<std::uint8_t> out(22 + 18);
    put32(out, 0, 0x9AC6CDD7u);
    put16(out, 10, 48);
    put16(out, 12, 32);
    put16(out, 14, 96);
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the ten words before it, so the box and the units per inch have
    // to be in place first.
    for (int i = 0; i < 10; ++i) {
        checksum ^= static_cast<std::uint16_t>(out[i * 2] | out[i * 2 + 1] << 8);
    }
    put16(out, 20, checksum);
    put16(out, 22, 1);
    put16(out, 24, 9);
    put16(out, 26, 0x0300);
    // The file size is in 16-bit words and leaves out the placeable header.
    put32(out, 28, static_cast<std::uint32_t>((18 + records.size()) / 2));
    put16(out, 32, 1);
    // The longest record in words: the brush and the rectangle have 3 + 4 each.
    put32(out, 34, 7);
    append(out, records);
    return out;
}

// Clip art as Windows metafiles carry it: a placeable metafile of 48 x 32 pixels on a
// screen whose picture is the palette bitmap stretched over all of it (stored bottom-up),
// then a 2 x 2 blue bitmap stretch-blitted to (10, 4), and a brush fill without a bitmap.
// Scaled: the same in logical units a tenth of a pixel. Bare: no placeable header, the
// frame given by the window alone. PaletteIndices: the palette bitmap's colour table
// holds indices into a palette the metafile makes and selects (in reverse order, so
// that an index read as a colour cannot come out right).
enum class WmfKind { Pixels, Scaled, Bare, PaletteIndices };

std::vector<std::uint8_t> wmfBitmapFile(WmfKind kind) {
    const std::int16_t scale = kind == WmfKind::Scaled ? 10 : 1;
    std::vector<std::uint8_t> records;
    // Like the lambda in wmfFile, but a bitmap or palette may follow the parameters. The size is
    // taken from the finished record and halved, so what is appended must have an even length.
    auto record = [&](std::uint16_t function, std::initializer_list<std::int16_t> params,
                      const std::vector<std::uint8_t>& dib = {}) {
        std::vector<std::uint8_t> r(6 + 2 * params.size());
        put16(r, 4, function);
        std::size_t at = 6;
        for (std::int16_t p : params) {
            put16(r, at, static_cast<std::uint16_t>(p));
            at += 2;
        }
        append(r, dib);
        put32(r, 0, static_cast<std::uint32_t>(r.size() / 2));
        append(records, r);
    };
    const std::vector<std::uint8_t> bmp = fileBytes(fixture("palette8.bmp"));
    // A metafile carries the bitmap without its file header: info header, colour table and pixels
    // in one piece. That works as long as the pixels directly follow the table in the fixture.
    std::vector<std::uint8_t> palette(bmp.begin() + 14, bmp.end());
    std::int16_t colourUse = 0;
    if (kind == WmfKind::PaletteIndices) {
        // 40-byte header, 256 colours: table entry i becomes the index 255 - i, and
        // palette entry 255 - i gets table entry i's red, green and blue.
        std::vector<std::uint8_t> entries;
        std::vector<std::uint8_t> indexed(palette.begin(), palette.begin() + 40);
        for (int i = 0; i < 256; ++i) {
            // Each pass writes one palette entry and one table slot. In pass 0 the palette gets
            // the colour of slot 255 and slot 0 gets the index 255; in pass 255 the palette's last
            // entry gets the colour of slot 0, so following slot 0 leads back to its own colour.
            const std::uint8_t* quad = &palette[40 + 4 * (255 - i)];
            // Bitmap tables store blue, green, red and palette entries red, green, blue, hence the
            // swap.
            append(entries, {quad[2], quad[1], quad[0], 0});
            // An index takes 2 bytes instead of a 4-byte colour, so the table shrinks from 1024 to
            // 512 bytes.
            append(indexed, {static_cast<std::uint8_t>(255 - i), 0});
        }
        // The pixels move up behind the shorter table unchanged; a reader that assumed 4-byte
        // entries would start them 512 bytes too late.
        indexed.insert(indexed.end(), palette.begin() + 40 + 4 * 256, palette.end());
        palette = indexed;
        // Tells the blit that its table holds palette indices and not colours.
        colourUse = 1;
        record(0x00F7, {0x0300, 256}, entries); // create the palette: object 0
        record(0x0234, {0});                    // select it
    }
    std::vector<std::uint8_t> blue = bmpInfo(40, 2, 2, 24, 0);
    append(blue, {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0});
    const std::int16_t copy[] = {0x0020, 0x00CC};                         // SRCCOPY, low word first
    record(0x020B, {0, 0});                                               // window origin
    record(0x020C, {std::int16_t(32 * scale), std::int16_t(48 * scale)}); // window extent
    // Stretched bits: operation, colour use, source h w y x, destination h w y x.
    record(0x0F43,
           {copy[0], copy[1], colourUse, 32, 48, 0, 0, std::int16_t(32 * scale),
            std::int16_t(48 * scale), 0, 0},
           palette);
    // Stretch-blit: operation, source h w y x, destination h w y x.
    record(0x0B41,
           {copy[0], copy[1], 2, 2, 0, 0, std::int16_t(2 * scale), std::int16_t(2 * scale),
            std::int16_t(4 * scale), std::int16_t(10 * scale)},
           blue);
    // The expected picture shows no trace of this 8 x 8 fill at the corner, so a blit record
    // without a bitmap has to be passed over without disturbing the palette picture.
    record(0x0940, {0x0062, 0x00F0, 0, 0, 0, 8, 8, 0, 0}); // PATCOPY fill, no bitmap
    record(0x0000, {});
    std::vector<std::uint8_t> out;
    if (kind != WmfKind::Bare) {
        out.resize(22);
        put32(out, 0, 0x9AC6CDD7u);
        // The box and the units per inch grow together: 480 units at 960 per inch are half an
        // inch, as are 48 at 96, so both come to 48 pixels on a screen.
        put16(out, 10, static_cast<std::uint32_t>(48 * scale));
        put16(out, 12, static_cast<std::uint32_t>(32 * scale));
        put16(out, 14, static_cast<std::uint32_t>(96 * scale));
    }
    // The offsets below are relative, because the bare kind starts directly with the standard
    // header.
    const std::size_t header = out.size();
    out.resize(header + 18);
    put16(out, header, 1);
    put16(out, header + 2, 9);
    put16(out, header + 4, 0x0300);
    put32(out, header + 6, static_cast<std::uint32_t>((18 + records.size()) / 2));
    // Only the palette kind creates an object, and its slot has to be declared here.
    put16(out, header + 10, kind == WmfKind::PaletteIndices ? 1 : 0);
    // The longest record is the stretched bitmap: 3 words of size and function, 11 parameters and
    // the bitmap itself, hence the 14.
    put32(out, header + 12, static_cast<std::uint32_t>(palette.size() / 2 + 14));
    append(out, records);
    return out;
}

// A DOS EPS whose header points at PostScript text and at a TIFF preview.
std::vector<std::uint8_t> epsFile(bool withPreview) {
    const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 48 32\n"
                                   "(never run) print\n";
    // Without a preview the file is plain PostScript text with no binary header.
    if (!withPreview) {
        return {postscript.begin(), postscript.end()};
    }
    const std::vector<std::uint8_t> tiff = fileBytes(fixture("colour.tif"));
    // Seven fields: signature, offset and length of the PostScript, of a metafile preview that is
    // absent here (0, 0), and of the TIFF behind the text.
    std::vector<std::uint8_t> out =
        le32s({0xC6D3D0C5u, 30, static_cast<std::uint32_t>(postscript.size()), 0, 0,
               static_cast<std::uint32_t>(30 + postscript.size()),
               static_cast<std::uint32_t>(tiff.size())});
    // The fields fill 28 bytes; the last two of the 30-byte header are a checksum, and 0xFFFF
    // means that there is none to check.
    out.resize(30, 0xFF);
    out.insert(out.end(), postscript.begin(), postscript.end());
    append(out, tiff);
    return out;
}

// An Autodesk Animator cel, 4 x 2, palette entry i = (i, 63 - i, 0) in 6-bit values.
std::vector<std::uint8_t> celFile() {
    // The 32-byte header gives a width of 4, a height of 2, 8 bits per pixel and 8 bytes of
    // pixels. The 768 palette bytes come next and the pixels last.
    std::vector<std::uint8_t> out(32, 0);
    put16(out, 0, 0x9119);
    put16(out, 2, 4);
    put16(out, 4, 2);
    out[10] = 8;
    put32(out, 12, 8);
    for (int i = 0; i < 256; ++i) {
        // The mask repeats the ramp every 64 entries, so no value leaves the 6-bit range.
        out.push_back(static_cast<std::uint8_t>(i & 63));
        out.push_back(static_cast<std::uint8_t>(63 - (i & 63)));
        out.push_back(0);
    }
    append(out, {0, 63, 1, 2, 3, 4, 5, 6});
    return out;
}

} // namespace

TEST(PictureReader, OpensContainersAndMetafiles) {
    const Bitmap palette = readNetpbm(fixture("palette.ppm"));

    // Also shows that the sequence is honoured, since alpha.ico is the second stored frame.
    EXPECT_EQ(readBytes(aniFile(), "kursor.ani"), PictureReader::readFile(fixture("alpha.ico")));

    EXPECT_EQ(readBytes(emfFile(EmfKind::Mapped), "mapa.emf"), palette);
    const Bitmap emf = readBytes(emfFile(EmfKind::Bitmaps), "obraz.emf");
    ASSERT_EQ(emf.width(), 48);
    ASSERT_EQ(emf.height(), 32);
    Bitmap expectedEmf = palette;
    // The blue block covers x 10 and 11, y 4 and 5. The metafile variants below are held to the
    // same expected picture.
    for (int y = 4; y < 6; ++y) {
        for (int x = 10; x < 12; ++x) {
            expectedEmf.setPixel(x, y, 0x0000FF);
        }
    }
    EXPECT_EQ(emf, expectedEmf);

    const Bitmap wmf = readBytes(wmfFile(), "obraz.WMF");
    EXPECT_EQ(wmf.width(), 48);
    EXPECT_EQ(wmf.height(), 32);
    EXPECT_EQ(wmf.pixel(5, 5), 0xFF0000u);
    for (const auto& [kind, name] : {std::pair{WmfKind::Pixels, "clipart.wmf"},
                                     {WmfKind::Scaled, "skala.wmf"},
                                     {WmfKind::Bare, "bez-naglowka.wmf"},
                                     {WmfKind::PaletteIndices, "paleta.wmf"}}) {
        SCOPED_TRACE(name);
        // Scale, header and colour table differ between the four kinds, but the pixels must not.
        EXPECT_EQ(readBytes(wmfBitmapFile(kind), name), expectedEmf);
    }

    EXPECT_EQ(compare(readBytes(epsFile(true), "obraz.eps"), readNetpbm(fixture("colour.ppm")))
                  .maxDifference,
              0);

    const Bitmap cel = readBytes(celFile(), "klatka.cel");
    // The stored pixels are 0, 63, 1, 2 and so on. 6-bit values widen by repeating their top bits:
    // index 1 is (1, 62, 0), which gives 0x04 and 62 * 4 + 3 = 0xFB.
    EXPECT_EQ(pixelsOf(cel), (std::vector<std::uint32_t>{0x00FF00, 0xFF0000, 0x04FB00, 0x08F700,
                                                         0x0CF300, 0x10EF00, 0x14EB00, 0x18E700}));

    // This file is valid but has a header and an end record only. It has to be refused with its
    // own message and not come out as a blank picture.
    const std::string vector =
        errorOf([] { readBytes(emfFile(EmfKind::VectorOnly), "wektor.emf"); });
    EXPECT_NE(vector.find("metaplik nie zawiera obrazu rastrowego"), std::string::npos) << vector;
    const std::string postscript = errorOf([] { readBytes(epsFile(false), "tekst.eps"); });
    EXPECT_NE(postscript.find("PostScript"), std::string::npos) << postscript;
}

TEST(PictureReader, GraphicsMagickKeepsOnlyTheCodersWeUse) {
    const std::vector<std::string> coders = tavelin::MagickDecoder::registeredCoders();
    // An upper bound, not a list of what must be there: a registered coder outside it fails the
    // test, while one that is absent does not.
    const std::vector<std::string> allowed = {"PCX", "SGI", "PNM", "PPM", "PGM", "PBM",
                                              "RLA", "PCD", "CUT", "WMF", "FAX"};
    EXPECT_FALSE(coders.empty());
    for (const std::string& coder : coders) {
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), coder), allowed.end()) << coder;
    }
    // PostScript under a name that GraphicsMagick reads is no picture, and runs nothing.
    const std::string postscript = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n";
    EXPECT_THROW(readBytes({postscript.begin(), postscript.end()}, "skrypt.pcx"), TavelinError);
}

TEST(PictureReader, RefusesWithAMessageNamingTheFile) {
    // The expected message is about the format, not about a file that cannot be found, so the name
    // has to be judged before the file is opened.
    const std::string unknown = errorOf([] { PictureReader::readFile("/tmp/obraz.xyz"); });
    EXPECT_NE(unknown.find("obraz.xyz"), std::string::npos);
    EXPECT_NE(unknown.find("nieobsługiwany format pliku graficznego"), std::string::npos);
    EXPECT_FALSE(PictureReader::isSupportedExtension(".cbc"));

    const std::string missing =
        errorOf([] { PictureReader::readFile("/nonexistent-folder/obraz.png"); });
    EXPECT_NE(missing.find("/nonexistent-folder/obraz.png"), std::string::npos);

    // The extension is known here and the content is not a JPEG, so the message speaks of a
    // damaged file.
    const std::string notPicture = errorOf([] { readBytes({'h', 'e', 'l', 'l', 'o'}, "x.jpg"); });
    EXPECT_NE(notPicture.find("x.jpg: plik jest uszkodzony"), std::string::npos);
}

// A named pipe given a picture's name would keep the reader waiting for a writer that
// may never come; it is no picture file, and neither is a folder.
TEST(PictureReader, PipesAndFoldersNamedAsPicturesAreRefusedWithoutWaiting) {
    TempDir dir;
    // No process opens the other end, so a reader that opened the pipe in the ordinary way would
    // hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.png");
    for (const char* name : {"pipe.jpg", "folder.png"}) {
        SCOPED_TRACE(name);
        const std::string message = errorOf([&] { PictureReader::readFile(dir / name); });
        EXPECT_NE(message.find(name), std::string::npos) << message;
        // The row reader reports the refusal by returning nothing, not by throwing.
        EXPECT_FALSE(tavelin::PictureRowReader::open(dir / name));
    }
}

TEST(PictureReader, RefusesDeclaredSizesOverTheLimitsBeforeDecoding) {
    // Headers of pictures of tens of gigabytes; reading them would need the memory.
    std::vector<std::uint8_t> bmp = fileBytes(fixture("colour.bmp"));
    // Width and height are at 18 and 22, behind the 14-byte file header and the info header's size
    // field. At 4 bytes a pixel the claimed picture would take 40 GB.
    put32(bmp, 18, 100000);
    put32(bmp, 22, 100000);

    std::vector<std::uint8_t> png = fileBytes(fixture("colour.png"));
    // The signature, the chunk length and the chunk type take 16 bytes, then come width and
    // height.
    putBig32(png, 16, 100000);
    putBig32(png, 20, 100000);
    // The checksum covers the 4 type bytes and the 13 bytes of header data. Without a new one the
    // file could be refused for a bad checksum before its size is looked at.
    putBig32(png, 29, crc32(png.data() + 12, 17));

    std::vector<std::uint8_t> jpg = fileBytes(fixture("colour.jpg"));
    // Looks for the baseline frame header, where height and width follow the 2-byte marker, the
    // 2-byte length and the precision byte. The bound i + 8 keeps both writes inside the file.
    // JPEG sizes have 16 bits, hence 65000 and not 100000.
    for (std::size_t i = 2; i + 8 < jpg.size(); ++i) {
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            putBig16(jpg, i + 5, 65000);
            putBig16(jpg, i + 7, 65000);
            break;
        }
    }
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* name;
        const char* size;
    };
    const Case cases[] = {{bmp, "huge.bmp", "100000 × 100000"},
                          {png, "huge.png", "100000 × 100000"},
                          {jpg, "huge.jpg", "65000 × 65000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = errorOf([&] { readBytes(c.bytes, c.name); });
        EXPECT_NE(message.find(c.size), std::string::npos) << message;
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
    }

    PictureLimits narrow;
    // Narrower than the picture though its pixels are few, so the width has to be checked by
    // itself.
    narrow.maxWidth = 40; // the fixtures are 48 wide
    const std::string message =
        errorOf([&] { PictureReader::readFile(fixture("colour.png"), narrow); });
    EXPECT_NE(message.find("48 × 32"), std::string::npos) << message;
    PictureLimits small;
    // One byte less than 48 x 32 pixels need at 4 bytes each: 6143 against 6144.
    small.maxPixelBytes = 48 * 32 * 4 - 1;
    EXPECT_NE(errorOf([&] { PictureReader::readFile(fixture("colour.jpg"), small); }), "");
}

namespace {

// The files that the truncation and the bit-flip tests below damage.
const char* const damageFixtures[] = {
    "colour.jpg",       "colour-progressive.jpg",
    "colour.png",       "colour-interlaced.png",
    "colour.bmp",       "palette8.bmp",
    "palette-rle8.bmp", "palette-os2.bmp",
    "palette.gif",      "colour.tif",
    "colour-lzw.tif",   "bilevel-g3.tif",
    "colour.psd",       "colour-raw.psd",
    "palette.ico",      "colour.pcx",
    "colour.tga",       "colour-rle.tga",
    "palette.tga",      "colour.sgi",
    "colour.ppm",
};

} // namespace

TEST(PictureReader, TruncatedFilesFailWithAMessage) {
    for (const char* file : damageFixtures) {
        const std::vector<std::uint8_t> whole = fileBytes(fixture(file));
        // 0/8 is an empty file and 7/8 lacks only the end. In each case the reader must throw and
        // not return a partly filled picture.
        for (int eighths = 0; eighths < 8; ++eighths) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(eighths) + "/8");
            const std::vector<std::uint8_t> part(whole.begin(),
                                                 whole.begin() + whole.size() * eighths / 8);
            EXPECT_THROW(PictureReader::readData(part.data(), part.size(), file), TavelinError);
        }
    }
}

TEST(PictureReader, BitFlippedFilesDecodeOrFailWithAMessage) {
    for (const char* file : damageFixtures) {
        const std::vector<std::uint8_t> whole = fileBytes(fixture(file));
        // Every bit of the first bytes (headers, palettes), then bits spread over the rest.
        for (std::size_t i = 0; i < whole.size(); i += i < 96 ? 1 : 41) {
            for (int bit = 0; bit < 8; bit += i < 96 ? 1 : 3) {
                std::vector<std::uint8_t> bytes = whole;
                // Each pass damages a fresh copy by a single bit. In the first 96 bytes that makes
                // 768 variants per file; after them every 41st byte is taken, with bits 0, 3 and
                // 6.
                bytes[i] ^= static_cast<std::uint8_t>(1 << bit);
                try {
                    const Bitmap b = readBytes(bytes, file);
                    // A flipped pixel bit may well decode, so success is allowed, but the result
                    // must be a real picture. A TavelinError is the other permitted outcome and is
                    // swallowed below.
                    ASSERT_FALSE(b.empty());
                } catch (const TavelinError&) {
                }
            }
        }
    }
}

namespace {

// A Paint Shop Pro picture, 4 x 2: a background layer (red x * 10 + y, green 100, blue
// 200), over it a red layer at (1, 1) of 2 x 1 with opacity 128 and a mask of 255 and 0,
// and a hidden red layer over everything. Format 3 (version 5) or 6 (version 8).
std::vector<std::uint8_t> pspFile(std::uint16_t major, std::uint16_t compression) {
    // The older format writes fixed-size fields and two lengths per block; the newer one puts a
    // length before each group of fields. The lambdas below branch on this.
    const bool old = major <= 3;
    // Wraps a body in the block header: a four-byte mark, the id, then the length. The initial
    // length is written only in the older format, where it tells how much of the body is fixed
    // fields before the data or inner blocks.
    auto block = [&](std::uint16_t id, const std::vector<std::uint8_t>& body,
                     std::uint32_t initial) {
        std::vector<std::uint8_t> out{'~', 'B', 'K', 0, 0, 0};
        put16(out, 4, id);
        if (old) {
            append(out, le32s({initial}));
        }
        append(out, le32s({static_cast<std::uint32_t>(body.size())}));
        append(out, body);
        return out;
    };
    // Packs one plane in the chosen way; 0 stores it as it is.
    auto pack = [&](const std::vector<std::uint8_t>& plain) {
        std::vector<std::uint8_t> out;
        if (compression == 1) { // one repeat when all bytes agree, else one literal run
            if (std::all_of(plain.begin(), plain.end(), [&](auto v) { return v == plain[0]; })) {
                // A count above 128 means a repeat of count - 128, up to 128 a literal run of that
                // many bytes. Eight bytes of 100 become 136, 100. The planes here have at most 8
                // bytes, so the count fits in one byte, and they are never empty, which plain[0]
                // needs.
                out = {static_cast<std::uint8_t>(128 + plain.size()), plain[0]};
            } else {
                out.push_back(static_cast<std::uint8_t>(plain.size()));
                append(out, plain);
            }
        } else if (compression == 2) {
            // compressBound gives room for the worst case; compress then sets size to the bytes
            // really written, and the second resize cuts the buffer to that.
            uLongf size = compressBound(plain.size());
            out.resize(size);
            compress(out.data(), &size, plain.data(), plain.size());
            out.resize(size);
        } else {
            out = plain;
        }
        return out;
    };
    // One plane: packed and plain length, bitmap type, channel type, then the data. The four
    // fields take 12 bytes, the initial length of the older format; the newer one puts 16 in
    // front, which counts those 4 bytes too.
    auto channel = [&](std::uint16_t bitmapType, std::uint16_t channelType,
                       const std::vector<std::uint8_t>& plain) {
        const std::vector<std::uint8_t> data = pack(plain);
        std::vector<std::uint8_t> body;
        if (!old) {
            append(body, le32s({16}));
        }
        append(body, le32s({static_cast<std::uint32_t>(data.size()),
                            static_cast<std::uint32_t>(plain.size())}));
        body.resize(body.size() + 4);
        put16(body, body.size() - 4, bitmapType);
        put16(body, body.size() - 2, channelType);
        append(body, data);
        return block(5, body, 12);
    };
    // Right and bottom lie just outside the layer, so 1, 1, 3, 2 is 2 pixels wide and 1 high. The
    // planes and the mask cover the layer's rectangle and not the whole picture.
    auto layer = [&](int left, int top, int right, int bottom, std::uint8_t opacity, bool visible,
                     const std::vector<std::vector<std::uint8_t>>& planes,
                     const std::vector<std::uint8_t>& mask) {
        std::vector<std::uint8_t> info(115, 0);
        info[0] = old ? 0 : 1; // raster
        // The same rectangle goes into both places, at offsets 1 and 17: the layer's area and the
        // part of it that is stored.
        for (int r : {1, 17}) {
            put32(info, r, static_cast<std::uint32_t>(left));
            put32(info, r + 4, static_cast<std::uint32_t>(top));
            put32(info, r + 8, static_cast<std::uint32_t>(right));
            put32(info, r + 12, static_cast<std::uint32_t>(bottom));
        }
        info[33] = opacity;
        info[35] = visible ? 1 : 0;
        // A mask counts as one more channel, and below as a second bitmap.
        const std::uint16_t channels = static_cast<std::uint16_t>(planes.size() + !mask.empty());
        const std::uint16_t bitmaps = mask.empty() ? 1 : 2;
        std::vector<std::uint8_t> body;
        if (old) {
            // The older format keeps the layer name in a fixed field of 256 bytes, left empty
            // here. With the 115 bytes of info and the two counts that makes the 375 given as the
            // block's initial length.
            body.resize(256, 0);
            append(body, info);
            body.resize(body.size() + 4);
            put16(body, body.size() - 4, bitmaps);
            put16(body, body.size() - 2, channels);
        } else {
            const std::string name = "warstwa";
            // The length counts itself (4), the name with its 2-byte length, the info and the 5
            // bytes added after it.
            append(body, le32s({static_cast<std::uint32_t>(4 + 2 + name.size() + 115 + 5)}));
            body.resize(body.size() + 2);
            put16(body, body.size() - 2, static_cast<std::uint16_t>(name.size()));
            body.insert(body.end(), name.begin(), name.end());
            append(body, info);
            body.resize(body.size() + 5, 0); // highlight colour, format 6
            append(body, le32s({8}));
            body.resize(body.size() + 4);
            put16(body, body.size() - 4, bitmaps);
            put16(body, body.size() - 2, channels);
        }
        for (std::size_t c = 0; c < planes.size(); ++c) {
            // Colour planes are numbered from 1 in the order red, green, blue; the mask has bitmap
            // type 1 and channel type 0.
            append(body, channel(0, static_cast<std::uint16_t>(c + 1), planes[c]));
        }
        if (!mask.empty()) {
            append(body, channel(1, 0, mask));
        }
        return block(4, body, 375);
    };

    const char signature[32] = "Paint Shop Pro Image File\n\x1a";
    std::vector<std::uint8_t> out(signature, signature + 32);
    out.resize(36, 0);
    put16(out, 32, major);
    std::vector<std::uint8_t> attributes(38, 0);
    put32(attributes, 0, 4);
    put32(attributes, 4, 2);
    put16(attributes, 17, compression);
    put16(attributes, 19, 24);
    put16(attributes, 36, 3);
    // The newer format encloses the same 38 bytes between a length and one more field: 4 + 38 + 4
    // = 46.
    if (!old) {
        std::vector<std::uint8_t> sized = le32s({46});
        append(sized, attributes);
        append(sized, le32s({1}));
        attributes = sized;
    }
    append(out, block(0, attributes, 38));

    std::vector<std::uint8_t> red;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // A different red for each pixel, 0 10 20 30 above 1 11 21 31, so that a plane shifted
            // or turned round would show. It also makes this plane a literal run in compression 1.
            red.push_back(static_cast<std::uint8_t>(x * 10 + y));
        }
    }
    std::vector<std::uint8_t> bank;
    // Layers are stored from the bottom up, so the background comes first.
    append(bank,
           layer(0, 0, 4, 2, 255, true,
                 {red, std::vector<std::uint8_t>(8, 100), std::vector<std::uint8_t>(8, 200)}, {}));
    // The mask lets the red through at (1, 1) and blocks it at (2, 1), so a single pixel of the
    // picture changes.
    append(bank, layer(1, 1, 3, 2, 128, true, {{255, 255}, {0, 0}, {0, 0}}, {255, 0}));
    append(bank, layer(0, 0, 4, 2, 255, false,
                       {std::vector<std::uint8_t>(8, 255), std::vector<std::uint8_t>(8, 0),
                        std::vector<std::uint8_t>(8, 0)},
                       {}));
    append(out, block(3, bank, 0));
    return out;
}

} // namespace

TEST(PictureReader, PaintShopProLayersShowOverEachOther) {
    // Opacity 128 leaves 127 parts of the pixel below. At (1, 1) red is (255 * 128 + 11 * 127 +
    // 127) / 255 = 133, green 50 and blue 100.
    auto blend = [](unsigned top, unsigned under) { return (top * 128 + under * 127 + 127) / 255; };
    std::vector<std::uint32_t> expected;
    for (unsigned y = 0; y < 2; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            const unsigned red = x * 10 + y;
            expected.push_back(x == 1 && y == 1
                                   ? blend(255, red) << 16 | blend(0, 100) << 8 | blend(0, 200)
                                   : red << 16 | 100 << 8 | 200);
        }
    }
    for (std::uint16_t major : {3, 6}) {
        for (std::uint16_t compression : {0, 1, 2}) {
            SCOPED_TRACE("format " + std::to_string(major) + ", compression " +
                         std::to_string(compression));
            Bitmap b;
            ASSERT_NO_THROW(b = readBytes(pspFile(major, compression), "obraz.psp"));
            // All six files must give the same pixels; only their packing differs.
            EXPECT_EQ(pixelsOf(b), expected);
        }
    }
    std::vector<std::uint8_t> cut = pspFile(6, 2);
    // The cut falls in the hidden layer, which is stored last. Damage there is refused although
    // the layer would not show.
    cut.resize(cut.size() - 30);
    EXPECT_THROW(readBytes(cut, "obraz.psp"), TavelinError);
}

TEST(PictureReader, BitFlippedContainersDecodeOrFailWithAMessage) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* name;
    };
    // Files put together in memory; the Paint Shop Pro rows cover both formats and all three ways
    // of packing.
    const Case cases[] = {
        {aniFile(), "a.ani"},
        {emfFile(EmfKind::Bitmaps), "a.emf"},
        {epsFile(true), "a.eps"},
        {celFile(), "a.cel"},
        {pspFile(3, 1), "a.psp"},
        {pspFile(6, 2), "a.psp"},
        {pspFile(6, 0), "a.psp"},
        {wmfFile(), "a.wmf"},
        {wmfBitmapFile(WmfKind::Scaled), "b.wmf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.bytes.size(); i += i < 128 ? 1 : 29) {
            for (int bit = 0; bit < 8; bit += i < 128 ? 1 : 3) {
                std::vector<std::uint8_t> bytes = c.bytes;
                bytes[i] ^= static_cast<std::uint8_t>(1 << bit);
                try {
                    // The result is not looked at: a flipped bit may still give a picture. What
                    // the test rules out is a crash or an exception of another type.
                    readBytes(bytes, c.name);
                } catch (const TavelinError&) {
                }
            }
        }
        // Around 16 cuts spread over the file, starting with the empty one and always short of the
        // whole; each of them has to be refused.
        for (std::size_t keep = 0; keep < c.bytes.size(); keep += 1 + c.bytes.size() / 16) {
            const std::vector<std::uint8_t> part(c.bytes.begin(), c.bytes.begin() + keep);
            EXPECT_THROW(readBytes(part, c.name), TavelinError) << keep;
        }
    }
}

namespace {

// A classic little-endian TIFF of one uncompressed strip of 8-bit samples.
std::vector<std::uint8_t> tiffFile(int width, int height, int samples, int photometric,
                                   int orientation, const std::vector<std::uint8_t>& pixels) {
    // One directory entry of 12 bytes. A value of up to 4 bytes stands in the value field itself;
    // a longer one is stored elsewhere and the field holds its offset.
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type; // 3 short, 4 long
        std::uint32_t count;
        std::uint32_t value;
    };
    constexpr std::uint32_t ifdAt = 8;
    constexpr std::uint32_t entries = 11;
    // The directory at 8 has a 2-byte count, eleven entries and a 4-byte link that stays 0, as
    // there is no second directory. The sample sizes then start at 146 and the pixels at 154,
    // which leaves room for four 16-bit sizes.
    constexpr std::uint32_t bitsAt = ifdAt + 2 + entries * 12 + 4;
    const std::uint32_t dataAt = bitsAt + 8;
    const auto n = static_cast<std::uint32_t>(samples);
    // TIFF wants the entries in ascending order of tag, so a new one has to go in its place and be
    // counted in entries. With one sample the 8 fits in the entry; with three the sizes take 6
    // bytes, and the entry points at them.
    const Entry table[entries] = {
        {256, 3, 1, static_cast<std::uint32_t>(width)},
        {257, 3, 1, static_cast<std::uint32_t>(height)},
        {258, 3, n, n == 1 ? 8u : bitsAt},
        {259, 3, 1, 1},
        {262, 3, 1, static_cast<std::uint32_t>(photometric)},
        {273, 4, 1, dataAt},
        {274, 3, 1, static_cast<std::uint32_t>(orientation)},
        {277, 3, 1, n},
        {278, 4, 1, static_cast<std::uint32_t>(height)},
        {279, 4, 1, static_cast<std::uint32_t>(pixels.size())},
        {284, 3, 1, 1},
    };
    std::vector<std::uint8_t> out(dataAt, 0);
    out[0] = out[1] = 'I';
    put16(out, 2, 42);
    put32(out, 4, ifdAt);
    put16(out, ifdAt, entries);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t at = ifdAt + 2 + i * 12;
        put16(out, at, table[i].tag);
        put16(out, at + 2, table[i].type);
        put32(out, at + 4, table[i].count);
        put32(out, at + 8, table[i].value);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        put16(out, bitsAt + 2 * i, 8);
    }
    append(out, pixels);
    return out;
}

std::vector<std::uint32_t> greys(std::initializer_list<std::uint32_t> levels) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t v : levels) {
        // The multiplication copies the level into all three channels, 0x40 to 0x404040; levels
        // above 255 would spill over.
        out.push_back(v * 0x010101u);
    }
    return out;
}

} // namespace

TEST(PictureReader, TiffOrientationsShowThePictureUpright) {
    // Stored rows 10 20 30 / 40 50 60; each orientation says where they belong.
    const std::vector<std::uint8_t> stored = {10, 20, 30, 40, 50, 60};
    struct Case {
        int orientation;
        int width;
        std::vector<std::uint32_t> pixels; // top row first
    };
    // Orientations 1 to 4 keep the picture 3 wide; 5 to 8 swap the sides, so it becomes 2 wide and
    // 3 high. Number 6 is a quarter turn clockwise: the lower stored row, 40 50 60, becomes the
    // left column, and the first row reads 40 10.
    const Case cases[] = {
        {1, 3, greys({10, 20, 30, 40, 50, 60})}, {2, 3, greys({30, 20, 10, 60, 50, 40})},
        {3, 3, greys({60, 50, 40, 30, 20, 10})}, {4, 3, greys({40, 50, 60, 10, 20, 30})},
        {5, 2, greys({10, 40, 20, 50, 30, 60})}, {6, 2, greys({40, 10, 50, 20, 60, 30})},
        {7, 2, greys({60, 30, 50, 20, 40, 10})}, {8, 2, greys({30, 60, 20, 50, 10, 40})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        Bitmap b;
        ASSERT_NO_THROW(b = readBytes(tiffFile(3, 2, 1, 1, c.orientation, stored), "obrot.tif"));
        EXPECT_EQ(b.width(), c.width);
        EXPECT_EQ(pixelsOf(b), c.pixels);
    }
}

TEST(PictureReader, CieLabTiffShowsInSrgbWithPaperWhiteWhite) {
    // L* over 0..255, a* and b* signed; the colours as a colour-managed reader shows them.
    struct Case {
        const char* what;
        std::uint8_t lightness;
        std::int8_t a;
        std::int8_t b;
        std::uint32_t colour;
    };
    // Lightness 255 stands for 100, so 128 is about 50.2 and shows as 0x77, not 0x80. The coloured
    // rows have negative a* or b* values, which read as unsigned would give quite different
    // colours.
    const Case cases[] = {
        {"white", 255, 0, 0, 0xFFFFFF},           {"black", 0, 0, 0, 0x000000},
        {"middle grey", 128, 0, 0, 0x777777},     {"green", 128, -100, 0, 0x009875},
        {"yellow-green", 200, -30, 60, 0xA3D047}, {"blue", 60, 20, -70, 0x0033A5},
    };
    std::vector<std::uint8_t> pixels;
    for (const Case& c : cases) {
        append(pixels,
               {c.lightness, static_cast<std::uint8_t>(c.a), static_cast<std::uint8_t>(c.b)});
    }
    const int count = static_cast<int>(std::size(cases));
    Bitmap b;
    // The colours form one row of pixels with three samples each; photometric 8 marks them as CIE
    // Lab.
    ASSERT_NO_THROW(b = readBytes(tiffFile(count, 1, 3, 8, 1, pixels), "lab.tif"));
    ASSERT_EQ(b.width(), count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].what);
        // Goes up to 32, so the top byte is looked at as well as the three colours.
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(static_cast<int>(b.pixel(i, 0) >> shift & 0xFF),
                        static_cast<int>(cases[i].colour >> shift & 0xFF), 1);
        }
    }
}

namespace {

// Describes one Targa file for tgaFile. The tests fill it by position, so the order of the fields
// matters and a new one belongs at the end, with a default.
struct TgaSpec {
    // 1 is colour-mapped, 2 true colour and 3 grey; 8 more means run-length coded.
    int type;
    int depth;
    // The low four bits give the number of alpha bits, 0x10 means that rows start at the right and
    // 0x20 that the top row comes first; 0x40 stands for interleaved rows.
    int descriptor;
    std::vector<std::uint8_t> pixels; // as stored
    std::vector<std::uint8_t> map{};  // colour map entries as stored
    int mapBits = 0;
    int mapFirst = 0;
    int width = 2;
    int height = 2;
    std::string id{};
    int extensionAttributes = -1; // the version 2 extension area's alpha field, -1: none
};

std::vector<std::uint8_t> tgaFile(const TgaSpec& s) {
    std::vector<std::uint8_t> out(18, 0);
    // The length has a single byte, so an id may have 255 characters at most.
    out[0] = static_cast<std::uint8_t>(s.id.size());
    out[1] = s.map.empty() ? 0 : 1;
    out[2] = static_cast<std::uint8_t>(s.type);
    put16(out, 3, static_cast<std::uint32_t>(s.mapFirst));
    const int entryBytes = (s.mapBits + 7) / 8;
    // The number of entries, not of bytes. Testing for an empty map first also avoids a division
    // by zero, as mapBits is 0 then.
    put16(out, 5, s.map.empty() ? 0 : static_cast<std::uint32_t>(s.map.size() / entryBytes));
    out[7] = static_cast<std::uint8_t>(s.mapBits);
    put16(out, 12, static_cast<std::uint32_t>(s.width));
    put16(out, 14, static_cast<std::uint32_t>(s.height));
    out[16] = static_cast<std::uint8_t>(s.depth);
    out[17] = static_cast<std::uint8_t>(s.descriptor);
    out.insert(out.end(), s.id.begin(), s.id.end());
    append(out, s.map);
    append(out, s.pixels);
    if (s.extensionAttributes >= 0) {
        const auto at = static_cast<std::uint32_t>(out.size());
        std::vector<std::uint8_t> extension(495, 0);
        put16(extension, 0, 495);
        // The alpha field is the last byte of the 495-byte extension area.
        extension[494] = static_cast<std::uint8_t>(s.extensionAttributes);
        append(out, extension);
        // The footer is 26 bytes at the very end: the offset of the extension area, a second
        // offset left 0, and the signature. A reader finds the extension area only through it.
        std::vector<std::uint8_t> footer(8, 0);
        put32(footer, 0, at);
        const char signature[] = "TRUEVISION-XFILE.";
        // sizeof includes the terminating zero, which belongs to the signature.
        footer.insert(footer.end(), signature, signature + sizeof signature);
        append(out, footer);
    }
    return out;
}

} // namespace

TEST(PictureReader, DecodesTargaLayouts) {
    // The pictures show A B on the top row and C D below; stored in blue, green, red order.
    const std::vector<std::uint8_t> a = {0x30, 0x20, 0x10}, b = {0x60, 0x50, 0x40},
                                    c = {0x90, 0x80, 0x70}, d = {0xC0, 0xB0, 0xA0};
    const std::vector<std::uint32_t> abcd = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) {
            append(out, p);
        }
        return out;
    };
    // Takes the colour by value, so appending the alpha leaves the shared a, b, c and d unchanged.
    auto with = [](std::vector<std::uint8_t> colour, std::uint8_t alpha) {
        colour.push_back(alpha);
        return colour;
    };
    struct Case {
        // Says which rule of the format the row is about; printed when the row fails.
        const char* what;
        TgaSpec spec;
        std::vector<std::uint32_t> pixels; // top row first
    };
    // A packet byte below 0x80 announces that many literal pixels plus one; from 0x80 on it is a
    // run of its low seven bits plus one. In the first run-length case 0x00 brings one B and 0x82
    // three A; filling from the upper right, B lands at the right of the top row and A on the
    // other three. The premultiplied pixel has red and alpha 0x40: over white 191 is added to each
    // channel, giving 0xFFBFBF. Indices outside the colour map show black, as 9 and 256 do.
    const Case cases[] = {
        {"24 bits from the lower left corner", {2, 24, 0x00, join({c, d, a, b})}, abcd},
        {"24 bits from the upper left corner", {2, 24, 0x20, join({a, b, c, d})}, abcd},
        {"24 bits from the lower right corner", {2, 24, 0x10, join({d, c, b, a})}, abcd},
        {"24 bits from the upper right corner", {2, 24, 0x30, join({b, a, d, c})}, abcd},
        {"an identification field before the pixels",
         {2, 24, 0x20, join({a, b, c, d}), {}, 0, 0, 2, 2, "Tavelin"},
         abcd},
        {"run-length 24 bits, one run across both rows, from the upper right corner",
         {10, 24, 0x30, join({{0x00}, b, {0x82}, a})},
         {0x102030, 0x405060, 0x102030, 0x102030}},
        {"32 bits with alpha over white",
         {2, 32, 0x28, join({with(a, 255), with(b, 0), with({0, 0, 0}, 128), with(d, 255)})},
         {0x102030, W, 0x7F7F7F, 0xA0B0C0}},
        {"32 bits whose descriptor gives no alpha bits: the fourth byte is no alpha",
         {2, 32, 0x20, join({with(a, 0), with(b, 0), with(c, 0), with(d, 0)})},
         abcd},
        {"32 bits whose extension area says the alpha is undefined",
         {2,
          32,
          0x28,
          join({with(a, 0), with(b, 0), with(c, 0), with(d, 9)}),
          {},
          0,
          0,
          2,
          2,
          "",
          0},
         abcd},
        {"32 bits whose extension area says the alpha is premultiplied",
         {2,
          32,
          0x28,
          join({with(a, 255), with({0, 0, 0}, 0), with(c, 255), with({0, 0, 0x40}, 0x40)}),
          {},
          0,
          0,
          2,
          2,
          "",
          4},
         {0x102030, W, 0x708090, 0xFFBFBF}},
        {"15 bits",
         {2, 15, 0x20, {0xFF, 0x7F, 0xE0, 0x03, 0x00, 0x7C, 0x1F, 0x80}},
         {W, 0x00FF00, 0xFF0000, 0x0000FF}},
        {"16 bits with the attribute bit as alpha",
         {2, 16, 0x21, {0xFF, 0x7F, 0xE0, 0x03, 0x00, 0xFC, 0x1F, 0x80}},
         {W, W, 0xFF0000, 0x0000FF}},
        {"grey", {3, 8, 0x20, {0, 64, 128, 255}}, greys({0, 64, 128, 255})},
        {"run-length grey with alpha, a run across rows",
         {11, 16, 0x28, {0x82, 0x40, 0xFF, 0x00, 0x00, 0x00}},
         {0x404040, 0x404040, 0x404040, W}},
        {"grey with alpha from the lower left corner",
         {3, 16, 0x08, {0x10, 0xFF, 0x20, 0xFF, 0x30, 0xFF, 0x00, 0x00}},
         {0x303030, W, 0x101010, 0x202020}},
        {"colour-mapped, 16-bit entries, the map starting at index 2",
         {1, 8, 0x20, {2, 3, 3, 9}, {0x00, 0x7C, 0x1F, 0x00}, 16, 2},
         {0xFF0000, 0x0000FF, 0x0000FF, 0x000000}},
        {"run-length colour-mapped, 24-bit entries",
         {9, 8, 0x20, {0x01, 1, 0, 0x81, 2}, join({a, b, c}), 24},
         {0x405060, 0x102030, 0x708090, 0x708090}},
        {"colour-mapped with 32-bit entries holding alpha",
         {1, 8, 0x28, {0, 1, 1, 0}, join({with(a, 255), with(b, 0)}), 32},
         {0x102030, W, W, 0x102030}},
        {"colour-mapped with 16-bit indices",
         {1, 16, 0x20, {0, 0, 1, 0, 1, 0, 0, 1}, join({a, b}), 24, 0},
         {0x102030, 0x405060, 0x405060, 0x000000}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Bitmap picture;
        ASSERT_NO_THROW(picture = readBytes(tgaFile(k.spec), "obraz.tga"));
        EXPECT_EQ(picture.width(), k.spec.width);
        EXPECT_EQ(pixelsOf(picture), k.pixels);
    }
}

TEST(PictureReader, RefusesTargaFilesItCannotShow) {
    // Enough bytes for four pixels of 24 bits, so in the rows that use it too little data cannot
    // be the reason for the refusal.
    const std::vector<std::uint8_t> four(12, 0x80);
    struct Case {
        const char* what;
        TgaSpec spec;
        const char* message;
    };
    // Two kinds of refusal are told apart: a header or data that contradicts itself counts as
    // damaged, a legal but unhandled layout as an unsupported variant. In the row that ends early,
    // 0x81 yields two pixels of four. The large one claims 100 million pixels, while its only
    // packet, 0xFF, yields 128.
    const Case cases[] = {
        {"no picture", {0, 24, 0, four}, "plik jest uszkodzony"},
        {"8-bit true colour", {2, 8, 0, four}, "plik jest uszkodzony"},
        {"colour-mapped without a map", {1, 8, 0, four}, "plik jest uszkodzony"},
        {"Huffman compression", {32, 8, 0, four}, "nieobsługiwany wariant"},
        {"interleaved rows", {2, 24, 0x40, four}, "nieobsługiwany wariant"},
        {"run-length data ending early", {10, 24, 0, {0x81, 1, 2, 3}}, "plik jest uszkodzony"},
        {"a large picture of a few bytes",
         {10, 24, 0, {0xFF, 1, 2, 3}, {}, 0, 0, 10000, 10000},
         "plik jest uszkodzony"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string message = errorOf([&] { readBytes(tgaFile(k.spec), "obraz.tga"); });
        EXPECT_NE(message.find(k.message), std::string::npos) << message;
    }
}
