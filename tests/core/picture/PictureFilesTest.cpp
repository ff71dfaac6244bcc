/*
 * Saves pictures and regions through PictureFiles into a fresh temporary directory, then judges
 * the result by the bytes on disk. What was saved is checked by its leading signature or header
 * and decoded again with readAs, so a wrong format cannot hide behind a right name. The other
 * cases cover which names are accepted for saving and for the browser, and what remains on disk
 * when a save is refused or breaks off midway.
 */
#include "picture/PictureFiles.h"

#include "PictureTestSupport.h"
#include "picture/PictureReader.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace picture_test;
using tavelin::Bitmap;
using tavelin::PictureFiles;
using tavelin::PictureFormat;
using tavelin::PictureReader;
using tavelin::TavelinError;

namespace {

// 48 x 32 with 96 colours, so that GIF keeps it exactly.
Bitmap sample() {
    return readNetpbm(fixture("palette.ppm"));
}

std::string startOf(const std::filesystem::path& file, std::size_t bytes) {
    return TempDir::Read(file).substr(0, bytes);
}

// Decodes from memory under a made-up name, so the caller states the expected format and the name
// on disk plays no part: r.tif is read back as .bmp.
Bitmap readAs(const std::filesystem::path& file, const char* extension) {
    const std::vector<std::uint8_t> bytes = fileBytes(file);
    return PictureReader::readData(bytes.data(), bytes.size(), std::string("x") + extension);
}

} // namespace

TEST(PictureFiles, WritesTheFormatTheExtensionNames) {
    struct Case {
        const char* name;
        const char* signature;
        const char* readAs;
        int tolerance;
    };
    const Case cases[] = {
        {"a.jpg", "\xFF\xD8\xFF", ".jpg", 12},
        {"b.JPEG", "\xFF\xD8\xFF", ".jpg", 12},
        {"c.png", "\x89PNG", ".png", 0},
        {"d.Gif", "GIF8", ".gif", 0},
        {"e.bmp", "BM", ".bmp", 0},
    };
    TempDir dir;
    const Bitmap picture = sample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFiles::savePicture(picture, dir / c.name, 95);
        // The length comes from strlen, so a signature in the table must not contain a zero byte.
        EXPECT_EQ(startOf(dir / c.name, std::strlen(c.signature)), c.signature);
        // JPEG is lossy, hence its tolerance of 12; the other formats must give back the exact
        // colours.
        EXPECT_LE(compare(readAs(dir / c.name, c.readAs), picture).maxDifference, c.tolerance);
        EXPECT_TRUE(PictureFiles::canSaveUnderName(c.name));
    }
}

TEST(PictureFiles, RefusesOtherExtensionsForTheWholePictureAndWritesNothing) {
    TempDir dir;
    for (const char* name : {"a.tif", "a.psd", "bez-rozszerzenia", "a.jpg.txt", "::memory::"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PictureFiles::canSaveUnderName(name));
        try {
            PictureFiles::savePicture(sample(), dir / name, 90);
            // ADD_FAILURE records the failure and goes on to the next name, where FAIL would leave
            // the test.
            ADD_FAILURE() << "written";
        } catch (const TavelinError& e) {
            EXPECT_STREQ(e.what(), "Nieobsługiwany format pliku graficznego.");
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PictureFiles, RegionGoesToAnyNameAndIsWhiteOutsideThePicture) {
    struct Case {
        const char* name;
        const char* signature;
        const char* readAs;
    };
    // Unlike savePicture, an unsupported extension or none at all gives a BMP here.
    const Case cases[] = {{"r.tif", "BM", ".bmp"},
                          {"r.bmp", "BM", ".bmp"},
                          {"r", "BM", ".bmp"},
                          {"r.PNG", "\x89PNG", ".png"},
                          {"r.gif", "GIF8", ".gif"}};
    TempDir dir;
    const Bitmap picture = sample();
    // From 4 left of the picture and 2 above it to 4 inside, both ways.
    const Bitmap expected = picture.copyRect(-4, -2, 4, 4, 0x00FFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // copyRect takes right and bottom edges, saveRegion a width and a height: -4 to 4 is 8
        // wide, -2 to 4 is 6 high.
        PictureFiles::saveRegion(picture, -4, -2, 8, 6, dir / c.name, 90);
        EXPECT_EQ(startOf(dir / c.name, std::strlen(c.signature)), c.signature);
        const Bitmap region = readAs(dir / c.name, c.readAs);
        ASSERT_EQ(region.width(), 8);
        ASSERT_EQ(region.height(), 6);
        EXPECT_EQ(region, expected);
        EXPECT_EQ(region.pixel(0, 0), 0x00FFFFFFu);
        EXPECT_EQ(region.pixel(4, 2), picture.pixel(0, 0));
    }
}

TEST(PictureFiles, BitmapKeepsThePicturesDepth) {
    TempDir dir;
    Bitmap picture = sample();
    for (int depth : {32, 24}) {
        SCOPED_TRACE(depth);
        picture.setDepth(depth);
        const auto file = dir / ("d" + std::to_string(depth) + ".bmp");
        PictureFiles::savePicture(picture, file, 90);
        const std::vector<std::uint8_t> bytes = fileBytes(file);
        ASSERT_GT(bytes.size(), 54u);
        // Offset 28 in a BMP is the low byte of the bits-per-pixel field.
        EXPECT_EQ(bytes[28], depth);
        // A 54-byte header and the pixels: 6198 bytes at 32 bits, 4662 at 24. A 24-bit row is 144
        // bytes, already a multiple of 4, so no padding is added.
        EXPECT_EQ(bytes.size(), 54u + 48u * 32u * depth / 8);
        EXPECT_EQ(readAs(file, ".bmp"), sample());
    }
}

TEST(PictureFiles, FailedWriteLeavesTheOldFileAndSaysWhy) {
    TempDir dir;
    for (const char* name : {"stary.bmp", "stary.png", "stary.jpg", "stary.gif"}) {
        SCOPED_TRACE(name);
        const auto target = dir / name;
        TempDir::Write(target, "old contents");
        // A file size limit stands for a full disk; it holds for root as well.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tiny = old;
        tiny.rlim_cur = 100;
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG, which
        // can be reported as an error.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tiny);
        std::string message;
        try {
            PictureFiles::savePicture(readNetpbm(fixture("colour.ppm")), target, 90);
        } catch (const TavelinError& e) {
            message = e.what();
        }
        // Only the soft limit was lowered, so it may be raised again. This comes before the next
        // round writes its own old contents, and before the signal gets its former handling back.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        EXPECT_NE(message.find(target.string()), std::string::npos) << message;
        EXPECT_NE(message.find(": za duży plik"), std::string::npos) << message; // EFBIG
        EXPECT_EQ(TempDir::Read(target), "old contents");
    }
    // Just the four targets: a failed save leaves no partial file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              4);
}

TEST(PictureFiles, BrowserListsItsExtensionsInAnyCase) {
    for (const char* name :
         {"a.jpg", "a.JPEG", "a.gif", "a.png", "a.Psd", "a.bmp", "a.pcx", "a.TIF", "a.webp",
          "a.AVIF", "a.heic", "a.heif", "a.jxl", "a.psb", "a.xcf"}) {
        EXPECT_TRUE(PictureFiles::isBrowserPicture(name)) << name;
        EXPECT_TRUE(
            PictureReader::isSupportedExtension(std::filesystem::path(name).extension().string()))
            << name;
    }
    for (const char* name : {"a.tiff", "a.cbc", "a.ico", "a"}) {
        EXPECT_FALSE(PictureFiles::isBrowserPicture(name)) << name;
    }
}
