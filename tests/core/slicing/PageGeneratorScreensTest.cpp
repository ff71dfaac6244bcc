// Pages for other screens: the fluid grid and pictures drawn for density 2.
#include "slicing/PageGenerator.h"

#include "picture/PictureReader.h"
#include "resample/LanczosResampler.h"
#include "support/PageFixtures.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

using namespace tavelin;

namespace {

// The worked example with the area 1-2 a coloured box.
TTabela BoxedExample() {
    TTabela grid = WorkedExample();
    // The first index is the line that closes the column and the second is the row, so [2][2] is
    // column 1, row 2, written as grid-area 2/1/3/2. The colour is 00BBGGRR, which the pages show
    // as #996633.
    grid.AreaOptions[2][2] = TOpis{"", -1, true, 0x00336699, {}};
    return grid;
}

// Red follows x, green follows y and blue is the low byte of x * y, so a slice cut a pixel off its
// place would not compare equal. Dividing by w and h keeps red and green within their bytes: x =
// 150 of 300 gives 127.
Bitmap Gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.setPixel(x, y,
                       static_cast<std::uint32_t>((x * 255 / w) << 16 | (y * 255 / h) << 8 |
                                                  ((x * y) & 0xFF)));
        }
    }
    return b;
}

// Plans the areas and builds the text without writing a file. Both steps must get the same grid
// and settings, since the page is built from the planned areas; the picture size is fixed at 300 ×
// 200.
std::string Page(const TTabela& grid, const PageSettings& settings) {
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    return PageGenerator::BuildPage(grid, areas, settings, "T");
}

// Stops before the viewport line, because a page of fixed width goes straight on to the generator
// line. Line ends are plain here and become CRLF when the whole expected text passes through Crlf.
const std::string GridHead = R"(<!DOCTYPE html>
<html lang="pl">
<head>
  <meta charset="utf-8">
)";

} // namespace

TEST(PageGeneratorScreens, FluidGridScalesItsTracksAndImages) {
    PageSettings settings;
    settings.layout = PageSettings::Layout::Grid;
    settings.fluid = true;
    // Track sizes are the distances between neighbouring lines: 0, 100, 200, 299 give 100, 100 and
    // 99, so the page is 299 wide although the picture has 300. The zero minimum in minmax lets a
    // track shrink below the size of its image. In grid-area the order is row start, column start,
    // row end, column end, so 1/1/2/3 covers two columns of the first row.
    const std::string expected =
        Crlf(GridHead + R"(  <meta name="viewport" content="width=device-width, initial-scale=1">
  <meta name="generator" content="T">
  <title>[ #TITLE# ]</title>
  <style>
   body {
    margin:0;
    padding:0;
    background:#000000;
   }
   .tavelin {
    display:grid;
    width:100%;
    max-width:299px;
    aspect-ratio:299/199;
    grid-template-columns:minmax(0,100fr) minmax(0,100fr) minmax(0,99fr);
    grid-template-rows:minmax(0,50fr) minmax(0,70fr) minmax(0,79fr);
   }
   .tavelin img {
    display:block;
    width:100%;
    height:100%;
   }
  </style>
</head>
<body>
<div class="tavelin">
  <img src="2-1.jpg" alt="" width="200" height="50" style="grid-area:1/1/2/3" decoding="async">
  <img src="3-1.jpg" alt="" width="99" height="120" style="grid-area:1/3/3/4" decoding="async">
  <div style="grid-area:2/1/3/2;background:#996633"></div>
  <img src="2-2.jpg" alt="" width="100" height="70" style="grid-area:2/2/3/3" decoding="async">
  <img src="1-3.jpg" alt="" width="100" height="79" style="grid-area:3/1/4/2" decoding="async">
  <img src="2-3.jpg" alt="" width="100" height="79" style="grid-area:3/2/4/3" decoding="async">
  <img src="3-3.jpg" alt="" width="99" height="79" style="grid-area:3/3/4/4" decoding="async">
</div>
</body>
</html>
)");
    EXPECT_EQ(Page(BoxedExample(), settings), expected);
}

// Lengths are halved with their half pixels, so 299 px becomes 149.5 CSS px and the areas
// still tile the page; the 1x files take the lines rounded up to whole pixels.
TEST(PageGeneratorScreens, DoubleDensityGridStatesHalfLengthsAndBothFiles) {
    PageSettings settings;
    settings.layout = PageSettings::Layout::Grid;
    settings.doubleDensity = true;
    settings.pageFormat = 1;
    const std::string expected = Crlf(GridHead + R"(  <meta name="generator" content="T">
  <title>[ #TITLE# ]</title>
  <style>
   body {
    margin:0;
    padding:0;
    background:#000000;
   }
   .tavelin {
    display:grid;
    width:149.5px;
    grid-template-columns:50px 50px 49.5px;
    grid-template-rows:25px 35px 39.5px;
   }
   .tavelin img {
    display:block;
    width:100%;
    height:100%;
   }
  </style>
</head>
<body>
<div class="tavelin">
  <img src="2-1.png" srcset="2-1.png 1x, 2-1@2x.png 2x" alt="" width="100" height="25" style="grid-area:1/1/2/3" decoding="async">
  <img src="3-1.png" srcset="3-1.png 1x, 3-1@2x.png 2x" alt="" width="50" height="60" style="grid-area:1/3/3/4" decoding="async">
  <div style="grid-area:2/1/3/2;background:#996633"></div>
  <img src="2-2.png" srcset="2-2.png 1x, 2-2@2x.png 2x" alt="" width="50" height="35" style="grid-area:2/2/3/3" decoding="async">
  <img src="1-3.png" srcset="1-3.png 1x, 1-3@2x.png 2x" alt="" width="50" height="40" style="grid-area:3/1/4/2" decoding="async">
  <img src="2-3.png" srcset="2-3.png 1x, 2-3@2x.png 2x" alt="" width="50" height="40" style="grid-area:3/2/4/3" decoding="async">
  <img src="3-3.png" srcset="3-3.png 1x, 3-3@2x.png 2x" alt="" width="50" height="40" style="grid-area:3/3/4/4" decoding="async">
</div>
</body>
</html>
)");
    EXPECT_EQ(Page(BoxedExample(), settings), expected);

    // Fluid and double together: the page is at most half the picture's width.
    settings.fluid = true;
    // The aspect ratio keeps the full lengths, as halving both sides does not change it.
    // Descriptors such as 50w give the real widths of the files, and sizes gives the width shown:
    // on a screen 120 px wide the area 2-2 takes 120 * 100 / 299, about 40 px, and above 149.5 px
    // it stays at 50.
    const std::string both = Page(BoxedExample(), settings);
    EXPECT_NE(both.find("    max-width:149.5px;\r\n    aspect-ratio:299/199;\r\n"),
              std::string::npos);
    EXPECT_NE(both.find("   .tavelin img {\r\n    display:block;\r\n    width:100%;\r\n"
                        "    height:100%;\r\n"),
              std::string::npos); // A telephone loads the file its width needs: width descriptors,
                                  // and the area's share
    // of the screen up to the page's width.
    EXPECT_NE(both.find("<img src=\"2-2.png\" srcset=\"2-2.png 50w, 2-2@2x.png 100w\" "
                        "sizes=\"(max-width:149.5px) calc(100vw * 100 / 299), 50px\""),
              std::string::npos)
        << both;
}

TEST(PageGeneratorScreens, DoubleDensityTableAndDivGiveHalfLengthsAndTheFullSizeFile) {
    TTabela grid = BoxedExample();
    grid.AreaOptions[4][1].Texts->Link = "a.htm";
    PageSettings settings;
    settings.doubleDensity = true;
    settings.layout = PageSettings::Layout::Table;
    settings.imgWidth = false; // a 1x file of an odd length is not the area's size
    const std::string table = Page(grid, settings);
    // Pieces are looked for one by one, so the rest of the table may change freely. The image
    // states 49.5, the width of its area, although its 1x file is 50 wide.
    for (const std::string& piece :
         {std::string("<table width=\"149.5\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">"),
          std::string("  <td rowspan=\"2\" valign=\"top\" width=\"49.5\" height=\"60\"><a "
                      "href=\"a.htm\"><img src=\"3-1.jpg\" srcset=\"3-1.jpg 1x, 3-1@2x.jpg 2x\" "
                      "alt=\"\" width=\"49.5\" height=\"60\" /></a></td>\r\n"),
          std::string("  <td valign=\"top\" bgcolor=\"#996633\" width=\"50\" height=\"35\">"
                      "</td>\r\n")}) {
        EXPECT_NE(table.find(piece), std::string::npos) << piece << "\n" << table;
    }

    // Floats would not keep the grid here: the boxes are placed, at half-pixel positions.
    settings.layout = PageSettings::Layout::Div;
    const std::string div = Page(grid, settings);
    // The relative box is the origin for the absolutely placed areas within it; its height is 199
    // / 2 = 99.5.
    EXPECT_NE(div.find("<div style=\"position:relative;width:149.5px;height:99.5px;\">"),
              std::string::npos)
        << div;
    // Area 3-3 starts at 200 and 120 in the picture, hence left 100px and top 60px. The plain url
    // comes before image-set so that a browser that does not know image-set still has a picture,
    // and the size of 100% fits the 50 × 40 file to 49.5 × 39.5.
    EXPECT_NE(div.find(Crlf(R"(  #d_4_4 {
    background:url(3-3.jpg) no-repeat;
    background-repeat:round;
    background-image:image-set(url(3-3.jpg) 1x, url(3-3@2x.jpg) 2x);
    background-size:100% 100%;
    position:absolute;
    left:100px;
    top:60px;
    width:49.5px;
    height:39.5px;
  }
)")),
              std::string::npos)
        << div;
    // The coloured box is placed like the others but has no picture in its rule.
    EXPECT_NE(div.find(Crlf("  #d_2_3 {\n    background:#996633;\n    position:absolute;\n")),
              std::string::npos);
}

// Where the lines fall in the half-size picture: halves round up, so neighbouring 1x files
// share their edges, and an area never gets an empty file.
TEST(PageGeneratorScreens, HalfSizeFilesRoundTheirLinesUp) {
    struct Case {
        std::vector<int> xs;
        std::vector<int> widths; // of the 1x files, left to right
    };
    // Each line is halved as an offset from the first line, rounded up, and neighbours are
    // subtracted. For 5, 106, 205, 299 the offsets 0, 101, 200, 294 become 0, 51, 100, 147, giving
    // 51, 49, 47. For 0, 1, 2, 3, 299 they become 0, 1, 1, 2, 150: the second area would be 0 wide
    // and is raised to 1.
    const Case cases[] = {
        {{0, 100, 200, 299}, {50, 50, 50}},  {{0, 101, 200, 299}, {51, 49, 50}},
        {{5, 106, 205, 299}, {51, 49, 47}},  // measured from the first line, not the picture
        {{0, 1, 2, 3, 299}, {1, 1, 1, 148}}, // 1 px areas at odd offsets keep a pixel
        {{0, 3, 4, 299}, {2, 1, 148}},
    };
    for (const Case& c : cases) {
        TTabela grid;
        grid.PictureWidth = 300;
        grid.PictureHeight = 200;
        grid.CountX = static_cast<int>(c.xs.size());
        grid.CountY = 2;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            // Lines are numbered from 1, so the first position goes to index 1 and index 0 stays
            // unused.
            grid.CutsX[i + 1] = c.xs[i];
        }
        grid.CutsY = {0, 3, 8};
        PageSettings settings;
        settings.doubleDensity = true;
        std::vector<int> widths;
        // With a single row the areas come left to right, so the collected widths can be compared
        // in order.
        for (const PageArea& a : PageGenerator::PlanAreas(grid, settings, 300, 200)) {
            widths.push_back(a.width1x);
            EXPECT_EQ(a.height1x, 3); // 5 px from the first line: 3 rounded up
        }
        EXPECT_EQ(widths, c.widths);
    }
}

TEST(PageGeneratorScreens, DoubleDensityWritesTheHalfSizeAndTheFullSizeFile) {
    TempDir dir;
    const Bitmap picture = Gradient(300, 200);
    PageSettings settings;
    settings.doubleDensity = true;
    settings.pageFormat = 1;
    const PageResult result =
        PageGenerator::GeneratePage(BoxedExample(), dir / "index.htm", picture, settings, "T");
    EXPECT_EQ(result.areas, 7);
    // Two files for each of the 7 areas; the page itself is not in the count.
    EXPECT_EQ(result.files, 14);
    const Bitmap full = PictureReader::readFile(dir / "3-1@2x.png");
    // PNG is lossless, so the full-size file must match the cut exactly. The four numbers are
    // edges, with right and bottom exclusive: 200 to 299 is 99 px wide.
    EXPECT_EQ(full, picture.copyRect(200, 0, 299, 120));
    const Bitmap half = PictureReader::readFile(dir / "3-1.png");
    // The size is asserted before the loop, which would otherwise read pixels outside a smaller
    // picture.
    ASSERT_EQ(half.width(), 50);
    ASSERT_EQ(half.height(), 60);
    // The expected half is made from the area alone, 99 × 120 down to 50 × 60, so pixels of
    // neighbouring areas must not bleed into its edges.
    const Bitmap resampled = LanczosResampler::resample(picture.view(200, 0, 299, 120), 50, 60);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 50; ++x) {
            ASSERT_EQ(half.pixel(x, y) & 0xFFFFFF, resampled.pixel(x, y) & 0xFFFFFF)
                << x << "," << y;
        }
    }
}

TEST(PageGeneratorScreens, AGivenNameThatIsAnotherAreasFullSizeFileIsRefused) {
    TempDir dir;
    TTabela grid = BoxedExample();
    grid.AreaOptions[2][1].FileName = "top";
    grid.AreaOptions[3][2].FileName = "top@2x";
    PageSettings settings;
    settings.doubleDensity = true;
    try {
        PageGenerator::GeneratePage(grid, dir / "index.htm", Gradient(300, 200), settings, "T");
        // Reached when nothing was thrown. An exception of another type is not caught here and
        // fails the test through GoogleTest.
        FAIL() << "accepted";
    } catch (const TavelinError& e) {
        // The message has to name the file in conflict, so that the user can tell which name to
        // change.
        EXPECT_NE(std::string(e.what()).find("top@2x.jpg"), std::string::npos) << e.what();
    }
    // The clash must be found before the first write: neither a slice nor the page may be left
    // behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    settings.doubleDensity = false; // only double density makes the second name
    EXPECT_NO_THROW(PageGenerator::PlanAreas(grid, settings, 300, 200));
}

namespace {

// A picture 1000 px wide in two columns: the left area wider than a telephone, the right
// one narrower.
TTabela WideAndNarrow() {
    TTabela grid;
    grid.PictureWidth = 1000;
    grid.PictureHeight = 101;
    grid.CountX = 3;
    grid.CountY = 2;
    // Index 0 is unused, so the lines are 0, 701 and 1000 and the columns 701 and 299 wide. The
    // odd width and height put the rounding of the half-size file to the test.
    grid.CutsX = {0, 0, 701, 1000};
    grid.CutsY = {0, 0, 101};
    return grid;
}

} // namespace

// Without density 2 a fluid page's wide area gets a half-size file too, so a telephone loads
// the file its width needs; an area a telephone shows at its own width keeps one file.
TEST(PageGeneratorScreens, FluidGridGivesAWideAreaAHalfSizeFile) {
    TempDir dir;
    const Bitmap picture = Gradient(1000, 101);
    PageSettings settings;
    settings.layout = PageSettings::Layout::Grid;
    settings.fluid = true;
    settings.pageFormat = 1;
    const PageResult result =
        PageGenerator::GeneratePage(WideAndNarrow(), dir / "index.html", picture, settings, "T");
    // Here the plain name keeps the full size and the extra file is the smaller one, the reverse
    // of density 2, where the plain name is the 1x file. Half of 701 rounds up to 351, and both
    // real widths stand as descriptors. The 299 px area has neither srcset nor sizes.
    const std::string expected =
        Crlf(GridHead + R"(  <meta name="viewport" content="width=device-width, initial-scale=1">
  <meta name="generator" content="T">
  <title>[ #TITLE# ]</title>
  <style>
   body {
    margin:0;
    padding:0;
    background:#000000;
   }
   .tavelin {
    display:grid;
    width:100%;
    max-width:1000px;
    aspect-ratio:1000/101;
    grid-template-columns:minmax(0,701fr) minmax(0,299fr);
    grid-template-rows:minmax(0,101fr);
   }
   .tavelin img {
    display:block;
    width:100%;
    height:100%;
   }
  </style>
</head>
<body>
<div class="tavelin">
  <img src="1-1.png" srcset="1-1@half.png 351w, 1-1.png 701w" sizes="(max-width:1000px) calc(100vw * 701 / 1000), 701px" alt="" width="701" height="101" style="grid-area:1/1/2/2" decoding="async">
  <img src="2-1.png" alt="" width="299" height="101" style="grid-area:1/2/2/3" decoding="async">
</div>
</body>
</html>
)");
    EXPECT_EQ(TempDir::Read(dir / "index.html"), expected);
    // Two files for the wide area and one for the narrow one, again without the page.
    EXPECT_EQ(result.files, 3);
    const Bitmap half = PictureReader::readFile(dir / "1-1@half.png");
    // Both sides round up: 701 × 101 becomes 351 × 51.
    const Bitmap resampled = LanczosResampler::resample(picture.view(0, 0, 701, 101), 351, 51);
    ASSERT_EQ(half.width(), 351);
    ASSERT_EQ(half.height(), 51);
    for (int y = 0; y < 51; ++y) {
        for (int x = 0; x < 351; ++x) {
            ASSERT_EQ(half.pixel(x, y) & 0xFFFFFF, resampled.pixel(x, y) & 0xFFFFFF)
                << x << "," << y;
        }
    }
    EXPECT_EQ(PictureReader::readFile(dir / "1-1.png"), picture.copyRect(0, 0, 701, 101));
    std::uintmax_t slices = 0;
    for (const char* file : {"1-1.png", "1-1@half.png", "2-1.png"}) {
        slices += std::filesystem::file_size(dir / file);
    }
    // The length of the expected text can stand for the page's size because the file was found
    // equal to it above, CRLF line ends included.
    EXPECT_EQ(result.bytes, slices + expected.size()); // the page's weight counts the half file
    EXPECT_FALSE(std::filesystem::exists(dir / "2-1@half.png"));
}

TEST(PageGeneratorScreens, AGivenNameThatIsAWideAreasHalfSizeFileIsRefused) {
    TempDir dir;
    TTabela grid = WideAndNarrow();
    // AreaOptionsOf is given the lines that close the area on the right and at the bottom, so (2,
    // 2) is the wide area and (3, 2) the narrow one.
    grid.AreaOptionsOf(2, 2).FileName = "wide";
    grid.AreaOptionsOf(3, 2).FileName = "wide@half";
    PageSettings settings;
    settings.layout = PageSettings::Layout::Grid;
    settings.fluid = true;
    try {
        PageGenerator::GeneratePage(grid, dir / "index.html", Gradient(1000, 101), settings, "T");
        FAIL() << "accepted";
    } catch (const TavelinError& e) {
        EXPECT_NE(std::string(e.what()).find("wide@half.jpg"), std::string::npos) << e.what();
    }
    // As with density 2, a refused page leaves the directory empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    settings.fluid = false; // only a fluid page makes the half-size name
    EXPECT_NO_THROW(PageGenerator::PlanAreas(grid, settings, 1000, 101));
}
