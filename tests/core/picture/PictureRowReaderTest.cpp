/*
 * Checks decoding by rows against PictureReader, which decodes the whole picture at once. The
 * order of calls is open, then optionally leaveFourthByte, then readRows from the top down until
 * the height is reached, then finish; ReadAll does the last two. A null result from open means
 * that the picture has to go to the whole reader, while a picture over the limits or cut short
 * throws TavelinError. The last test forges a PNG header to show that the size is refused before
 * memory is taken for it.
 */
#include "picture/PictureRowReader.h"

#include "PictureTestSupport.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/resource.h>

using namespace tavelin;
using picture_test::fileBytes;
using picture_test::fixture;

namespace {

// All rows, in batches of the given size, into a bitmap.
Bitmap ReadAll(PictureRowReader& reader, int batch) {
    Bitmap out(reader.width(), reader.height());
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(batch));
    for (int y = 0; y < reader.height(); y += batch) {
        // The last batch may be shorter: 16 rows by 7 would be read as 7, 7 and 2. Asking for a
        // full batch would go past the bitmap's last row.
        const int count = std::min(batch, reader.height() - y);
        for (int i = 0; i < count; ++i) {
            // The pointers lead straight into the bitmap, so the reader writes the rows in place
            // and nothing is copied afterwards.
            rows[static_cast<std::size_t>(i)] = out.row(y + i);
        }
        reader.readRows(rows.data(), count);
    }
    reader.finish();
    return out;
}

} // namespace

// With the fourth byte left to the decoder, the colours are still the same.
TEST(PictureRowReader, RowsAreThePicturePictureReaderGives) {
    const struct {
        const char* file;
        int batch;
        bool leaveFourthByte;
    } cases[] = {
        {"colour.jpg", 1, false},      {"colour.jpg", 7, false},     {"colour-grey.jpg", 16, false},
        {"colour-cmyk.jpg", 3, false}, {"colour.png", 1, false},     {"colour16.png", 5, false},
        {"alpha.png", 16, false},      {"alpha-rgba.png", 2, false}, {"alpha16.png", 9, false},
        {"palette8.png", 4, false},    {"colour.jpg", 7, true},      {"colour-grey.jpg", 16, true},
        {"colour-cmyk.jpg", 3, true},  {"alpha.png", 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " by " + std::to_string(c.batch) +
                     (c.leaveFourthByte ? ", fourth byte left" : ""));
        const auto reader = PictureRowReader::open(fixture(c.file));
        ASSERT_TRUE(reader);
        if (c.leaveFourthByte) {
            // Has to be chosen before the first rows are read.
            reader->leaveFourthByte();
        }
        Bitmap rows = ReadAll(*reader, c.batch);
        // The fourth byte now holds whatever the decoder put there, so it is cleared to leave only
        // the colours to compare.
        if (c.leaveFourthByte) {
            for (int y = 0; y < rows.height(); ++y) {
                for (int x = 0; x < rows.width(); ++x) {
                    rows.row(y)[x * 4 + 3] = 0;
                }
            }
        }
        EXPECT_TRUE(rows == PictureReader::readFile(fixture(c.file)));
    }
}

TEST(PictureRowReader, PicturesNotStoredTopToBottomAreLeftToTheWholeReader) {
    // Progressive JPEG and interlaced PNG refine the whole picture in several passes, so no row is
    // final until late in the file. The answer is null, not an exception, and the same goes for a
    // missing file below.
    for (const char* file : {"colour-progressive.jpg", "colour-interlaced.png", "colour.bmp",
                             "palette.gif", "colour.tif", "colour.ppm"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(PictureRowReader::open(fixture(file)));
    }
    EXPECT_FALSE(PictureRowReader::open(fixture("missing.jpg")));
}

TEST(PictureRowReader, ContentDecidesAsForTheWholeReader) {
    TempDir dir;
    const std::vector<std::uint8_t> png = fileBytes(fixture("colour.png"));
    // PNG bytes under a JPEG name: the reader must go by the content.
    TempDir::Write(dir / "really-png.jpg", std::string(png.begin(), png.end()));
    const auto reader = PictureRowReader::open(dir / "really-png.jpg");
    ASSERT_TRUE(reader);
    EXPECT_TRUE(ReadAll(*reader, 8) == PictureReader::readFile(fixture("colour.png")));
}

TEST(PictureRowReader, OnlyWidthAndHeightAreLimited) {
    PictureLimits limits;
    limits.maxPixelBytes = 16; // the rows are never held together
    const auto reader = PictureRowReader::open(fixture("colour.jpg"), limits);
    ASSERT_TRUE(reader);
    // One pixel less than the picture's own width, so the test holds whatever size the fixture
    // has.
    limits.maxWidth = reader->width() - 1;
    try {
        PictureRowReader::open(fixture("colour.jpg"), limits);
        FAIL() << "accepted";
    } catch (const TavelinError& e) {
        EXPECT_NE(std::string(e.what()).find("colour.jpg"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("pikseli"), std::string::npos) << e.what();
    }
}

TEST(PictureRowReader, TruncatedFilesFailWithAMessage) {
    TempDir dir;
    for (const char* file : {"colour.jpg", "colour.png"}) {
        const std::vector<std::uint8_t> whole = fileBytes(fixture(file));
        for (int eighths = 1; eighths < 8; ++eighths) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(eighths) + "/8");
            const std::filesystem::path cut = dir / file;
            TempDir::Write(
                cut, std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(
                                                                    whole.size() * eighths / 8)));
            // The error may come from open, from a batch of rows or from finish. A null reader
            // throws nothing and so fails the test: a cut file must not pass for one left to the
            // whole reader.
            EXPECT_THROW(
                {
                    const auto reader = PictureRowReader::open(cut);
                    if (reader) {
                        ReadAll(*reader, 4);
                    }
                },
                TavelinError);
        }
    }
}

// A header of a few bytes may claim rows of hundreds of megabytes; the limits are checked
// before the decoder makes room for a single row.
TEST(PictureRowReader, DeclaredSizesOverTheLimitsAreRefusedBeforeAnyRowIsAllocated) {
    std::vector<std::uint8_t> png = fileBytes(fixture("alpha16.png")); // 8 bytes a pixel
    // PNG stores its numbers with the high byte first; in the header chunk the width is at 16, the
    // height at 20 and the checksum at 29.
    const auto putBig32 = [&png](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            png[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
        }
    };
    putBig32(16, 1u << 26); // a row of 512 MiB
    putBig32(20, 2);
    // The checksum (CRC-32) covers the chunk's type and its 13 data bytes, offsets 12 to 28. It is
    // computed anew so that the file is refused for its size and not for a damaged header.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) {
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    putBig32(29, ~crc);
    TempDir dir;
    TempDir::Write(dir / "wide.png", std::string(png.begin(), png.end()));

    const auto peakKiB = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        // A high-water mark, so it also shows memory that was freed again before the second
        // reading. Linux gives it in KiB.
        return usage.ru_maxrss;
    };
    const long before = peakKiB();
    try {
        PictureRowReader::open(dir / "wide.png");
        FAIL() << "accepted";
    } catch (const TavelinError& e) {
        EXPECT_NE(std::string(e.what()).find("67108864 × 2"), std::string::npos) << e.what();
    }
    // 64 MiB is an eighth of one declared row, so allocating and touching even a single row would
    // show.
    EXPECT_LT(peakKiB() - before, 64 * 1024) << "KiB more at the peak";
}
