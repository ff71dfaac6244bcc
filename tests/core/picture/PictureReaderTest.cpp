#include "picture/PictureReader.h"

#include "PictureTestSupport.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace picture_test;
using tavelin::Bitmap;
using tavelin::PictureLimits;
using tavelin::PictureReader;
using tavelin::TavelinError;

namespace {

Bitmap readBytes(const std::vector<std::uint8_t>& bytes, const std::string& name,
                 const PictureLimits& limits = {}) {
    return PictureReader::readData(bytes.data(), bytes.size(), name, limits);
}

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TavelinError& e) {
        return e.what();
    }
    return "";
}

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

void putBig16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void putBig32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    putBig16(b, at, v >> 16);
    putBig16(b, at + 2, v & 0xFFFF);
}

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
    put32(file, 10, static_cast<std::uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), bits.begin(), bits.end());
    return file;
}

std::vector<std::uint8_t> bmpInfo(std::uint32_t headerSize, std::int32_t width, std::int32_t height,
                                  int bitCount, std::uint32_t compression,
                                  const std::vector<std::uint32_t>& masksInHeader = {},
                                  const std::vector<std::uint32_t>& table = {}) {
    std::vector<std::uint8_t> info(headerSize, 0);
    put32(info, 0, headerSize);
    put32(info, 4, static_cast<std::uint32_t>(width));
    put32(info, 8, static_cast<std::uint32_t>(height));
    put16(info, 12, 1);
    put16(info, 14, static_cast<std::uint32_t>(bitCount));
    put32(info, 16, compression);
    for (std::size_t i = 0; i < masksInHeader.size(); ++i) {
        put32(info, 40 + 4 * i, masksInHeader[i]);
    }
    if (bitCount <= 8) {
        put32(info, 32, static_cast<std::uint32_t>(table.size())); // colours used
    }
    // Masks after a 40-byte header, then palette entries (0x00RRGGBB).
    for (std::uint32_t v : table) {
        info.resize(info.size() + 4);
        put32(info, info.size() - 4, v);
    }
    return info;
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap expected = readNetpbm(fixture(c.reference));
        const Bitmap actual = PictureReader::readFile(fixture(c.file));
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        const Comparison result = compare(actual, expected);
        EXPECT_LE(result.maxDifference, c.tolerance);
        EXPECT_FALSE(result.fourthByteSet);
    }
}

TEST(PictureReader, GreyJpegBecomesGreyRgb) {
    const Bitmap grey = PictureReader::readFile(fixture("colour-grey.jpg"));
    ASSERT_EQ(grey.width(), 48);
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
        {"colour.png", "a.pNg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap direct = PictureReader::readFile(fixture(c.fixtureFile));
        EXPECT_EQ(readBytes(fileBytes(fixture(c.fixtureFile)), c.name), direct);
        EXPECT_TRUE(PictureReader::isSupportedExtension(
            std::filesystem::path(c.name).extension().string()));
    }
}

TEST(PictureReader, TransparentPartsShowOverWhite) {
    // Rows red, green, blue, white; columns with alpha 255 255 128 128 0 0 255 128.
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const int alphas[] = {255, 255, 128, 128, 0, 0, 255, 128};
    auto expected = [&](int x, int y) {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int c = (colours[y] >> shift) & 255;
            const int blended = (c * alphas[x] + 255 * (255 - alphas[x]) + 127) / 255;
            out |= static_cast<std::uint32_t>(blended) << shift;
        }
        return out;
    };
    for (const char* file : {"alpha.png", "alpha-rgba.png", "alpha16.png"}) {
        SCOPED_TRACE(file);
        const Bitmap b = PictureReader::readFile(fixture(file));
        ASSERT_EQ(b.width(), 8);
        ASSERT_EQ(b.height(), 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                EXPECT_NEAR(static_cast<double>(b.pixel(x, y) & 0xFF), expected(x, y) & 0xFF, 1);
                EXPECT_NEAR(static_cast<double>(b.pixel(x, y) >> 8 & 0xFF),
                            expected(x, y) >> 8 & 0xFF, 1);
                EXPECT_NEAR(static_cast<double>(b.pixel(x, y) >> 16), expected(x, y) >> 16, 1);
            }
        }
    }
}

TEST(PictureReader, DecodesBitmapLayouts) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        int width;
        std::vector<std::uint32_t> pixels; // top row first
    };
    std::vector<std::uint32_t> grey16;
    for (std::uint32_t i = 0; i < 16; ++i) {
        grey16.push_back(i);
    }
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap b;
        ASSERT_NO_THROW(b = readBytes(c.file, "case.bmp"));
        EXPECT_EQ(b.width(), c.width);
        EXPECT_EQ(pixelsOf(b), c.pixels);
    }
}

TEST(PictureReader, RefusesWithAMessageNamingTheFile) {
    const std::string unknown = errorOf([] { PictureReader::readFile("/tmp/obraz.xyz"); });
    EXPECT_NE(unknown.find("obraz.xyz"), std::string::npos);
    EXPECT_NE(unknown.find("nieobsługiwany format pliku graficznego"), std::string::npos);
    EXPECT_FALSE(PictureReader::isSupportedExtension(".cbc"));

    const std::string missing =
        errorOf([] { PictureReader::readFile("/nonexistent-folder/obraz.png"); });
    EXPECT_NE(missing.find("/nonexistent-folder/obraz.png"), std::string::npos);

    const std::string notPicture = errorOf([] { readBytes({'h', 'e', 'l', 'l', 'o'}, "x.jpg"); });
    EXPECT_NE(notPicture.find("x.jpg: plik jest uszkodzony"), std::string::npos);
}

TEST(PictureReader, RefusesDeclaredSizesOverTheLimitsBeforeDecoding) {
    // Headers of pictures of tens of gigabytes; reading them would need the memory.
    std::vector<std::uint8_t> bmp = fileBytes(fixture("colour.bmp"));
    put32(bmp, 18, 100000);
    put32(bmp, 22, 100000);

    std::vector<std::uint8_t> png = fileBytes(fixture("colour.png"));
    putBig32(png, 16, 100000);
    putBig32(png, 20, 100000);
    putBig32(png, 29, crc32(png.data() + 12, 17));

    std::vector<std::uint8_t> jpg = fileBytes(fixture("colour.jpg"));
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
    narrow.maxWidth = 40; // the fixtures are 48 wide
    const std::string message =
        errorOf([&] { PictureReader::readFile(fixture("colour.png"), narrow); });
    EXPECT_NE(message.find("48 × 32"), std::string::npos) << message;
    PictureLimits small;
    small.maxPixelBytes = 48 * 32 * 4 - 1;
    EXPECT_NE(errorOf([&] { PictureReader::readFile(fixture("colour.jpg"), small); }), "");
}

namespace {

const char* const damageFixtures[] = {
    "colour.jpg", "colour-progressive.jpg", "colour.png",       "colour-interlaced.png",
    "colour.bmp", "palette8.bmp",           "palette-rle8.bmp", "palette-os2.bmp",
};

} // namespace

TEST(PictureReader, TruncatedFilesFailWithAMessage) {
    for (const char* file : damageFixtures) {
        const std::vector<std::uint8_t> whole = fileBytes(fixture(file));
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
        // Every bit of the headers, then single bits spread over the rest.
        for (std::size_t i = 0; i < whole.size(); i += i < 160 ? 1 : 37) {
            for (int bit = 0; bit < 8; bit += i < 160 ? 1 : 3) {
                std::vector<std::uint8_t> bytes = whole;
                bytes[i] ^= static_cast<std::uint8_t>(1 << bit);
                try {
                    const Bitmap b = readBytes(bytes, file);
                    ASSERT_FALSE(b.empty());
                } catch (const TavelinError&) {
                }
            }
        }
    }
}
