/*
 * Checks the slice encoder by a round trip and by a failing write. A synthetic picture is cut into
 * areas, each area is encoded to a file in a temporary folder, and PictureReader decodes it again
 * for comparison with the source pixels. The second test writes to a device that is always full
 * and expects a refusal with a message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "picture/PictureReader.h"
#include "picture/PngSliceEncoder.h"
#include "pixels/Bitmap.h"
#include "support/TempDir.h"

using tavelin::Bitmap;
using tavelin::PictureReader;
using tavelin::PixelView;
using tavelin::PngSliceEncoder;

namespace {

// Rows that suit different filters: flat, a horizontal ramp, a vertical ramp and noise,
// with a fourth byte that must not reach the file.
Bitmap MixedPicture(int width, int height) {
    Bitmap picture(width, height);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every run. It
            // advances for every pixel, also in rows whose colour ignores it, because the fourth
            // byte is taken from it.
            noise = noise * 1103515245u + 12345u;
            std::uint32_t rgb = 0;
            switch (y % 4) {
            case 0:
                rgb = 0x336699;
                break;
            case 1:
                // The product copies one level into all three channels: x = 60 gives 300 % 256 =
                // 44, thus 0x2C2C2C.
                rgb = static_cast<std::uint32_t>(x * 5 % 256) * 0x010101u;
                break;
            case 2:
                // The shift binds tighter than the or: y = 6 gives green 42 under a full red,
                // 0xFF2A00.
                rgb = static_cast<std::uint32_t>(y * 7 % 256) << 8 | 0xFF0000u;
                break;
            default:
                rgb = noise >> 8 & 0xFFFFFF;
            }
            picture.setPixel(x, y, (noise & 0xFF000000u) | rgb);
        }
    }
    return picture;
}

// The colours of the area, without the fourth byte, as a reader gives them back.
bool SamePixels(const Bitmap& decoded, const Bitmap& source, int left, int top, int width,
                int height, std::string& where) {
    // The size comes first, since the loops below would otherwise read outside a smaller decoded
    // picture.
    if (decoded.width() != width || decoded.height() != height) {
        where = "size " + std::to_string(decoded.width()) + "x" + std::to_string(decoded.height());
        return false;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Decoded coordinates start at 0 while the source is offset: for the area at 5,3 the
            // decoded pixel 0,0 is held against 5,3. A mismatch is reported in the decoded
            // picture's coordinates.
            if ((decoded.pixel(x, y) & 0xFFFFFF) != (source.pixel(left + x, top + y) & 0xFFFFFF)) {
                where = "pixel " + std::to_string(x) + "," + std::to_string(y);
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Every filter, every level the chooser picks and both ways of compressing give back the
// area's pixels exactly, for areas inside a larger picture and for one-pixel edges.
TEST(PngSliceEncoderTest, EverySliceDecodesToTheAreasPixels) {
    TempDir dir;
    const Bitmap picture = MixedPicture(70, 45);
    struct Area {
        int left, top, width, height;
    };
    // The third area is the last pixel of the 70 x 45 picture; the fourth and fifth are one pixel
    // wide or high over its full extent.
    const Area areas[] = {{5, 3, 53, 31}, {0, 0, 70, 45}, {69, 44, 1, 1},
                          {10, 0, 1, 45}, {0, 20, 70, 1}, {1, 1, 2, 9}};
    // A set, so that a level picked twice is not run twice.
    const std::set<int> levels = {PngSliceEncoder::ChooseLevel(600, 400),
                                  PngSliceEncoder::ChooseLevel(60, 40),
                                  PngSliceEncoder::StreamLevel};
    using Filter = PngSliceEncoder::Filter;
    const Filter filters[] = {Filter::None,    Filter::Sub,   Filter::Up,
                              Filter::Average, Filter::Paeth, Filter::Adaptive};
    int count = 0;
    for (const Area& a : areas) {
        // The view takes its right and bottom edges as exclusive: 69 + 1 = 70 for the last column.
        const PixelView view = picture.view(a.left, a.top, a.left + a.width, a.top + a.height);
        for (const Filter filter : filters) {
            for (const int level : levels) {
                for (const bool streaming : {false, true}) {
                    // The running number gives every combination its own file, and the name in a
                    // failure message points to it.
                    const std::string name = "slice" + std::to_string(count++) + ".png";
                    std::FILE* out = std::fopen((dir / name).c_str(), "wb");
                    ASSERT_NE(out, nullptr);
                    char message[200] = {};
                    const bool ok =
                        PngSliceEncoder::Encode(view, out, message, {filter, level, streaming});
                    // Closing flushes the buffered bytes before the reader opens the file by name.
                    // It also comes before the assertion, which would leave the test with the file
                    // still open.
                    std::fclose(out);
                    const std::string what = name + ": area " + std::to_string(a.width) + "x" +
                                             std::to_string(a.height) + ", filter " +
                                             std::to_string(static_cast<int>(filter)) + ", level " +
                                             std::to_string(level) +
                                             (streaming ? ", zlib" : ", libdeflate");
                    ASSERT_TRUE(ok) << what << ": " << message;
                    std::string where;
                    EXPECT_TRUE(SamePixels(PictureReader::readFile(dir / name), picture, a.left,
                                           a.top, a.width, a.height, where))
                        << what << ": " << where;
                }
            }
        }
    }
}

// A full disk is reported with the system's reason, whichever compressor wrote.
TEST(PngSliceEncoderTest, AFullDiskIsReported) {
    // Linux offers this device, where every write fails for lack of space; elsewhere the test is
    // skipped.
    std::FILE* out = std::fopen("/dev/full", "wb");
    if (!out) {
        GTEST_SKIP() << "no /dev/full";
    }
    // Without a buffer the write fails inside Encode; buffered bytes could wait until fclose,
    // after the result was returned. The call must come before any other use of the stream.
    std::setvbuf(out, nullptr, _IONBF, 0);
    const Bitmap picture = MixedPicture(300, 200);
    for (const bool streaming : {false, true}) {
        char message[200] = {};
        EXPECT_FALSE(PngSliceEncoder::Encode(picture.view(0, 0, 300, 200), out, message,
                                             {PngSliceEncoder::Filter::Adaptive, 0, streaming}));
        EXPECT_NE(std::string(message), "") << streaming;
    }
    std::fclose(out);
}
