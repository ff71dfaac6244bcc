/*
 * Checks the HTML page built for mail clients. Job prepares a cut grid; PlanAreas turns it, the
 * settings and the picture size into a list of areas, and BuildPage writes those as one table with
 * inline sizes. One test compares a whole page, another looks for pieces of a half-size page, and
 * the last checks which image addresses are accepted and that GeneratePage leaves the folder empty
 * when it refuses one. Grid and settings must be complete before PlanAreas runs, since its result
 * feeds BuildPage.
 */
#include "slicing/EmailPage.h"

#include "slicing/PageGenerator.h"
#include "support/PageFixtures.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

using namespace tavelin;

namespace {

// The worked example: a merged block over two columns, one over two rows with a link,
// and a coloured box with a title.
TTabela Job() {
    TTabela grid = WorkedExample();
    // The first index is the number of the cut line on the area's right, the second the row, both
    // counted from 1, so [2][2] is the first column's second row. The colour holds red in its low
    // byte: 0x00336699 comes out as #996633.
    grid.AreaOptions[2][2] = TOpis{"", -1, true, 0x00336699, {}};
    // Assigning the whole entry replaces its texts too, so the title has to be set after it.
    grid.AreaOptions[2][2].Texts->Title = "Pudełko";
    grid.AreaOptions[4][1].Texts->Link = "https://example.com/?a=1&b=2";
    // The letters must pass through unchanged while the quotes become entities, otherwise the
    // first quote would end the alt attribute.
    grid.AreaOptions[4][1].Texts->AltText = "Łąka \"nad\" rzeką";
    return grid;
}

} // namespace

TEST(EmailPage, OneInlineTableForMailClients) {
    const TTabela grid = Job();
    PageSettings settings;
    settings.layout = PageSettings::Layout::Email;
    settings.background = 0x00FFFFFF;
    settings.imageBase = "https://cdn.example.com/mail";
    settings.cellWidth = false; // the TABLE options do not apply: mail needs every size
    settings.cellVAlign = false;
    settings.imgWidth = false;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    const std::string base = "https://cdn.example.com/mail/";
    // The text uses bare line feeds, and Crlf matches it to the page's \r\n line ends. The sizes
    // come from the cut lines: 200 + 99 = 299 across and 50 + 70 + 79 = 199 down, one less than
    // the 300 × 200 picture.
    const std::string expected = Crlf(
        R"(<!DOCTYPE html>
<html lang="pl">
<head>
  <meta charset="utf-8">
  <meta name="generator" content="T &amp; T">
  <title>[ #TITLE# ]</title>
</head>
<body style="margin:0;padding:0;background:#ffffff" bgcolor="#ffffff">
<table role="presentation" width="299" cellpadding="0" cellspacing="0" border="0">
<tr>
  <td colspan="2" valign="top" width="200" height="50"><img src=")" +
        base +
        R"(2-1.jpg" alt="" width="200" height="50" border="0" style="display:block"></td>
  <td rowspan="2" valign="top" width="99" height="120"><a href="https://example.com/?a=1&amp;b=2"><img src=")" +
        base +
        R"(3-1.jpg" alt="Łąka &quot;nad&quot; rzeką" width="99" height="120" border="0" style="display:block"></a></td>
</tr>
<tr>
  <td valign="top" bgcolor="#996633" title="Pudełko" width="100" height="70" style="font-size:0;line-height:0"></td>
  <td valign="top" width="100" height="70"><img src=")" +
        base + R"(2-2.jpg" alt="" width="100" height="70" border="0" style="display:block"></td>
</tr>
<tr>
  <td valign="top" width="100" height="79"><img src=")" +
        base + R"(1-3.jpg" alt="" width="100" height="79" border="0" style="display:block"></td>
  <td valign="top" width="100" height="79"><img src=")" +
        base + R"(2-3.jpg" alt="" width="100" height="79" border="0" style="display:block"></td>
  <td valign="top" width="99" height="79"><img src=")" +
        base + R"(3-3.jpg" alt="" width="99" height="79" border="0" style="display:block"></td>
</tr>
</table>
</body>
</html>
)");
    EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "T & T"), expected);
}

TEST(EmailPage, DoubleDensityAndColumnsThatAreNoAreaOfTheirOwn) {
    TTabela grid = Job();
    // Row 1 is already merged by the worked example, so rows 2 and 3 complete it. No cell is then
    // exactly as wide as the first or the second column, and a colgroup has to state the widths
    // 50, 50 and 49.5.
    grid.SegmentState[2][3] = 1; // the first two columns merged in every row
    grid.SegmentState[2][4] = 1;
    grid.AreaOptions[2][2] = TOpis{};
    PageSettings settings;
    settings.layout = PageSettings::Layout::Email;
    settings.doubleDensity = true;
    const auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    const std::string page = PageGenerator::BuildPage(grid, areas, settings, "T");
    // The table's 299 px halve to 149.5 and the last area's 99 × 79 to 49.5 × 39.5; the fractions
    // stay in the attributes.
    for (const std::string& piece :
         {std::string("<table role=\"presentation\" width=\"149.5\" cellpadding=\"0\" "
                      "cellspacing=\"0\" border=\"0\">\r\n<colgroup>\r\n  <col width=\"50\">\r\n"
                      "  <col width=\"50\">\r\n  <col width=\"49.5\">\r\n</colgroup>\r\n<tr>\r\n"),
          std::string("<img src=\"3-3.jpg\" srcset=\"3-3.jpg 1x, 3-3@2x.jpg 2x\" alt=\"\" "
                      "width=\"49.5\" height=\"39.5\" border=\"0\" style=\"display:block\">")}) {
        EXPECT_NE(page.find(piece), std::string::npos) << piece << "\n" << page;
    }
}

TEST(EmailPage, ImageAddressesOtherThanAbsoluteWebAddressesAreRefused) {
    struct Case {
        const char* base;
        bool accepted;
    };
    // File names are appended to the address, so after a base ending in a query they would become
    // part of that query, and a quote would end the attribute it is written into. A scheme with no
    // host after it is refused as well, and so is a leading space.
    const Case cases[] = {
        {"https://cdn.example.com/mail/", true},
        {"http://example.com", true},
        {"HTTPS://Example.com:8443/a/b", true},
        {"javascript:alert(1)", false},
        {"data:image/png;base64,", false},
        {"obrazki/", false},
        {"/obrazki/", false},
        {"//cdn.example.com/", false}, // no scheme: the mail client guesses one
        {"cdn.example.com/mail", false},
        {"ftp://example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {" https://example.com/", false},
        {"https://example.com/a b/", false},
        {"https://example.com/\"onerror=\"x", false},
        {"https://example.com/?v=", false},
        {"https://exa\nmple.com/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(PageGenerator::IsImageBase(c.base), c.accepted);
    }

    TempDir dir;
    PageSettings settings;
    settings.layout = PageSettings::Layout::Email;
    settings.imageBase = "javascript:alert(1)";
    Bitmap picture(300, 200);
    try {
        PageGenerator::GeneratePage(Job(), dir / "mail.htm", picture, settings, "T");
        FAIL() << "accepted";
    } catch (const TavelinError& e) {
        EXPECT_NE(std::string(e.what()).find("Adres obrazków „javascript:alert(1)” nie jest"),
                  std::string::npos)
            << e.what();
    }
    // The refusal has to come before the first write, or part of a page would be left behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    settings.layout = PageSettings::Layout::Table; // the address belongs to e-mail pages only
    EXPECT_NO_THROW(PageGenerator::PlanAreas(Job(), settings, 300, 200));
}
