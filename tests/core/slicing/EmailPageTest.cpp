/*
 * Checks the pages PageGenerator builds in its e-mail layout and the jobs it refuses there. For
 * whole-page comparisons a grid and settings go through PlanAreas, the test sets mean colours in
 * the planned areas by hand, and BuildPage turns them into text that must match a literal page
 * byte for byte. Where pixels, files or refusals matter, GeneratePage runs the full way into a
 * temporary folder. Colours are held with red in the lowest byte, so 0x00336699 appears in a page
 * as #996633.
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
    // Replaces all options of the area: no name, -1 for the page's own format, no picture, and the
    // fill colour of the box. The title has to be set after this, as the assignment would wipe it.
    grid.AreaOptions[2][2] = TOpis{"", -1, true, 0x00336699, {}};
    grid.AreaOptions[2][2].Texts->Title = "Pudełko";
    // The ampersand here and the quotation marks in the alternative text are stored as they are;
    // the page has to write them as &amp; and &quot;.
    grid.AreaOptions[4][1].Texts->Link = "https://example.com/?a=1&b=2";
    grid.AreaOptions[4][1].Texts->AltText = "Łąka \"nad\" rzeką";
    return grid;
}

// The head every e-mail page has after its title.
const std::string MailHead = R"(  <meta name="x-apple-disable-message-reformatting">
  <meta name="color-scheme" content="light">
  <meta name="supported-color-schemes" content="light">
  <!--[if mso]><noscript><xml><o:OfficeDocumentSettings><o:PixelsPerInch>96</o:PixelsPerInch></o:OfficeDocumentSettings></xml></noscript><![endif]-->
</head>
)";

// The argument goes unchanged into the generator line, so callers give it already escaped: "T
// &amp; T" for a page built with "T & T". The title stays a literal mark in the page. Line ends
// are left as they stand here, and the callers pass the finished page through Crlf.
std::string Opening(const std::string& generator) {
    return R"(<!DOCTYPE html>
<html lang="pl" xmlns:o="urn:schemas-microsoft-com:office:office">
<head>
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <meta name="generator" content=")" +
           generator + R"(">
  <title>[ #TITLE# ]</title>
)" + MailHead;
}

// One column and two rows: 21 pixels wide, 10 and 11 high; the lower area linked, with an
// alternative text.
TTabela TwoAreas() {
    TTabela grid;
    grid.PictureWidth = 21;
    grid.PictureHeight = 21;
    // Counts are of cuts, not cells: one column has two, two rows have three. Entry 0 of each axis
    // below is filler.
    grid.CountX = 2;
    grid.CountY = 3;
    grid.CutsX = {0, 0, 21};
    grid.CutsY = {0, 0, 10, 21};
    // Column 2 is the first column, while row 2 is the second row, so these texts belong to the
    // lower area.
    grid.AreaOptions[2][2].Texts->Link = "https://example.com/";
    grid.AreaOptions[2][2].Texts->AltText = "Kup";
    return grid;
}

// Stands in for the encoder, which has not run when only a plan is made. Just the first and the
// last area get a colour, shown as #fff0e0 and #102040; any area between them keeps the default,
// which the pages show as #000000. The plan must have at least one area.
std::vector<PageArea> Planned(const TTabela& grid, const PageSettings& settings) {
    auto areas = PageGenerator::PlanAreas(grid, settings, grid.PictureWidth, grid.PictureHeight);
    // The mean colours the encoder finds: a pale area and a dark one.
    areas[0].average = 0x00E0F0FF;
    areas.back().average = 0x00402010;
    return areas;
}

} // namespace

TEST(EmailPage, OneInlineTableInAWrapperThatCarriesTheBackground) {
    const TTabela grid = Job();
    PageSettings settings;
    settings.layout = PageSettings::Layout::Email;
    settings.background = 0x00FFFFFF;
    // Given without a slash at the end; the page puts one between the address and the file name,
    // as base below expects.
    settings.imageBase = "https://cdn.example.com/mail";
    settings.cellWidth = false; // the TABLE options do not apply: mail needs every size
    settings.cellVAlign = false;
    settings.imgWidth = false;
    auto areas = PageGenerator::PlanAreas(grid, settings, 300, 200);
    areas[1].average = 0x00112233; // the linked area, with images blocked: dark, white text
    const std::string base = "https://cdn.example.com/mail/";
    // The columns are 100, 100 and 99 wide and the rows 50, 70 and 79 high, so the merged cells
    // are 200 wide and 50 + 70 = 120 high, and the table is 299 wide. Only the image with an
    // alternative text carries a font and a text colour. The box has no image, so its cell sets
    // font size and line height to 0 and leaves its height to the attribute.
    const std::string expected = Crlf(
        Opening("T &amp; T") +
        R"(<body style="margin:0;padding:0;background:#ffffff" bgcolor="#ffffff">
<table role="presentation" width="100%" cellpadding="0" cellspacing="0" border="0" bgcolor="#ffffff" style="background-color:#ffffff">
<tr>
<td align="center" valign="top">
<table role="presentation" width="299" cellpadding="0" cellspacing="0" border="0" align="center">
<tr>
  <td colspan="2" valign="top" width="200" height="50" bgcolor="#000000"><img src=")" +
        base +
        R"(2-1.jpg" alt="" width="200" height="50" border="0" style="display:block"></td>
  <td rowspan="2" valign="top" width="99" height="120" bgcolor="#332211"><a href="https://example.com/?a=1&amp;b=2" style="display:block"><img src=")" +
        base +
        R"(3-1.jpg" alt="Łąka &quot;nad&quot; rzeką" width="99" height="120" border="0" style="display:block;font-family:Arial,Helvetica,sans-serif;font-size:13px;line-height:16px;color:#ffffff"></a></td>
</tr>
<tr>
  <td valign="top" bgcolor="#996633" title="Pudełko" width="100" height="70" style="font-size:0;line-height:0"></td>
  <td valign="top" width="100" height="70" bgcolor="#000000"><img src=")" +
        base + R"(2-2.jpg" alt="" width="100" height="70" border="0" style="display:block"></td>
</tr>
<tr>
  <td valign="top" width="100" height="79" bgcolor="#000000"><img src=")" +
        base + R"(1-3.jpg" alt="" width="100" height="79" border="0" style="display:block"></td>
  <td valign="top" width="100" height="79" bgcolor="#000000"><img src=")" +
        base + R"(2-3.jpg" alt="" width="100" height="79" border="0" style="display:block"></td>
  <td valign="top" width="99" height="79" bgcolor="#000000"><img src=")" +
        base + R"(3-3.jpg" alt="" width="99" height="79" border="0" style="display:block"></td>
</tr>
</table>
</td>
</tr>
</table>
</body>
</html>
)");
    EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "T & T"), expected);
}

TEST(EmailPage, DoubleDensityIsOneFullSizeFileAtHalfSizeAttributes) {
    const TTabela grid = TwoAreas();
    PageSettings settings;
    settings.layout = PageSettings::Layout::Email;
    settings.doubleDensity = true;
    const auto areas = Planned(grid, settings);
    // Density adds no second file here: file2x stays empty, and two areas come to two files.
    EXPECT_EQ(areas[1].file, "1-2.jpg");
    EXPECT_EQ(areas[1].file2x, "");
    EXPECT_EQ(PageGenerator::FilesOf(areas, PageGenerator::WrittenAreas(areas)), 2);
    // The files keep their full pixels and the attributes are halved: 21 wide becomes 10.5, and 10
    // and 11 high become 5 and 5.5. The inner table has the exact width of 10.5, and the one
    // around it, which centres it, the whole number 11.
    EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "T"),
              Crlf(Opening("T") +
                   R"(<body style="margin:0;padding:0;background:#000000" bgcolor="#000000">
<table role="presentation" width="100%" cellpadding="0" cellspacing="0" border="0" bgcolor="#000000" style="background-color:#000000">
<tr>
<td align="center" valign="top">
<table role="presentation" width="11" cellpadding="0" cellspacing="0" border="0" align="center"><tr><td align="left" valign="top">
<table role="presentation" width="10.5" cellpadding="0" cellspacing="0" border="0">
<tr>
  <td valign="top" width="10.5" height="5" bgcolor="#fff0e0"><img src="1-1.jpg" alt="" width="10.5" height="5" border="0" style="display:block"></td>
</tr>
<tr>
  <td valign="top" width="10.5" height="5.5" bgcolor="#102040"><a href="https://example.com/" style="display:block"><img src="1-2.jpg" alt="Kup" width="10.5" height="5.5" border="0" style="display:block;font-family:Arial,Helvetica,sans-serif;font-size:13px;line-height:16px;color:#ffffff"></a></td>
</tr>
</table>
</td></tr></table>
</td>
</tr>
</table>
</body>
</html>
)"));
}

TEST(EmailPage, FluidPageIsHeldAtThePicturesWidthForOutlookOnly) {
    TTabela grid = TwoAreas();
    // With a third cut the old right edge at 21 becomes an inner line, and the second column runs
    // from there to 30. PictureWidth has to grow along with the cuts.
    grid.CountX = 3; // a coloured box 9 × 10 at the right, an image under it
    grid.CutsX = {0, 0, 21, 30};
    grid.PictureWidth = 30;
    // Column 3 and row 1 are the upper right cell. The colour is pure red, with red in the lowest
    // byte.
    grid.AreaOptions[3][1] = TOpis{"", -1, true, 0x000000FF, {}};
    PageSettings settings;
    settings.layout = PageSettings::Layout::Email;
    settings.fluid = true;
    // The last area is now the image under the box, so that one turns #102040, and the linked area
    // keeps black with white text on it.
    const auto areas = Planned(grid, settings);
    // Widths become shares of the picture: 21 / 30 is 70% and 9 / 30 is 30%. The box has no image
    // to hold it open, so a padding of 10 / 9, or 111.1111% of the cell's width, keeps its 9 × 10
    // shape at any size. The fixed table of 30 pixels stands in conditional comments that only
    // Outlook reads; elsewhere max-width does that work.
    EXPECT_EQ(PageGenerator::BuildPage(grid, areas, settings, "T"),
              Crlf(Opening("T") +
                   R"(<body style="margin:0;padding:0;background:#000000" bgcolor="#000000">
<table role="presentation" width="100%" cellpadding="0" cellspacing="0" border="0" bgcolor="#000000" style="background-color:#000000">
<tr>
<td align="center" valign="top">
<!--[if mso]><table role="presentation" width="30" cellpadding="0" cellspacing="0" border="0" align="center"><tr><td><![endif]-->
<table role="presentation" width="100%" cellpadding="0" cellspacing="0" border="0" align="center" style="width:100%;max-width:30px">
<tr>
  <td valign="top" width="70%" bgcolor="#fff0e0"><img src="1-1.jpg" alt="" width="21" border="0" style="display:block;width:100%"></td>
  <td valign="top" bgcolor="#ff0000" width="30%" style="font-size:0;line-height:0"><div style="padding-top:111.1111%"></div></td>
</tr>
<tr>
  <td valign="top" width="70%" bgcolor="#000000"><a href="https://example.com/" style="display:block"><img src="1-2.jpg" alt="Kup" width="21" border="0" style="display:block;width:100%;font-family:Arial,Helvetica,sans-serif;font-size:13px;line-height:16px;color:#ffffff"></a></td>
  <td valign="top" width="30%" bgcolor="#102040"><img src="2-2.jpg" alt="" width="9" border="0" style="display:block;width:100%"></td>
</tr>
</table>
<!--[if mso]></td></tr></table><![endif]-->
</td>
</tr>
</table>
</body>
</html>
)"));
}

TEST(EmailPage, ImageCellsShowTheirAreasMeanColourWithReadableAltTexts) {
    // Two halves of a 4 × 2 picture: left 0/100/200 and 100/200/255 in its rows, right
    // one grey; the mean, rounded, is each cell's colour.
    TTabela grid;
    grid.PictureWidth = 4;
    grid.PictureHeight = 2;
    grid.CountX = 3;
    grid.CountY = 2;
    grid.CutsX = {0, 0, 2, 4};
    grid.CutsY = {0, 0, 2};
    Bitmap picture(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Four bytes a pixel, blue first; the fourth byte is left as the bitmap made it.
            std::uint8_t* p = picture.row(y) + 4 * x;
            const bool left = x < 2;
            p[0] = left ? (y == 0 ? 0 : 100) : 77;   // blue
            p[1] = left ? (y == 0 ? 100 : 200) : 77; // green
            p[2] = left ? (y == 0 ? 200 : 255) : 77; // red
        }
    }
    TempDir dir;
    PageSettings settings;
    settings.layout = PageSettings::Layout::Email;
    settings.pageFormat = 1; // PNG
    // Runs the encoder as well, so the colours on the page come from the pixels and not from a
    // test's own values.
    PageGenerator::GeneratePage(grid, dir / "mail.htm", picture, settings, "T");
    const std::string page = TempDir::Read(dir / "mail.htm");
    // Over the two rows on the left red is (200 + 255) / 2 = 227.5, rounded to 228 or e4, green is
    // 150 or 96, and blue is 50 or 32. On the right 77 is 4d in all three. Looking for the colour
    // together with the file name ties each mean to its own cell.
    EXPECT_NE(page.find("bgcolor=\"#e49632\"><img src=\"1-1.png\""), std::string::npos) << page;
    EXPECT_NE(page.find("bgcolor=\"#4d4d4d\"><img src=\"2-1.png\""), std::string::npos) << page;

    // Black or white text, whichever stands out more, keeps 4.5 : 1 on every grey and on
    // the colours where the two are nearest.
    for (std::uint32_t colour : {0x000000u, 0x777777u, 0x767676u, 0x808080u, 0xFFFFFFu, 0x0000FFu,
                                 0x00FF00u, 0xFF0000u, 0x5A5A5Au}) {
        SCOPED_TRACE(colour);
        // The choice is closest around the middle greys. On 0x777777 white reaches only about
        // 4.48, so black with about 4.69 has to be taken, while on 0x767676 both pass.
        const std::string text = EmailPage::TextColourOn(colour);
        const double contrast =
            EmailPage::Contrast(colour, text == "#000000" ? 0x000000u : 0xFFFFFFu);
        // The contrasts of black and of white on one colour multiply to 21, so the better of the
        // two is never below the square root of 21, about 4.58.
        EXPECT_GE(contrast, 4.5);
    }
    // The largest contrast there is: (1 + 0.05) / (0 + 0.05).
    EXPECT_NEAR(EmailPage::Contrast(0x000000, 0xFFFFFF), 21.0, 1e-9);
}

TEST(EmailPage, FormatsThatSomeMailClientsDoNotShowAreRefusedBeforeAnythingIsWritten) {
    // A null message marks a job that must be accepted.
    struct Case {
        int pageFormat;
        int areaFormat; // -1: the page's
        const char* message;
    };
    // What counts is the format each area ends up with. In the first case the areas take WebP from
    // the page, in the second they bring BMP into a JPEG page, and in the third the page's WebP is
    // used by no area.
    const Case cases[] = {
        {4, -1, "ma format strony WebP, którego nie pokazuje Outlook dla Windows"},
        {0, 3, "ma format BMP, którego Gmail pokazuje w złych kolorach"},
        {4, 0, nullptr}, // every area has its own JPEG
    };
    for (const Case& c : cases) {
        // Gives each case a number of its own: 39, 3 and 40.
        SCOPED_TRACE(c.pageFormat * 10 + c.areaFormat);
        TTabela grid = TwoAreas();
        grid.AreaOptions[2][1].Format = c.areaFormat;
        grid.AreaOptions[2][2].Format = c.areaFormat;
        PageSettings settings;
        settings.layout = PageSettings::Layout::Email;
        settings.pageFormat = c.pageFormat;
        TempDir dir;
        Bitmap picture(21, 21);
        if (!c.message) {
            EXPECT_NO_THROW(
                PageGenerator::GeneratePage(grid, dir / "m.htm", picture, settings, "T"));
            continue;
        }
        try {
            PageGenerator::GeneratePage(grid, dir / "m.htm", picture, settings, "T");
            FAIL() << "accepted";
        } catch (const TavelinError& e) {
            // Both areas have the refused format, and the message names the first one by its size
            // and its top left corner.
            EXPECT_NE(std::string(e.what()).find("Obszar 21 × 10 px od punktu 0 : 0 " +
                                                 std::string(c.message)),
                      std::string::npos)
                << e.what();
        }
        // The refusal has to come before the first slice is written; one made while writing would
        // leave files behind.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        settings.layout = PageSettings::Layout::Table; // other pages take every format
        EXPECT_NO_THROW(PageGenerator::PlanAreas(grid, settings, 21, 21));
    }
}

TEST(EmailPage, ImageAddressesOtherThanAbsoluteWebAddressesAreRefused) {
    struct Case {
        const char* base;
        bool accepted;
    };
    // An accepted address has the scheme http or https in any letter case, a host after it, and no
    // space, quotation mark, line break or query. A port, a path and a slash at the end are all
    // optional.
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
    // The size fits the grid of Job, so that the address is the only thing left to refuse.
    Bitmap picture(300, 200);
    try {
        PageGenerator::GeneratePage(Job(), dir / "mail.htm", picture, settings, "T");
        FAIL() << "accepted";
    } catch (const TavelinError& e) {
        // The message repeats the address as it was given, so the user can see which setting is
        // meant.
        EXPECT_NE(std::string(e.what()).find("Adres obrazków „javascript:alert(1)” nie jest"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    settings.layout = PageSettings::Layout::Table; // the address belongs to e-mail pages only
    EXPECT_NO_THROW(PageGenerator::PlanAreas(Job(), settings, 300, 200));
}
