/*
 * Checks that slicing a picture band by band from a row reader writes the same files as slicing
 * the fully decoded picture. A synthetic photo is saved to a temporary folder, both paths run from
 * that saved file with grids from one table, and the results are compared byte for byte. Further
 * tests pin the failure rules: a band over the memory limit is refused before a row is read, and a
 * failed run keeps the old page and leaves only complete slices. The grid table is also read by
 * index, so its order matters.
 */
#include "slicing/StreamingSlicer.h"

#include "picture/PictureReader.h"
#include "picture/PictureWriter.h"
#include "support/PageFixtures.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace tavelin;

namespace {

constexpr int Width = 240;
constexpr int Height = 160;

// Smooth areas and fine detail, so that every encoder has work and GIF needs a palette.
Bitmap Photo() {
    Bitmap b(Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const auto r = static_cast<std::uint32_t>(x * 255 / Width);
            const auto g = static_cast<std::uint32_t>((x * y) & 0xFF);
            // The XOR touches only the low four bits, so blue stays within one byte: in the bottom
            // row 159 * 255 / 160 is 253, and 253 ^ 15 is 242.
            const auto blue = static_cast<std::uint32_t>(y * 255 / Height) ^ ((x / 3) & 15);
            b.setPixel(x, y, r << 16 | g << 8 | blue);
        }
    }
    return b;
}

// Takes the line positions in rising order with both frame lines included and stores them from
// index 1. {0, 50, 130, 239} gives CountX 4 and three columns.
TTabela Grid(std::vector<int> xs, std::vector<int> ys) {
    TTabela grid;
    grid.PictureWidth = Width;
    grid.PictureHeight = Height;
    grid.CountX = static_cast<int>(xs.size());
    grid.CountY = static_cast<int>(ys.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        grid.CutsX[i + 1] = xs[i];
    }
    for (std::size_t i = 0; i < ys.size(); ++i) {
        grid.CutsY[i + 1] = ys[i];
    }
    return grid;
}

struct GridCase {
    const char* name;
    std::function<TTabela()> make;
};

// Codes: 1 removes the line right of cell (c, r), 2 the line below it, 3 both.
const GridCase Grids[] = {
    {"one row",
     [] {
         return Grid({0, 50, 130, 239}, {0, 159});
     }},
    {"one column",
     [] {
         // The rows are 30, 1, 59 and 69 pixels high; the memory limit test relies on 69 being the
         // tallest.
         return Grid({0, 239}, {0, 30, 31, 90, 159});
     }},
    {"merged blocks spanning bands",
     [] {
         TTabela g = Grid({0, 60, 120, 180, 239}, {0, 40, 80, 120, 159});
         g.SegmentState[2][2] = 1; // 2-1 takes columns 1-2 of row 1
         g.SegmentState[5][2] = 2; // column 4 spans rows 1-2
         g.SegmentState[2][4] = 3; // a 2 × 2 block over rows 3-4
         g.SegmentState[3][4] = 2;
         g.SegmentState[2][5] = 1;
         return g;
     }},
    {"an area spanning the whole height",
     [] {
         TTabela g = Grid({0, 70, 239}, {0, 50, 100, 159});
         // Cells (2, 2) and (2, 3) lose their bottom lines, which joins the three rows of the left
         // column, so one band must hold rows 0 to 158.
         g.SegmentState[2][2] = 2;
         g.SegmentState[2][3] = 2;
         return g;
     }},
    {"a frame inside the picture, no-image areas",
     [] {
         TTabela g = Grid({10, 100, 200}, {7, 60, 61, 150});
         // Options are keyed by the column of the area's top-left cell and the line above it:
         // [2][1] belongs to cell (2, 2), and [3][2] to cell (3, 3), in the row that is one pixel
         // high.
         g.AreaOptions[2][1] = TOpis{"", -1, true, 0x0000FF, {}};
         g.AreaOptions[3][2] = TOpis{"", -1, true, clNone, {}};
         return g;
     }},
    {"repeated names: the later area wins, across bands",
     [] {
         TTabela g = Grid({0, 80, 160, 239}, {0, 40, 100, 159});
         g.AreaOptions[2][1].FileName = "same";
         g.AreaOptions[3][2].FileName = "same"; // replaces the first, one band lower
         g.AreaOptions[4][3].FileName = "same";
         g.AreaOptions[4][3].Format = 1; // same name, other format: its own file
         g.AreaOptions[2][3].FileName = "low";
         // Assigned second but placed in row 1, while [2][3] lies in row 3: the position in the
         // output decides which area wins, not the order of these assignments.
         g.AreaOptions[3][1].FileName = "low"; // the earlier area in output order loses
         return g;
     }},
};

} // namespace

TEST(StreamingSlicer, WritesTheFilesOfTheWholePicturePath) {
    TempDir dir;
    const Bitmap photo = Photo();
    PictureWriter::writeJpeg(photo.view(), dir / "photo.jpg", 90);
    PictureWriter::writePng(photo.view(), dir / "photo.png");
    int run = 0;
    for (const char* source : {"photo.jpg", "photo.png"}) {
        // Both paths start from the saved file and not from photo, because JPEG is lossy and
        // slices of the bitmap in memory would differ.
        const Bitmap picture = PictureReader::readFile(dir / source);
        for (const GridCase& grid : Grids) {
            for (int format : {0, 1, 2, 3, 5, PageGenerator::AutomaticFormat}) {
                SCOPED_TRACE(std::string(source) + ", " + grid.name + ", format " +
                             std::to_string(format));
                const TTabela g = grid.make();
                PageSettings settings;
                settings.pageFormat = format;
                if (format > 3 && std::string(source) == "photo.png") {
                    continue; // the formats that choose or quantise: from one source is enough
                }
                // Matched by the start of the grid's name, so renaming that case in the table
                // would send it on to the comparison below.
                if (format == PageGenerator::AutomaticFormat &&
                    std::string(grid.name).starts_with("repeated")) {
                    // "same" chosen as PNG would be the PNG area's file too.
                    EXPECT_THROW(PageGenerator::PlanAreas(g, settings, Width, Height),
                                 TavelinError);
                    continue;
                }
                // E-mail cells carry their slice's mean colour, so the page depends on
                // the pixels too.
                settings.layout = format % 2     ? PageSettings::Layout::Table
                                  : run % 4 == 0 ? PageSettings::Layout::Email
                                                 : PageSettings::Layout::Div;
                settings.doubleDensity = run % 3 == 2; // two files per area, one resampled
                // The counter goes up here, so layout and density above use the old value, thread
                // count and limit below the new one. The first run picks its layout from 0, but
                // gets two threads and the tight limit from 1.
                const std::string tag = std::to_string(run++);
                const std::filesystem::path whole = dir / ("whole" + tag) / "index.htm";
                const std::filesystem::path streamed = dir / ("streamed" + tag) / "index.htm";
                std::filesystem::create_directories(whole.parent_path());
                std::filesystem::create_directories(streamed.parent_path());

                const PageResult expected =
                    PageGenerator::GeneratePage(g, whole, picture, settings, "T");
                const auto rows = PictureRowReader::open(dir / source);
                ASSERT_TRUE(rows);
                const int threads = 1 + run % 3; // the files do not depend on it
                // Every other run may hold only the widest band: the decoder then waits
                // for the encoders and the rows of a band are reused for the next.
                const auto areas = PageGenerator::PlanAreas(g, settings, Width, Height);
                std::uint64_t widest = 0;
                for (const RowBand& band :
                     StreamingSlicer::Bands(areas, PageGenerator::WrittenAreas(areas))) {
                    widest = std::max<std::uint64_t>(widest, (band.bottom - band.top) * Width * 4);
                }
                // A limit equal to the widest band must still be accepted; for a band of 159 rows
                // that is 159 * 240 * 4 = 152640 bytes.
                const std::uint64_t limit = run % 2 ? widest : std::uint64_t{1} << 30;
                const PageResult got = StreamingSlicer::GeneratePage(g, streamed, *rows, settings,
                                                                     "T", limit, {}, threads);

                EXPECT_EQ(got.areas, expected.areas);
                EXPECT_EQ(got.files, expected.files);
                EXPECT_EQ(got.bytes, expected.bytes);
                const auto wanted = Files(whole.parent_path());
                const auto written = Files(streamed.parent_path());
                // Equal counts, together with every wanted file being found below, rule out extra
                // files.
                EXPECT_EQ(written.size(), wanted.size());
                for (const auto& [name, bytes] : wanted) {
                    EXPECT_TRUE(written.count(name) && written.at(name) == bytes) << name;
                }
            }
        }
    }
}

TEST(StreamingSlicer, ABandOverTheMemoryLimitIsRefusedBeforeDecoding) {
    TempDir dir;
    PictureWriter::writeJpeg(Photo().view(), dir / "photo.jpg", 90);
    TTabela grid = Grids[3].make(); // the left column spans all 159 rows of the grid
    const auto rows = PictureRowReader::open(dir / "photo.jpg");
    ASSERT_TRUE(rows);
    // The limit passed below is one byte less than the band needs, which tests the exact boundary.
    const std::uint64_t needed = std::uint64_t{159} * Width * 4;
    try {
        StreamingSlicer::GeneratePage(grid, dir / "out" / "index.htm", *rows, {}, "T", needed - 1);
        FAIL() << "accepted";
    } catch (const TavelinError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("photo.jpg"), std::string::npos) << text;
        EXPECT_NE(text.find("0–158"), std::string::npos) << text;
        EXPECT_NE(text.find("MiB"), std::string::npos) << text;
    }
    // The refusal must come before any side effect, so no row has been decoded and the page's
    // folder does not exist.
    EXPECT_EQ(rows->rowsRead(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));

    // Bands of at most 69 rows fit where the whole picture would not, and give the files
    // of the whole-picture path.
    const TTabela bands = Grids[1].make();
    std::filesystem::create_directories(dir / "whole");
    PageGenerator::GeneratePage(bands, dir / "whole" / "index.htm",
                                PictureReader::readFile(dir / "photo.jpg"), {}, "T");
    const auto again = PictureRowReader::open(dir / "photo.jpg");
    ASSERT_TRUE(again);
    std::filesystem::create_directories(dir / "out");
    EXPECT_NO_THROW(StreamingSlicer::GeneratePage(bands, dir / "out" / "index.htm", *again, {}, "T",
                                                  std::uint64_t{69} * Width * 4));
    EXPECT_EQ(Files(dir / "out"), Files(dir / "whole"));
}

TEST(StreamingSlicer, FailuresLeaveNoPageAndNoHalfWrittenSlice) {
    TempDir dir;
    PictureWriter::writeJpeg(Photo().view(), dir / "photo.jpg", 90);
    const TTabela grid = Grid({0, 60, 120, 180, 239}, {0, 20, 40, 60, 80, 100, 120, 140, 159});
    const std::filesystem::path reference = dir / "reference" / "index.htm";
    std::filesystem::create_directories(reference.parent_path());
    PageGenerator::GeneratePage(grid, reference, PictureReader::readFile(dir / "photo.jpg"), {},
                                "T");
    const auto complete = Files(reference.parent_path());

    const std::string jpeg = TempDir::Read(dir / "photo.jpg");
    // Keeps the first 60 percent of the bytes: enough for the reader to open the picture, while
    // the data runs out before the last row.
    TempDir::Write(dir / "cut.jpg", jpeg.substr(0, jpeg.size() * 6 / 10));
    const struct {
        const char* name;
        const char* picture;
        const char* blocked; // a folder where a slice must go
    } cases[] = {
        {"a JPEG cut short mid-picture", "cut.jpg", nullptr},
        {"a slice that cannot be written", "photo.jpg", "2-5.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path out = dir / c.name;
        TempDir::Write(out / "index.htm", "old page");
        if (c.blocked) {
            std::filesystem::create_directory(out / c.blocked);
        }
        const auto rows = PictureRowReader::open(dir / c.picture);
        ASSERT_TRUE(rows);
        EXPECT_THROW(StreamingSlicer::GeneratePage(grid, out / "index.htm", *rows, {}, "T",
                                                   std::uint64_t{1} << 30, {}, 2),
                     TavelinError);
        // How many slices are finished before the failure can vary with two threads. The loop
        // therefore asks only that each one present has a known name and the bytes of the
        // undisturbed reference run.
        for (const auto& [name, bytes] : Files(out)) {
            if (name == "index.htm") {
                EXPECT_EQ(bytes, "old page");
            } else {
                ASSERT_TRUE(complete.count(name)) << "left behind: " << name;
                EXPECT_EQ(bytes, complete.at(name)) << name;
            }
        }
    }
}
