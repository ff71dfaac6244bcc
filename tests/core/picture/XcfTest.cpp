// XCF files written by GIMP 2.10 itself (fixtures/xcf/make_xcf.sh) decode as GIMP merges
// their visible layers (its merge exported to PNG beside each file, over white here), and
// files that need what the reader does not draw are refused with what they use.
#include "picture/PictureReader.h"

#include "PictureTestSupport.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace picture_test;
using tavelin::PictureReader;

namespace {

std::filesystem::path xcf(const std::string& name) {
    return fixture("xcf/" + name);
}

// Gives the error's message, or "read" if the file decoded after all; a test searching for part of
// a message then fails and can show that word.
std::string refusal(const std::filesystem::path& file, const tavelin::PictureLimits& limits = {}) {
    try {
        PictureReader::readFile(file, limits);
    } catch (const tavelin::TavelinError& e) {
        return e.what();
    }
    return "read";
}

// The same for bytes in memory; the name given here is the one the messages about damaged files
// must mention.
std::string refusal(const std::vector<std::uint8_t>& bytes) {
    try {
        PictureReader::readData(bytes.data(), bytes.size(), "damaged.xcf");
    } catch (const tavelin::TavelinError& e) {
        return e.what();
    }
    return "read";
}

// XCF numbers have the high byte first. Nothing checks the range, so four bytes must exist from
// this position on. The first byte is widened before its shift because 0x80 or more moved up by 24
// bits would not fit an int.
std::uint32_t big32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

} // namespace

TEST(Xcf, VisibleLayersDecodeAsGimpMergesThem) {
    struct Case {
        const char* name;
        const char* what;
    };
    const Case cases[] = {
        {"opaque", "one opaque layer over two tiles each way, run-length tiles"},
        {"opacity", "a half transparent layer at 60 % over it, merged in linear light"},
        {"legacy", "the same in the old normal mode, merged on the sRGB values"},
        {"old", "only the old normal mode: version 0, 32-bit offsets"},
        {"hidden", "an opaque black layer that is hidden"},
        {"offset", "small layers away from the origin, one past the canvas's edge"},
        {"zlib", "the half transparent layer again, zlib tiles"},
        {"grey", "a grey picture"},
        {"indexed", "an indexed picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.what);
        const tavelin::Bitmap picture = PictureReader::readFile(xcf(std::string(c.name) + ".xcf"));
        const tavelin::Bitmap merged = PictureReader::readFile(xcf(std::string(c.name) + ".png"));
        // The sizes must agree before the pixels can be compared, hence ASSERT.
        ASSERT_EQ(picture.width(), merged.width());
        ASSERT_EQ(picture.height(), merged.height());
        const Comparison difference = compare(picture, merged);
        // One level of difference is left for rounding in the merge.
        EXPECT_LE(difference.maxDifference, 1);
        EXPECT_FALSE(difference.fourthByteSet);
    }
}

TEST(Xcf, FilesNeedingWhatIsNotDrawnAreRefusedSayingWhat) {
    struct Case {
        const char* name;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {"multiply", {"trybów warstw innych niż zwykły", "„welon”: mnożenie"}},
        {"group", {"grup warstw"}},
        {"mask", {"masek warstw"}},
        {"deep", {"precyzji 16-bitowej całkowitej z gammą"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = refusal(xcf(std::string(c.name) + ".xcf"));
        EXPECT_NE(message.find("których program nie rysuje"), std::string::npos) << message;
        // Each listed part has to appear; for the multiply file that includes the layer's name and
        // its mode.
        for (const char* part : c.said) {
            EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

TEST(Xcf, SizesOverTheLimitsAreRefusedBeforeDrawing) {
    tavelin::PictureLimits small;
    small.maxWidth = 60; // the canvas is 80 × 70
    EXPECT_NE(refusal(xcf("opaque.xcf"), small).find("80 × 70"), std::string::npos);
    tavelin::PictureLimits busy;
    // The default size limits admit this canvas, so the refusal concerns the amount of drawing: 80
    // × 70 is 5600 pixels, more than 4096.
    busy.maxDrawPixels = 4096; // four tiles
    EXPECT_NE(refusal(xcf("opaque.xcf"), busy).find("zbyt złożony"), std::string::npos);
}

TEST(Xcf, DamagedFilesAreRefused) {
    const std::vector<std::uint8_t> good = fileBytes(xcf("opaque.xcf"));
    // The offsets below hold for this version only: 14 bytes of signature with its closing zero,
    // then width, height, colour type and precision of 4 bytes each, which makes 30.
    ASSERT_EQ(std::memcmp(good.data(), "gimp xcf v011", 13), 0);
    // The header, then the first layer's offset after the image's properties.
    std::size_t at = 30;
    // A property is a 4-byte type, a 4-byte length and its data, so one with 12 bytes of data
    // moves the position by 20. Type 0 ends the list; its own 8 bytes are skipped just below.
    while (big32(good, at) != 0) {
        at += 8 + big32(good, at + 4);
    }
    const std::size_t layerOffsetAt = at + 8 + 4; // the low half of a 64-bit offset
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut short by 100 bytes", {good.begin(), good.end() - 100}});
    cases.push_back({"cut in the header", {good.begin(), good.begin() + 20}});
    auto beyond = good;
    // The lowest byte of the offset's high half, worth 4 GiB a unit: 0x7f puts the layer at least
    // 508 GiB into the file.
    beyond[layerOffsetAt - 1] = 0x7f; // the layer far past the end
    cases.push_back({"layer past the end", beyond});
    auto version = good;
    // The last digit of "v011"; the rest of the file stays valid, so only the version can be the
    // reason for the refusal.
    version[12] = '9'; // v019
    cases.push_back({"newer version", version});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = refusal(c.bytes);
        EXPECT_NE(message.find("Nie można wczytać pliku damaged.xcf"), std::string::npos)
            << message;
    }
}
