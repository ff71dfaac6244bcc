/*
 * Checks that the weight reckoned for a sliced page is the weight of the files really written.
 * GeneratePage writes a page and its slices into a temporary folder, PageWeight::Compute gets the
 * same grid, picture and settings, and the totals must agree byte for byte. Two tests on quality
 * settle at what quality a slice is encoded; the last ones cover a cancelled or refused reckoning
 * and the correction of a finished weight for a new title.
 */
#include "slicing/PageWeight.h"

#include "picture/PictureWriter.h"
#include "support/PageFixtures.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

using namespace tavelin;

namespace {

// A flat panel over the top rows and the left column, a single colour at the bottom
// right, a photograph-like texture elsewhere.
Bitmap Mixed() {
    // The seed is fixed, so within one build each call draws the same pixels. The regions follow
    // the cuts of the grid listed in the slices table below: the panel ends at row 50 and the
    // plain corner starts at (200, 120), which makes area 3-3 one colour throughout. Moving these
    // bounds can change the format chosen for an area, and the expectations with it.
    Bitmap b(300, 200);
    std::mt19937 random(5);
    std::normal_distribution<double> grain(0.0, 5.0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            std::uint32_t p;
            if (y < 50) {
                // Cells of 20 by 10 pixels in exactly two colours. The sum of the cell numbers is
                // 0 at (0, 0), which gives the dark colour, and 1 at (20, 0), which gives the
                // light one; one cell in three is dark.
                p = (x / 20 + y / 10) % 3 ? 0xFFE0E4EA : 0xFF1F2A36;
            } else if (x >= 200 && y >= 120) {
                p = 0xFF884422;
            } else {
                // Each call draws new grain, because the generator is captured by reference. The
                // wave alone stays between 48 and 208, but the grain has no bound: without the
                // clamp a negative value would be undefined when converted to unsigned, and one
                // above 255 would spill into the neighbouring channel.
                auto channel = [&](double phase) {
                    const double v =
                        128 + 80 * std::sin(x / 13.0 + phase) * std::cos(y / 9.0) + grain(random);
                    return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0));
                };
                p = 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
            }
            b.setPixel(x, y, p);
        }
    }
    return b;
}

} // namespace

// A quality of 0 means "not set" and passes the choice on, from the area to the page and from
// there to the format's default. So 0 and 70 give 70, 40 and 70 give 40, and 120 is held at 100.
TEST(PageGeneratorQuality, AreaOverPageOverTheFormatsDefault) {
    struct Case {
        int area, page;
        PictureFormat format;
        int expected;
    };
    const Case cases[] = {
        {0, 0, PictureFormat::Jpeg, 100},  {0, 0, PictureFormat::WebP, 90},
        {0, 70, PictureFormat::Jpeg, 70},  {0, 70, PictureFormat::WebP, 70},
        {40, 70, PictureFormat::WebP, 40}, {120, 0, PictureFormat::Jpeg, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageGenerator::SliceQuality(c.area, c.page, c.format), c.expected)
            << c.area << " " << c.page;
    }
}

TEST(PageGeneratorQuality, SlicesAreWrittenAtTheirQuality) {
    TempDir dir;
    TTabela grid = SmallGrid();
    // The first index is the column of the file name plus one, the second is the row: 1-2 is
    // [2][2] and 3-2 is [4][2].
    grid.AreaOptions[2][2].Quality = 30; // 1-2: JPEG at 30
    grid.AreaOptions[3][2].Format = 4;   // 2-2: WebP at the page's 60
    grid.AreaOptions[4][2].Format = 5;   // 3-2: palette PNG
    PageSettings settings;
    settings.quality = 60;
    const Bitmap picture = Mixed();
    PageGenerator::GeneratePage(grid, dir / "index.htm", picture, settings, "T");
    // Area 2-1 has no options of its own, so it is a JPEG at the page's 60; it spans two columns,
    // from 0 to 200. The last column ends at 299, the position of the last pixel in a picture 300
    // wide.
    const struct {
        const char* file;
        PictureFormat format;
        int quality;
        int left, top, right, bottom;
    } slices[] = {
        {"2-1.jpg", PictureFormat::Jpeg, 60, 0, 0, 200, 50},
        {"1-2.jpg", PictureFormat::Jpeg, 30, 0, 50, 100, 120},
        {"2-2.webp", PictureFormat::WebP, 60, 100, 50, 200, 120},
        {"3-2.png", PictureFormat::PalettePng, 0, 200, 50, 299, 120},
    };
    for (const auto& s : slices) {
        // The same rectangle is encoded directly and the bytes compared, since a quality cannot be
        // told from the file's name. The file "expected" is written anew on each pass.
        PictureWriter::write(picture.view(s.left, s.top, s.right, s.bottom), dir / "expected",
                             s.format, s.quality, s.quality);
        EXPECT_EQ(TempDir::Read(dir / s.file), TempDir::Read(dir / "expected")) << s.file;
    }
}

TEST(PageGeneratorAutomatic, ChoosesPerAreaAndNamesTheChosenFilesOnAnyThreadCount) {
    TTabela grid = SmallGrid();
    grid.AreaOptions[2][3].FileName = "shared"; // 1-3 and 3-3 share a file: the later wins
    grid.AreaOptions[4][3].FileName = "shared";
    grid.AreaOptions[3][2].Format = 0; // 2-2 stays JPEG
    PageSettings settings;
    settings.pageFormat = PageGenerator::AutomaticFormat;
    const Bitmap picture = Mixed();
    TempDir one, two;
    const PageResult r1 =
        PageGenerator::GeneratePage(grid, one / "index.htm", picture, settings, "T", {}, 1);
    const PageResult r2 =
        PageGenerator::GeneratePage(grid, two / "index.htm", picture, settings, "T", {}, 2);
    const auto files = Files(one.path());
    EXPECT_EQ(files, Files(two.path()));
    EXPECT_EQ(r1.bytes, r2.bytes);
    // Eight areas but seven files, because 1-3 and 3-3 share one. The page itself is not counted.
    EXPECT_EQ(r1.files, 7);
    EXPECT_GE(r1.lowestSsim, settings.targetSsim);
    // A similarity below 1.0 shows that at least one slice differs from its source, so a lossy
    // format was really chosen somewhere.
    EXPECT_LT(r1.lowestSsim, 1.0);

    // The flat panel is a palette PNG, the texture lossy, the fixed area JPEG; the page
    // names the files written and only those.
    EXPECT_TRUE(files.count("2-1.png"));
    EXPECT_TRUE(files.count("2-2.jpg"));
    const std::string& page = files.at("index.htm");
    std::size_t slices = 0;
    for (const auto& [name, bytes] : files) {
        if (name != "index.htm") {
            ++slices;
            EXPECT_NE(page.find("url(" + name + ")"), std::string::npos) << name;
        }
    }
    EXPECT_EQ(slices, 7u);
    EXPECT_EQ(page.find(".bmp"), std::string::npos);
    // A shared name must appear with the extension of the chosen format, not bare as it stands in
    // the grid.
    EXPECT_EQ(page.find("url(shared)"), std::string::npos);

    // The weight is what was written, area by area too.
    std::atomic<bool> cancel{false};
    const auto weight = PageWeight::Compute(grid, picture, settings, "T", cancel);
    ASSERT_TRUE(weight);
    EXPECT_EQ(weight->bytes, r1.bytes);
    EXPECT_EQ(weight->files, r1.files);
    ASSERT_EQ(weight->areas.size(), 8u);
    for (const AreaWeight& a : weight->areas) {
        // Each area reports the full size of the file it shows. Adding up the areas would
        // therefore count the shared file twice, so the sum is not the weight of the page.
        EXPECT_EQ(a.outcome.bytes, files.at(a.file).size()) << a.file;
    }
    // The areas come row by row, two in the first row and three in each of the others: index 3 is
    // 2-2, index 5 is 1-3 and index 7 is 3-3.
    EXPECT_TRUE(weight->areas[7].file.starts_with("shared."));
    EXPECT_EQ(weight->areas[5].file, weight->areas[7].file); // 1-3 shows the file of 3-3
    // Area 1-3 itself lies on the texture. It reports a single colour because its outcome is that
    // of the shared file, which holds the picture of 3-3.
    EXPECT_TRUE(weight->areas[5].outcome.singleColour);
    EXPECT_FALSE(weight->areas[0].outcome.singleColour);
    EXPECT_EQ(weight->areas[3].outcome.format, PictureFormat::Jpeg);
    EXPECT_EQ(weight->areas[3].outcome.quality, 100);
}

// Every format, and "Automatyczny" also on pictures drawn for density 2, whose areas
// write a half-size file beside the full-size one in the format chosen for the latter.
TEST(PageWeight, EqualsTheBytesWrittenForEveryFormat) {
    const Bitmap picture = Mixed();
    for (const bool doubleDensity : {false, true}) {
        // With double density the loop starts at AutomaticFormat and so runs once; otherwise it
        // goes through every number from 0 up to and including it.
        for (int format = doubleDensity ? PageGenerator::AutomaticFormat : 0;
             format <= PageGenerator::AutomaticFormat; ++format) {
            SCOPED_TRACE(testing::Message() << format << (doubleDensity ? " @2x" : ""));
            TempDir dir;
            PageSettings settings;
            settings.pageFormat = format;
            settings.layout = PageSettings::Layout::Table;
            // JPEG runs with no quality set and falls back to its default of 100, the others with
            // 75, so both ways of finding the quality are weighed.
            settings.quality = format == 0 ? 0 : 75;
            settings.doubleDensity = doubleDensity;
            const PageResult written =
                PageGenerator::GeneratePage(SmallGrid(), dir / "p.htm", picture, settings, "T");
            std::atomic<bool> cancel{false};
            const auto weight = PageWeight::Compute(SmallGrid(), picture, settings, "T", cancel, 2);
            ASSERT_TRUE(weight);
            EXPECT_EQ(weight->bytes, written.bytes);
            EXPECT_EQ(weight->files, written.files);
            std::uint64_t onDisk = 0;
            int files = 0;
            const auto writtenFiles = Files(dir.path());
            const std::string& page = writtenFiles.at("p.htm");
            // The total on disk includes the page, while the count of files leaves it out, as both
            // results do. A name is looked for with a quote or a space in front, so 2-1 is not
            // taken as found inside a longer name such as 12-1.
            for (const auto& [name, bytes] : writtenFiles) {
                onDisk += bytes.size();
                files += name != "p.htm";
                // The page names every file written, the chosen extensions included.
                EXPECT_TRUE(name == "p.htm" || page.find("\"" + name) != std::string::npos ||
                            page.find(" " + name) != std::string::npos)
                    << name;
            }
            EXPECT_EQ(weight->bytes, onDisk);
            EXPECT_EQ(weight->files, files);
        }
    }
}

TEST(PageWeight, CancelledGivesNothingAndRefusalsAreThrown) {
    std::atomic<bool> cancel{true};
    PageSettings settings;
    settings.pageFormat = PageGenerator::AutomaticFormat;
    // Cancelling is not an error: the result is merely empty, whereas a grid that cannot be
    // written throws, as below.
    EXPECT_FALSE(PageWeight::Compute(SmallGrid(), Mixed(), settings, "T", cancel));
    cancel = false;
    TTabela grid = SmallGrid();
    grid.AreaOptions[2][2].FileName = "logo";
    grid.AreaOptions[3][2].FileName = "logo";
    grid.AreaOptions[3][2].Format = 0; // logo.jpg: which "logo" is chosen could be JPEG
    // Two automatic areas may share a name, as "shared" does above. Here one of the two is fixed
    // as JPEG, and the automatic one could end up as the same logo.jpg.
    EXPECT_THROW(PageWeight::Compute(grid, Mixed(), settings, "T", cancel), TavelinError);
}

// A new title changes the page's head alone: the weight taken with the old one, retitled,
// is the weight taken with the new one, in every layout (DIV and TABLE write the title in
// ASCII, with references for other letters).
TEST(PageWeight, ARetitledWeightEqualsTheWeightWithTheNewTitle) {
    const Bitmap picture = Mixed();
    for (const auto layout : {PageSettings::Layout::Div, PageSettings::Layout::Table,
                              PageSettings::Layout::Grid, PageSettings::Layout::Email}) {
        // The titles are an empty one, one of blanks, and one whose length in bytes is not its
        // length in letters: "Ł" takes two bytes in UTF-8 and six as the reference &#321;.
        for (const char* title : {"", "Łódź & <Kraków>", "  "}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(layout) << " " << title);
            PageSettings settings;
            settings.layout = layout;
            settings.title = "Strona";
            std::atomic<bool> cancel{false};
            const auto measured = PageWeight::Compute(SmallGrid(), picture, settings, "T", cancel);
            settings.title = title;
            const auto wanted = PageWeight::Compute(SmallGrid(), picture, settings, "T", cancel);
            ASSERT_TRUE(measured && wanted);
            // Retitled gets the settings the weight was measured with and the new title
            // separately, so the old title has to be put back first.
            settings.title = "Strona";
            const PageWeightResult got = PageWeight::Retitled(*measured, settings, title);
            EXPECT_EQ(got.bytes, wanted->bytes);
            EXPECT_EQ(got.pageBytes, wanted->pageBytes);
            EXPECT_EQ(got.files, wanted->files);
        }
    }
}
