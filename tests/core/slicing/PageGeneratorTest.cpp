/*
 * Checks how a grid of cut lines becomes a sliced web page, from the list of areas through the
 * HTML text to the files on disk. PlanAreas turns grid, settings and picture size into areas,
 * BuildPage turns the same grid, areas and settings into the page text, and GeneratePage also
 * takes the pixels and writes slices and page to a folder. Many tests start from WorkedExample(),
 * a 300 × 200 picture cut at x 0, 100, 200, 299 and y 0, 50, 120, 199. Changes to the grid must
 * come before PlanAreas, because BuildPage is handed the finished areas.
 */
#include "slicing/PageGenerator.h"
#include "slicing/PageText.h"

#include "support/PageFixtures.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include <webp/decode.h>

using namespace tavelin;

namespace {

// Red grows with x, green with y and blue stays 40, so a slice cut from the wrong place has
// visibly wrong pixels. The layout is 0x00RRGGBB: pixel (150, 100) of a 300 × 200 picture gets
// 0x7F7F28. Integer division keeps the channels below 255, and a width or height of 0 never
// reaches it.
Bitmap Gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.setPixel(x, y,
                       static_cast<std::uint32_t>((x * 255 / w) << 16 | (y * 255 / h) << 8 | 40));
        }
    }
    return b;
}

// The start of a page in the table and div layouts, with an empty title and a black background. It
// stops inside the style element, so each test can append its own rules. It is a std::string so
// that + joins it to the raw literals.
const std::string Head = R"(<html>
<head>
  <meta name="Generator" content="Tavelin v1.0.0" />
  <title>[ #TITLE# ]</title>
  <style type="text/css">
   body {
    margin:0px;
    padding:0px;
    background:#000000;
   }
)";

} // namespace

// Column c runs from CutsX[c - 1] to CutsX[c] and rows work the same way, so the first real column
// and row have index 2. The last cut lies on the last pixel, 299, which makes the table 299 wide:
// 100 + 100 + 99. The area 3-1 spans two rows, so the second row has cells for the first two
// columns only.
TEST(PageGenerator, WorkedExampleInTableLayoutIsExact) {
    const TTabela grid = WorkedExample();
    PageSettings settings;
    settings.layout = PageSettings::Layout::Table;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    // The raw literal opens with a line break, which gives the empty line before the closing style
    // tag. Pages use CR LF line ends, hence Crlf around the whole text.
    const std::string expected = Crlf(Head + R"(
  </style>
</head>
<body>
<table width="299" cellspacing="0" cellpadding="0" border="0">
<tr>
  <td colspan="2" valign="top" width="200" height="50"><img src="2-1.jpg" alt="" width="200" height="50" /></td>
  <td rowspan="2" valign="top" width="99" height="120"><img src="3-1.jpg" alt="" width="99" height="120" /></td>
</tr>
<tr>
  <td valign="top" width="100" height="70"><img src="1-2.jpg" alt="" width="100" height="70" /></td>
  <td valign="top" width="100" height="70"><img src="2-2.jpg" alt="" width="100" height="70" /></td>
</tr>
<tr>
  <td valign="top" width="100" height="79"><img src="1-3.jpg" alt="" width="100" height="79" /></td>
  <td valign="top" width="100" height="79"><img src="2-3.jpg" alt="" width="100" height="79" /></td>
  <td valign="top" width="99" height="79"><img src="3-3.jpg" alt="" width="99" height="79" /></td>
</tr>
</table>

</body>
</html>
)");
    EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "Tavelin v1.0.0"), expected);
}

TEST(PageGenerator, WorkedExampleInDivLayoutPlacesBoxesWhereFloatsWouldNot) {
    // Floats would push d_2_3 and d_3_3 below d_4_2, so the boxes are placed absolutely.
    const TTabela grid = WorkedExample();
    // Default settings mean the div layout, a black background and JPEG slices.
    const PageSettings settings;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    std::string style;
    // Listed in page order, row by row and left to right. An id takes the area's last column and
    // first row as grid indices, and the file name takes the same two less one: the top left area
    // covers columns 2 and 3 of row 2, so it is d_3_2 and 2-1.
    const struct {
        const char* id;
        const char* file;
        int left, top, w, h;
    } boxes[] = {{"d_3_2", "2-1", 0, 0, 200, 50},   {"d_4_2", "3-1", 200, 0, 99, 120},
                 {"d_2_3", "1-2", 0, 50, 100, 70},  {"d_3_3", "2-2", 100, 50, 100, 70},
                 {"d_2_4", "1-3", 0, 120, 100, 79}, {"d_3_4", "2-3", 100, 120, 100, 79},
                 {"d_4_4", "3-3", 200, 120, 99, 79}};
    // The boxes and their style rules are built in one loop because the page must list both in the
    // same order.
    std::string body;
    for (const auto& b : boxes) {
        body += std::string("  <div id=\"") + b.id + "\"></div>\n";
        style +=
            std::string("  #") + b.id + " {\n    background:url(" + b.file +
            ".jpg) no-repeat;\n    background-repeat:round;\n    position:absolute;\n    left:" +
            std::to_string(b.left) + "px;\n    top:" + std::to_string(b.top) +
            "px;\n    width:" + std::to_string(b.w) + "px;\n    height:" + std::to_string(b.h) +
            "px;\n  }\n";
    }
    // Absolute boxes take no room in the flow, so the container has to state its own height, 50 +
    // 70 + 79 = 199, and be the origin for their left and top.
    const std::string expected =
        Crlf(Head + style + "\n  </style>\n</head>\n<body>\n" +
             "<div style=\"position:relative;width:299px;height:199px;\">\n" + body +
             "</div>\n</body>\n</html>\n");
    EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "Tavelin v1.0.0"), expected);
}

// A grid-area value reads row start, column start, row end, column end, in lines counted from 1.
// The area 3-1 lies in the third column and covers rows 1 and 2, so it gets 1/3/3/4. The quotes in
// the program name check that the generator attribute is escaped.
TEST(PageGenerator, WorkedExampleInGridLayoutPlacesAreasByGridLines) {
    TTabela grid = WorkedExample();
    // The low byte of a colour is red, so 0x00336699 comes out as #996633. AreaOptions is indexed
    // by the area's first column and by its first row less one: [2][2] belongs to column 2, row 3,
    // which would otherwise be the file 1-2.
    grid.AreaOptions[2][2] = TOpis{"", -1, true, 0x00336699, {}}; // no image: a coloured box
    PageSettings settings;
    settings.layout = PageSettings::Layout::Grid;
    settings.background = 0x00FFFFFF;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    const std::string expected = Crlf(R"(<!DOCTYPE html>
<html lang="pl">
<head>
  <meta charset="utf-8">
  <meta name="generator" content="Tavelin &quot;1&quot;">
  <title>[ #TITLE# ]</title>
  <style>
   body {
    margin:0;
    padding:0;
    background:#ffffff;
   }
   .tavelin {
    display:grid;
    width:299px;
    grid-template-columns:100px 100px 99px;
    grid-template-rows:50px 70px 79px;
   }
   .tavelin > img {
    display:block;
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
    EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "Tavelin \"1\""), expected);
}

TEST(PageGenerator, GridLayoutLoadsAreasBelowTheFirstScreenLazily) {
    // Rows start at 0, 1079 and 1080 from the grid's top, which lies 20 px down.
    TTabela grid;
    grid.PictureWidth = 100;
    grid.PictureHeight = 1200;
    grid.CountX = 2;
    grid.CountY = 4;
    grid.CutsX = {0, 0, 99};
    // The limit is 1080 px counted from the grid's own top, not from the picture's. The second row
    // starts at 1099 - 20 = 1079 and loads at once, and the third at 1100 - 20 = 1080 is the first
    // lazy one. Counted from the picture's top, the second row would be lazy too.
    grid.CutsY = {0, 20, 1099, 1100, 1199};
    PageSettings settings;
    settings.layout = PageSettings::Layout::Grid;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 100, 1200);
    const std::string page = PageGenerator::BuildPage(grid, areas, settings, "T");
    std::vector<bool> lazy;
    for (std::size_t at = page.find("<img"); at != std::string::npos;
         at = page.find("<img", at + 1)) {
        // The text is cut at the tag's own closing bracket, so an attribute of a later image
        // cannot count for this one.
        lazy.push_back(page.substr(at, page.find('>', at) - at).find("loading=\"lazy\"") !=
                       std::string::npos);
    }
    EXPECT_EQ(lazy, (std::vector<bool>{false, false, true}));
}

TEST(PageGenerator, DivLayoutKeepsFloatsWhenTheyReassembleThePicture) {
    TTabela grid = WorkedExample();
    // Clearing the state splits the right column's area into one for each row, so 3-1 is now 50 px
    // high instead of 120. Each row then has boxes of one height, which floats can put back
    // together.
    grid.SegmentState[4][2] = 0; // no area spans rows
    grid.AreaOptions[2][1] = TOpis{"", -1, true, 255, {}};
    PageSettings settings;
    settings.background = 0x00FFFFFF;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    const std::string page = PageGenerator::BuildPage(grid, areas, settings, "Tavelin v1.0.0");
    const std::string start = Crlf(R"(    background:#ffffff;
   }
  #d_3_2 {
    background:#ff0000;
    float:left;
    width:200px;
    height:50px;
  }
  #d_4_2 {
    background:url(3-1.jpg) no-repeat;
    background-repeat:round;
    float:left;
    width:99px;
    height:50px;
  }
)");
    EXPECT_NE(page.find(start), std::string::npos) << page;
    // With floats the container states only its width, 299 px, which makes each row wrap after its
    // last box. It needs neither a position nor a height.
    EXPECT_NE(page.find(Crlf("<body>\n<div style=\"width:299px;\">\n  <div id=\"d_3_2\"></div>\n")),
              std::string::npos);
    EXPECT_NE(page.find(Crlf("  <div id=\"d_4_4\"></div>\n</div>\n</body>\n</html>\n")),
              std::string::npos);
}

TEST(PageGenerator, TableOptionsAndNoImageCells) {
    TTabela grid = WorkedExample();
    grid.AreaOptions[2][1] = TOpis{"", -1, true, 255, {}};    // red box
    grid.AreaOptions[4][1] = TOpis{"", -1, true, clNone, {}}; // no colour set: white
    PageSettings settings;
    settings.layout = PageSettings::Layout::Table;
    // With all three options off, an ordinary cell shrinks to a bare td around its image, as the
    // last check shows. The two boxes above are the exception.
    settings.cellWidth = false;
    settings.cellVAlign = false;
    settings.imgWidth = false;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    const std::string page = PageGenerator::BuildPage(grid, areas, settings, "T");
    // Boxes keep their size without the cell widths: nothing else would give it to them.
    EXPECT_NE(page.find(Crlf("<tr>\n  <td colspan=\"2\" bgcolor=\"#ff0000\" width=\"200\" "
                             "height=\"50\"></td>\n"
                             "  <td rowspan=\"2\" bgcolor=\"#ffffff\" width=\"99\" "
                             "height=\"120\"></td>\n</tr>\n")),
              std::string::npos)
        << page;
    // The area 1-2 still has an image, so the options do apply to it: no width, height or valign
    // is left on the cell, and no size on the image.
    EXPECT_NE(page.find(Crlf("  <td><img src=\"1-2.jpg\" alt=\"\" /></td>\n")), std::string::npos);
}

// The input holds red in the low byte, while HTML writes red first, so the bytes are turned round:
// 0x00123456 has red 56, green 34 and blue 12 and becomes #563412. The top byte is dropped, except
// that clNone as a whole stands for white.
TEST(PageGenerator, ColorToHtmlWritesRedGreenBlue) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x000000FF, "#ff0000"}, {0x00FF0000, "#0000ff"}, {0x00123456, "#563412"},
        {clNone, "#ffffff"},     {0x80000005, "#050000"}, // a system colour: low bytes as they are
    };
    for (const auto& [color, html] : cases) {
        EXPECT_EQ(PageText::ColorToHtml(color), html);
    }
}

// An area with no format of its own follows the page's, here index 2, a GIF. The extension is
// appended to a typed name even if that name already ends in one. A merged area reads its options
// from its first column, so [2][1] renames the area that would be called 2-1 after its last
// column.
TEST(PageGenerator, NamesAndFormatsOfSlices) {
    TTabela grid = WorkedExample();
    grid.AreaOptions[2][1].FileName = "logo.png"; // format JPEG: logo.png.jpg
    grid.AreaOptions[4][1].Format = 1;
    grid.AreaOptions[4][1].FileName = "side";
    grid.AreaOptions[2][2].Format = 8; // unknown index: a bitmap
    grid.AreaOptions[2][3].Format = 4;
    grid.AreaOptions[3][3].Format = 7;
    PageSettings settings;
    settings.pageFormat = 2;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    std::vector<std::string> files;
    for (const auto& a : areas) {
        files.push_back(a.file);
    }
    EXPECT_EQ(files, (std::vector<std::string>{"logo.png.gif", "side.png", "1-2.bmp", "2-2.gif",
                                               "1-3.webp", "2-3.avif", "3-3.gif"}));
}

TEST(PageGenerator, WebPSlicesAreLossyAndCloseToThePicture) {
    TempDir dir;
    PageSettings settings;
    // Index 4 is WebP, set for the whole page, so every slice is written in that format.
    settings.pageFormat = 4;
    const Bitmap picture = Gradient(300, 200);
    PageGenerator::GeneratePage(WorkedExample(), dir / "index.htm", picture, settings, "T");
    const std::string bytes = TempDir::Read(dir / "2-1.webp");
    // The RIFF header takes 12 bytes and the first chunk's header 8, so anything up to 20 bytes
    // holds no image data. The assertion also keeps substr within the string.
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The space after VP8 matters: a lossless file has VP8L here, and one with an alpha chunk
    // starts with VP8X.
    EXPECT_EQ(bytes.substr(8, 8), "WEBPVP8 "); // the lossy bitstream, no alpha chunk
    int width = 0;
    int height = 0;
    // The decoder allocates this buffer and it must go back through WebPFree. The checks after the
    // null test are therefore EXPECT, which carry on to the release, where ASSERT would leave the
    // test early.
    std::uint8_t* decoded = WebPDecodeBGRA(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size(), &width, &height);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 50);
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The slice 2-1 starts at the picture's top left corner, so its coordinates are the
            // picture's own. Any other slice would need its offset added here.
            const std::uint32_t want = picture.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                // BGRA puts blue first, and blue is also the low byte of a pixel, so channel c of
                // the decoded data matches bits 8c to 8c + 7 of the picture.
                const int got = decoded[(y * width + x) * 4 + c];
                worst = std::max(worst, std::abs(got - int((want >> (8 * c)) & 255)));
            }
            // The gradient leaves the top byte of its pixels at 0, yet the slice must come out
            // fully opaque.
            EXPECT_EQ(decoded[(y * width + x) * 4 + 3], 255);
        }
    }
    WebPFree(decoded);
    EXPECT_LE(worst, 12); // a smooth gradient at quality 90
    EXPECT_NE(TempDir::Read(dir / "index.htm").find("url(2-1.webp)"), std::string::npos);
}

// The names cover path separators, the two dot folders, a drive prefix, a wildcard and a control
// character.
TEST(PageGenerator, NamesThatLeaveThePageFolderAreRefusedBeforeWriting) {
    TempDir dir;
    const Bitmap picture = Gradient(300, 200);
    for (const char* name : {"../escape", "a/b", "..", ".", "c:\\x", "a\\b", "q?", "tab\tname"}) {
        SCOPED_TRACE(name);
        TTabela grid = WorkedExample();
        // Options [3][2] belong to the area 2-2, whose corner is at 100 : 50 and whose size is 100
        // × 70, the numbers expected in the message.
        grid.AreaOptions[3][2].FileName = name; // a later area, so nothing may precede it
        try {
            PageGenerator::GeneratePage(grid, dir / "page.htm", picture, PageSettings{}, "T");
            FAIL() << "accepted";
        } catch (const TavelinError& e) {
            // Its own name is the fault: the area is named by its place.
            EXPECT_NE(std::string(e.what()).find("Obszar 100 × 70 px od punktu 100 : 50 ma"),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        // An empty folder shows that all names are checked before the first slice is written,
        // although the areas ahead of this one are valid.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
    // Had "../escape" been joined to the folder as it is, the slice would have landed one level
    // up, where the check on the folder itself cannot see it.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.jpg"));
}

TEST(PageGenerator, EmptyAreasAndAreasOutsideThePictureAreRefused) {
    TempDir dir;
    TTabela grid = WorkedExample();
    grid.CutsX[3] = 100; // equal to line 2: an empty column
    EXPECT_THROW(PageGenerator::GeneratePage(grid, dir / "p.htm", Gradient(300, 200), {}, "T"),
                 TavelinError);
    // The grid reaches to x 299, but this picture is only 250 wide, so the right column would read
    // pixels that do not exist.
    EXPECT_THROW(
        PageGenerator::GeneratePage(WorkedExample(), dir / "p.htm", Gradient(250, 200), {}, "T"),
        TavelinError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PageGenerator, SpecialCharactersInNamesGiveValidUrls) {
    TTabela grid = WorkedExample();
    grid.AreaOptions[2][1].FileName = "Łódź & co #1";
    const auto areas = PageGenerator::PlanAreas(grid, PageSettings{}, 300, 200);
    // The name stays as typed for the file on disk and is encoded only in the page. There each
    // UTF-8 byte outside ASCII becomes a percent code, so Ł gives %C5%81, and # becomes %23, as it
    // would otherwise start a fragment and cut the name short.
    EXPECT_EQ(areas[0].file, "Łódź & co #1.jpg");
    const std::string page = PageGenerator::BuildPage(grid, areas, PageSettings{}, "T");
    EXPECT_NE(page.find("url(%C5%81%C3%B3d%C5%BA%20%26%20co%20%231.jpg)"), std::string::npos);
}

// The first run uses one thread and the second four, on the same grid and picture, and every file
// must match byte for byte.
TEST(PageGenerator, WritesSlicesThenThePageSameBytesOnAnyThreadCount) {
    TTabela grid = WorkedExample();
    grid.AreaOptions[2][2].FileName = "same"; // two areas share a file: the later wins
    grid.AreaOptions[2][3].FileName = "same";
    grid.AreaOptions[3][3].Format = 1;
    const Bitmap picture = Gradient(300, 200);
    TempDir one, four;
    const auto r1 = PageGenerator::GeneratePage(grid, one / "index.htm", picture, {}, "T", {}, 1);
    // A plain int is enough only as long as the callback is not run by two threads at once.
    int calls = 0;
    const auto r4 = PageGenerator::GeneratePage(
        grid, four / "index.htm", picture, {}, "T", [&](int, int) { ++calls; }, 4);
    // Seven areas give six files because two of them share same.jpg. Progress is reported once for
    // each file, not for each area, and the page itself is in neither count, though the folder
    // then holds seven entries.
    EXPECT_EQ(r1.areas, 7);
    EXPECT_EQ(r1.files, 6);
    EXPECT_EQ(calls, 6);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(one.path())) {
        const std::string name = entry.path().filename().string();
        names.insert(name);
        EXPECT_EQ(TempDir::Read(entry.path()), TempDir::Read(four / name)) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"index.htm", "2-1.jpg", "3-1.jpg", "same.jpg",
                                            "2-2.jpg", "2-3.png", "3-3.jpg"}));
    EXPECT_EQ(r1.bytes, r4.bytes);
}

TEST(PageGenerator, FailedSliceLeavesNoPage) {
    TempDir dir;
    // A plain file stands where the page's folder should be, so no slice can be created below it.
    TempDir::Write(dir / "file", "x");
    EXPECT_THROW(PageGenerator::GeneratePage(WorkedExample(), dir / "file" / "p.htm",
                                             Gradient(300, 200), {}, "T"),
                 TavelinError);
    TempDir::Write(dir / "p.htm", "old page");
    TTabela grid = WorkedExample();
    // 3-3 is the last area in page order, so the failure can come after other slices have been
    // written. The old page must survive even then, which holds because the page is written after
    // the slices.
    std::filesystem::create_directory(dir / "3-3.jpg"); // a folder where a slice must go
    EXPECT_THROW(PageGenerator::GeneratePage(grid, dir / "p.htm", Gradient(300, 200), {}, "T"),
                 TavelinError);
    EXPECT_EQ(TempDir::Read(dir / "p.htm"), "old page");
}

TEST(PageGenerator, TableRowCoveredFromAboveStillGetsItsRow) {
    TTabela grid = WorkedExample();
    // State 2 joins a cell to the one below it. With all three columns joined, no area starts in
    // the second row.
    grid.SegmentState[2][2] = 2; // every column merged over the first two rows
    grid.SegmentState[3][2] = 2;
    grid.SegmentState[4][2] = 2;
    PageSettings settings;
    settings.layout = PageSettings::Layout::Table;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    const std::string page = PageGenerator::BuildPage(grid, areas, settings, "T");
    // The empty row has to be written: each cell above has a rowspan of 2 and needs two rows to
    // span. Without it the spans would reach into the row that follows.
    EXPECT_NE(page.find("</td>\r\n</tr>\r\n<tr>\r\n</tr>\r\n<tr>\r\n  <td"), std::string::npos)
        << page;
}

// A row merged into a column that an area from the row above already spans down: the
// row's area stops before that column, so every pixel of the grid lies in exactly one
// area (a table cannot hold overlapping cells and shifts the cells after them).
TEST(PageGenerator, AreasNeverShareACell) {
    TTabela worked = WorkedExample();
    // State 1 joins a cell to the one on its right. That neighbour, column 4 of row 3, already
    // belongs to 3-1, which reaches down from row 2, so 2-2 has to stay 100 px wide.
    worked.SegmentState[3][3] = 1; // 1-2 merged into the column-4 area's second row
    TTabela wide;
    wide.PictureWidth = 420;
    wide.PictureHeight = 300;
    wide.CountX = 7;
    wide.CountY = 5;
    wide.CutsX = {0, 0, 184, 354, 379, 380, 408, 419};
    wide.CutsY = {0, 2, 15, 239, 272, 299};
    // Each entry is column, row and state. Some states point out of the grid: [7][4] joins to the
    // right from the last column and [7][5] downwards from the last row. Neither may add a cell to
    // an area.
    for (const auto& [c, r, code] : std::initializer_list<std::array<int, 3>>{{2, 2, 1},
                                                                              {2, 3, 2},
                                                                              {2, 5, 1},
                                                                              {3, 3, 1},
                                                                              {3, 4, 1},
                                                                              {4, 3, 1},
                                                                              {4, 4, 3},
                                                                              {4, 5, 1},
                                                                              {5, 2, 1},
                                                                              {5, 3, 1},
                                                                              {5, 5, 1},
                                                                              {6, 2, 1},
                                                                              {6, 5, 3},
                                                                              {7, 2, 2},
                                                                              {7, 3, 2},
                                                                              {7, 4, 1},
                                                                              {7, 5, 2}}) {
        wide.SegmentState[c][r] = code;
    }
    for (const TTabela* grid : {&worked, &wide}) {
        const auto areas =
            PageGenerator::PlanAreas(*grid, {}, grid->PictureWidth, grid->PictureHeight);
        // Counts how many areas claim each cell. The ranges c0 to c1 and r0 to r1 include both
        // ends.
        std::map<std::pair<int, int>, int> owners;
        for (const PageArea& a : areas) {
            for (int c = a.cells.c0; c <= a.cells.c1; ++c) {
                for (int r = a.cells.r0; r <= a.cells.r1; ++r) {
                    ++owners[{c, r}];
                }
            }
        }
        // Both checks are needed. The size finds cells that no area covers or that lie outside the
        // grid, and the counts find cells covered twice. CountX and CountY count lines, so 7 by 5
        // lines make 6 × 4 = 24 cells.
        EXPECT_EQ(owners.size(), static_cast<std::size_t>((grid->CountX - 1) * (grid->CountY - 1)));
        for (const auto& [cell, count] : owners) {
            EXPECT_EQ(count, 1) << "cell " << cell.first << "," << cell.second;
        }
    }
    const auto areas = PageGenerator::PlanAreas(worked, {}, 300, 200);
    PageSettings table;
    table.layout = PageSettings::Layout::Table;
    // The row must close right after 2-2, since its third place is taken by the rowspan of 3-1
    // from the row above.
    EXPECT_NE(
        PageGenerator::BuildPage(worked, areas, table, "T")
            .find(Crlf("<tr>\n  <td valign=\"top\" width=\"100\" height=\"70\"><img "
                       "src=\"1-2.jpg\" alt=\"\" width=\"100\" height=\"70\" /></td>\n"
                       "  <td valign=\"top\" width=\"100\" height=\"70\"><img "
                       "src=\"2-2.jpg\" alt=\"\" width=\"100\" height=\"70\" /></td>\n</tr>")),
        std::string::npos);
}

// The first two columns merged in every row: neither is an area of its own, so only the
// table's column widths tell the browser how to share the spans out between them.
TEST(PageGenerator, TableStatesColumnWidthsWhenAColumnIsNoAreaOfItsOwn) {
    // The first two columns are already joined in the top row of the worked example. Joining them
    // in rows 3 and 4 as well leaves no cell that is just 100 px wide in either column.
    TTabela grid = WorkedExample();
    grid.SegmentState[2][3] = 1;
    grid.SegmentState[2][4] = 1;
    PageSettings settings;
    settings.layout = PageSettings::Layout::Table;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    EXPECT_NE(PageGenerator::BuildPage(grid, areas, settings, "T")
                  .find(Crlf("border=\"0\">\n<colgroup>\n  <col width=\"100\" />\n"
                             "  <col width=\"100\" />\n  <col width=\"99\" />\n</colgroup>\n"
                             "<tr>\n")),
              std::string::npos);
}

// The area of column 2, row 3 (file 1-2) with a link, an alternative text and a title,
// and the no-image box of column 4 (file 3-1) with a title, in each layout.
TEST(PageGenerator, LinksAltTextsAndTitlesAreEscapedForTheirPlace) {
    TTabela grid = WorkedExample();
    TOpis& image = grid.AreaOptions[2][2];
    image.Texts->Link = "strona.htm?a=1&b=\"x\"<y>ż";
    image.Texts->AltText = "\"Łódź\" <&> 😀";
    image.Texts->Title = "T&\"";
    grid.AreaOptions[4][1] = TOpis{"", -1, true, 255, {}};
    grid.AreaOptions[4][1].Texts->Title = "Ćma <b>";
    grid.AreaOptions[4][1].Texts->Link =
        "javascript:alert(1)"; // no image: never written, not checked
    grid.AreaOptions[4][1].Texts->AltText = "unused";

    // An address and a text are encoded differently. In the address ż turns into the percent codes
    // of its UTF-8 bytes, while ?, = and & keep their role as separators, with & written as an
    // entity for the attribute's sake.
    const std::string href = "href=\"strona.htm?a=1&amp;b=&quot;x&quot;&lt;y&gt;%C5%BC\"";
    // The table and div pages declare no character set, so characters outside ASCII are written as
    // numeric references. The emoji is one reference, 128512, for its whole code point and not two
    // for a surrogate pair. The grid page declares UTF-8 and keeps the characters.
    const std::string asciiAlt = "alt=\"&quot;&#321;&#243;d&#378;&quot; &lt;&amp;&gt; &#128512;\"";
    struct Case {
        PageSettings::Layout layout;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {PageSettings::Layout::Table,
         {"<td valign=\"top\" width=\"100\" height=\"70\"><a " + href + "><img src=\"1-2.jpg\" " +
              asciiAlt + " title=\"T&amp;&quot;\" width=\"100\" height=\"70\" /></a></td>",
          "bgcolor=\"#ff0000\" title=\"&#262;ma &lt;b&gt;\" width="}},
        {PageSettings::Layout::Div,
         {"  <a " + href +
              "><div id=\"d_2_3\" role=\"img\" aria-label=\"&quot;&#321;&#243;d&#378;&quot; "
              "&lt;&amp;&gt; &#128512;\" title=\"T&amp;&quot;\"></div></a>\r\n",
          "  <div id=\"d_4_2\" title=\"&#262;ma &lt;b&gt;\"></div>\r\n"}},
        {PageSettings::Layout::Grid,
         {"  <a " + href +
              " style=\"grid-area:2/1/3/2\"><img src=\"1-2.jpg\" alt=\"&quot;Łódź&quot; "
              "&lt;&amp;&gt; 😀\" title=\"T&amp;&quot;\" width=\"100\" height=\"70\" "
              "style=\"display:block\" decoding=\"async\"></a>\r\n",
          "background:#ff0000\" title=\"Ćma &lt;b&gt;\"></div>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        PageSettings settings;
        settings.layout = c.layout;
        const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
        const std::string page = PageGenerator::BuildPage(grid, areas, settings, "T");
        for (const std::string& piece : c.wanted) {
            EXPECT_NE(page.find(piece), std::string::npos) << piece << "\n" << page;
        }
        // The box has no image, so its link and alternative text must be left out of the page
        // while its title stays.
        EXPECT_EQ(page.find("javascript"), std::string::npos);
        EXPECT_EQ(page.find("unused"), std::string::npos);
    }
}

// A space is not allowed in an address: tidy reports "illegal characters found in URI",
// and mail programs that find links in text end them there. Browsers drop the spaces
// around an address and send inner ones as %20, so the page gets that address.
TEST(PageGenerator, SpacesInLinksAreWrittenAsBrowsersSendThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"strona ó.htm?a=1&b=x y#c d", "strona%20%C3%B3.htm?a=1&amp;b=x%20y#c%20d"},
        {"  https://example.com/a b/  ", "https://example.com/a%20b/"},
        {"mailto:ala@example.org?subject=Dzień dobry",
         "mailto:ala@example.org?subject=Dzie%C5%84%20dobry"},
    };
    // Only the spaces and non-ASCII characters change: the ?, & and # that divide an address keep
    // their meaning. All four layouts must give the same href.
    for (const auto& [link, href] : cases) {
        SCOPED_TRACE(link);
        TTabela grid = WorkedExample();
        grid.AreaOptions[2][2].Texts->Link = link;
        for (const auto layout : {PageSettings::Layout::Table, PageSettings::Layout::Div,
                                  PageSettings::Layout::Grid, PageSettings::Layout::Email}) {
            PageSettings settings;
            settings.layout = layout;
            const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
            const std::string page = PageGenerator::BuildPage(grid, areas, settings, "T");
            EXPECT_NE(page.find(std::string("<a href=\"") + href + "\""), std::string::npos)
                << page;
        }
    }
}

TEST(PageGenerator, AddressesOtherThanWebMailAndRelativeAreRefusedBeforeWriting) {
    struct Case {
        const char* link;
        bool safe;
    };
    // A colon ends a scheme only if no slash, question mark or hash comes before it, so
    // "index.htm#a:b" after a folder is still relative, while "c:" counts as a scheme and is
    // refused. Case is ignored. Control characters are refused even after http, because browsers
    // drop tabs and line breaks inside an address and would read "java\tscript:" as one word.
    const Case cases[] = {
        {"http://example.org", true},
        {"HTTPS://example.org/a:b", true},
        {"mailto:ala@example.org", true},
        {"podstrona/index.htm#a:b", true},
        {"../wyżej.htm?x=javascript:1", true},
        {"//example.org/", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"  javascript:alert(1)", false},
        {"java\tscript:alert(1)", false},
        {"http://a\nb", false},
        {"data:text/html,<script>", false},
        {"vbscript:msgbox", false},
        {"file:///etc/passwd", false},
        {"c:\\strona.htm", false},
        {"   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(PageGenerator::IsSafeLink(c.link), c.safe);
    }

    // The refusal names the area as the window shows it: its own file name, else its place.
    const struct {
        // The file name typed for the area, empty if it has none.
        const char* fileName;
        const char* named;
    } areas[] = {{"", "Obszar 100 × 70 px od punktu 100 : 50 ma niedozwolony odnośnik"},
                 {"stopka", "Obszar „stopka” ma niedozwolony odnośnik"}};
    for (const auto& area : areas) {
        TempDir dir;
        TTabela grid = WorkedExample();
        grid.AreaOptions[3][2].FileName = area.fileName;
        grid.AreaOptions[3][2].Texts->Link = "javascript:alert(1)";
        try {
            PageGenerator::GeneratePage(grid, dir / "page.htm", Gradient(300, 200), {}, "T");
            FAIL() << "accepted";
        } catch (const TavelinError& e) {
            EXPECT_NE(std::string(e.what()).find(area.named), std::string::npos) << e.what();
        }
        // The link is checked before any slice is written, so a refusal leaves the folder
        // untouched.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

// A titled page of one area in each layout: the title, without the spaces around it and
// escaped, is the head's title, as numeric references where the page declares no character
// set; the rest of the page is the untitled one's, and a title of spaces is none.
TEST(PageGenerator, ThePageTitleIsTheHeadsTitleInEveryLayout) {
    TTabela grid;
    grid.PictureWidth = 21;
    grid.PictureHeight = 11;
    grid.CountX = 2;
    grid.CountY = 2;
    // Two lines each way make a single area, from 0 to 20 and from 0 to 10. Index 0 is only
    // padding, because lines are counted from 1.
    grid.CutsX = {0, 0, 20};
    grid.CutsY = {0, 0, 10};
    const std::string oldHead = R"(<html>
<head>
  <meta name="Generator" content="Tavelin v1.0.0" />
  <title>&#321;&#243;d&#378; &amp; &lt;Krak&#243;w&gt; &quot;2&quot;</title>
)";
    const std::string html5Head = R"(<!DOCTYPE html>
<html lang="pl">
<head>
  <meta charset="utf-8">
  <meta name="generator" content="Tavelin v1.0.0">
  <title>Łódź &amp; &lt;Kraków&gt; &quot;2&quot;</title>
)";
    const std::string emailHead = R"(<!DOCTYPE html>
<html lang="pl" xmlns:o="urn:schemas-microsoft-com:office:office">
<head>
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <meta name="generator" content="Tavelin v1.0.0">
  <title>Łódź &amp; &lt;Kraków&gt; &quot;2&quot;</title>
)";
    const struct {
        PageSettings::Layout layout;
        std::string head; // up to the title's line
    } cases[] = {
        {PageSettings::Layout::Div, oldHead},
        {PageSettings::Layout::Table, oldHead},
        {PageSettings::Layout::Grid, html5Head},
        {PageSettings::Layout::Email, emailHead},
    };
    // The whole line is replaced, so its CR LF belongs to the placeholder. Without it the rest of
    // the page would start with a stray line break.
    const std::string placeholder = "  <title>[ #TITLE# ]</title>\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        PageSettings settings;
        settings.layout = c.layout;
        const auto areas = PageGenerator::PlanAreas(grid, settings, 21, 11);
        const std::string untitled =
            PageGenerator::BuildPage(grid, areas, settings, "Tavelin v1.0.0");
        // The areas planned before are used again, as the title plays no part in planning.
        settings.title = " \t ";
        EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "Tavelin v1.0.0"), untitled);

        settings.title = " Łódź & <Kraków> \"2\"\t";
        // Everything after the placeholder line is taken from the untitled page, so the comparison
        // also shows that the title changes nothing else.
        const std::size_t title = untitled.find(placeholder);
        ASSERT_NE(title, std::string::npos);
        EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "Tavelin v1.0.0"),
                  Crlf(c.head) + untitled.substr(title + placeholder.size()));
    }
}

// Mail programs show no AVIF: "Automatyczny" offers it to every page but an e-mail one.
TEST(PageGenerator, AvifIsACandidateOutsideEmailOnly) {
    TTabela grid = WorkedExample();
    for (const auto layout : {PageSettings::Layout::Div, PageSettings::Layout::Table,
                              PageSettings::Layout::Grid, PageSettings::Layout::Email}) {
        PageSettings settings;
        settings.layout = layout;
        settings.pageFormat = PageGenerator::AutomaticFormat;
        // PlanAreas gets the picture's size but no pixels, so whether AVIF may compete is settled
        // from the settings alone, before anything is encoded.
        for (const PageArea& a : PageGenerator::PlanAreas(grid, settings, 300, 200)) {
            EXPECT_EQ(a.avifCandidate, layout != PageSettings::Layout::Email) << a.id;
        }
    }
}
