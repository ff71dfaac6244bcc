/*
 * Pins down the text form of a project and what reading it does to a grid and settings that are
 * already in use. Format builds the text and Save writes it to a file; Parse and Read take it in
 * and refuse a malformed grid, and only then do ApplyGrid and ApplySettings copy the values into
 * the caller's objects. Because those objects may hold values of an earlier project, many tests
 * fill them beforehand: some missing keys leave the present value alone, others reset it. Optional
 * keys are written only when they hold something, so a project that does not use them keeps its
 * bytes.
 */
#include "slicing/ProjectFile.h"

#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

using namespace tavelin;

namespace {

// Pairs the two objects that Format and Save take together and that ApplyGrid and ApplySettings
// fill one at a time.
struct Job {
    TTabela grid;
    ProjectSettings settings;
};

// Builds a picture of 200 by 100 cut once at (40, 25), which gives two columns and two rows.
// Columns are numbered from 2 in the area tables and rows from 1, so [2][1] is the top left area
// and [3][2] the bottom right. Several tests compare the exact text this produces, so a change
// here moves their expectations too.
std::unique_ptr<Job> SmallJob(const std::string& picture) {
    auto job = std::make_unique<Job>();
    TTabela& g = job->grid;
    g.PictureWidth = 200;
    g.PictureHeight = 100;
    g.AddCut(40, 25);
    g.SegmentState[2][2] = 1;
    g.AreaOptions[2][1] = TOpis{"header", 1, false, clNone, {}};
    // A format of -1 means the area has none of its own, and clNone in the line above means no
    // fill colour. Neither value is written to the file, which is why the expected text has no
    // O3_2 and no C2_1.
    g.AreaOptions[3][2] = TOpis{"", -1, true, 255, {}};
    g.AreaOptions[2][2].FillColor = 0x80000005; // a system colour: negative in the file
    job->settings.pictureFile = picture;
    job->settings.pageFile = "/srv/www/index.htm";
    job->settings.page.background = 0x00FFFFFF;
    job->settings.page.pageFormat = 2;
    job->settings.page.cellVAlign = false;
    job->settings.lineColor = 0;
    job->settings.selLineColor = 0x0000FF00;
    return job;
}

} // namespace

TEST(ProjectFile, WritesSectionsKeysAndOmissionsInOrder) {
    const auto job = SmallJob("/work/photos/photo.jpg");
    const std::string text = ProjectFile::Format("/work/photos/photo.cbc", job->grid, job->settings,
                                                 "Tavelin v1.0.0", "1.0.0");
    // The comparison is byte for byte: CRLF line ends, an empty line between sections and none
    // after the last. The cuts run from 0 to the last pixel, so a width of 200 ends with X3=199.
    // The fill colour 0x80000005 is written as a signed number, 2147483653 - 4294967296 =
    // -2147483643.
    const std::string expected =
        "[Info]\r\nName=Tavelin v1.0.0\r\nVersion=1.0.0\r\n\r\n"
        "[File]\r\nFilename=photo.jpg\r\nDir=/srv/www/index.htm\r\n\r\n"
        "[PPX]\r\nCount=3\r\nX1=0\r\nX2=40\r\nX3=199\r\n\r\n"
        "[PPY]\r\nCount=3\r\nY1=0\r\nY2=25\r\nY3=99\r\n\r\n"
        "[PPZ]\r\nP2_2=1\r\n\r\n"
        "[PPW]\r\nF2_1=header\r\nO2_1=1\r\nC2_2=-2147483643\r\n"
        "C3_2=255\r\nD3_2=1\r\n\r\n"
        "[Colors]\r\nBackground=16777215\r\nLine=0\r\nSelLine=65280\r\n\r\n"
        "[Options]\r\nFormat=2\r\nCellWidth=1\r\nCellVAlign=0\r\nImgWidth=1\r\n";
    EXPECT_EQ(text, expected);

    // With an untouched grid there are no segments or area options to store, and both sections are
    // left out, headings included.
    auto empty = std::make_unique<Job>();
    const std::string bare =
        ProjectFile::Format("/a/p.cbc", empty->grid, empty->settings, "T", "1");
    EXPECT_EQ(bare.find("[PPZ]"), std::string::npos);
    EXPECT_EQ(bare.find("[PPW]"), std::string::npos);
}

TEST(ProjectFile, StoredPictureNameIsRelativeOnlyBelowTheProjectFolder) {
    // Only the first picture lies below the project's folder, so only there is "/work/" cut off.
    // The comparison is made on whole folder names, not on leading characters.
    const struct {
        const char* project;
        const char* picture;
        const char* stored;
    } cases[] = {
        {"/work/a.cbc", "/work/img/p.jpg", "img/p.jpg"},
        {"/work/a.cbc", "/other/p.jpg", "/other/p.jpg"},
        {"/work/a.cbc", "/workshop/p.jpg", "/workshop/p.jpg"}, // a prefix, not the folder
        {"/work/a.cbc", "/Work/p.jpg", "/Work/p.jpg"},         // case counts
        {"/work/a.cbc", "::memory::", "::memory::"},
        // A project named without its folder: nothing to compare, the path stays whole.
        {"a.cbc", "/work/p.jpg", "/work/p.jpg"},
        {"a.cbc", "p.jpg", "p.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectFile::StoredPictureName(c.project, c.picture), c.stored);
    }
}

TEST(ProjectFile, RoundTripRestoresGridAndSettings) {
    TempDir dir;
    std::filesystem::create_directory(dir / "img");
    TempDir::Write(dir / "img" / "p.jpg", "x");
    const auto job = SmallJob((dir / "img" / "p.jpg").string());
    ProjectFile::Save(dir / "a.cbc", job->grid, job->settings, "Tavelin v1.0.0", "1.0.0");

    const ProjectFile project = ProjectFile::Read(dir / "a.cbc");
    // StoredPicture gives the name as it stands in the file; PicturePath resolves it against the
    // folder of the project file it is handed.
    EXPECT_EQ(project.StoredPicture(), "img/p.jpg");
    EXPECT_EQ(project.PicturePath(dir / "a.cbc"), dir / "img" / "p.jpg");
    // The last cuts are 199 and 99, so 200 by 100 is the smallest picture that passes.
    project.CheckFits(200, 100);
    auto loaded = std::make_unique<Job>();
    loaded->grid.SegmentState[50][50] = 3; // a stale value from before must not survive
    project.ApplyGrid(loaded->grid);
    project.ApplySettings(loaded->settings);
    EXPECT_EQ(loaded->grid.CountX, 3);
    // The tables are compared whole, beyond the part in use, so anything left over outside the
    // cuts would show up as a difference.
    EXPECT_EQ(loaded->grid.CutsX, job->grid.CutsX);
    EXPECT_EQ(loaded->grid.CutsY, job->grid.CutsY);
    EXPECT_EQ(loaded->grid.SegmentState, job->grid.SegmentState);
    EXPECT_EQ(loaded->grid.AreaOptions, job->grid.AreaOptions);
    EXPECT_EQ(loaded->settings.page, job->settings.page);
    EXPECT_EQ(loaded->settings.pageFile, job->settings.pageFile);
    EXPECT_EQ(loaded->settings.selLineColor, job->settings.selLineColor);
}

// Names of sections and keys match in any case, a bare LF ends a line, and blanks around a number
// are dropped: "X2= 40 " gives 40.
TEST(ProjectFile, MissingKeysAndNonNumbersTakeDefaults) {
    ProjectSettings current;
    current.page.pageFormat = 3;
    current.page.cellWidth = false;
    current.lineColor = 0x123456;
    const ProjectFile project = ProjectFile::Parse("[ppx]\ncount=3\nX1=0\nX2= 40 \nX3=99\n"
                                                   "[PPY]\nCount=2\nY1=0\nY2=50\n"
                                                   "[PPW]\nO2_1=zz\nC2_1=1.5\nD3_1=7\n"
                                                   "[Options]\nCellWidth=x\nImgWidth=0\n");
    auto grid = std::make_unique<TTabela>();
    project.ApplyGrid(*grid);
    project.ApplySettings(current);
    EXPECT_EQ(grid->CutsX[2], 40);
    // The page format and the line colour have no key here, and CellWidth is not a number; all
    // three keep the values set above. ImgWidth=0 is a proper value and replaces the present one.
    EXPECT_EQ(current.page.pageFormat, 3);
    EXPECT_FALSE(current.page.cellWidth);
    EXPECT_FALSE(current.page.imgWidth);
    EXPECT_EQ(current.lineColor, 0x123456u);
    // Area options do not keep a present value but fall back to "not set". "1.5" is not cut down
    // to 1, it counts as no number at all, while 7 in a D key counts as true.
    EXPECT_EQ(grid->AreaOptions[2][1].Format, -1);
    EXPECT_EQ(grid->AreaOptions[2][1].FillColor, clNone);
    EXPECT_TRUE(grid->AreaOptions[3][1].NoImage);
}

// Each axis needs at least two cuts in strictly rising order. Parse itself throws, so a bad file
// is refused before a grid is touched. One axis without the other is refused, but a text with
// neither section is accepted, and tests further down rely on that.
TEST(ProjectFile, MalformedGridsAreRefused) {
    const char* files[] = {
        "[PPX]\nCount=3\nX1=0\nX2=50\nX3=50\n[PPY]\nCount=2\nY1=0\nY2=9\n", // equal positions
        "[PPX]\nCount=3\nX1=0\nX2=60\nX3=50\n[PPY]\nCount=2\nY1=0\nY2=9\n", // descending
        "[PPX]\nCount=1\nX1=0\n[PPY]\nCount=2\nY1=0\nY2=9\n",               // no grid
        "[PPX]\nCount=2\nX1=0\nX2=9\n",                                     // Y missing
    };
    for (const char* text : files) {
        EXPECT_THROW(ProjectFile::Parse(text), TavelinError) << text;
    }
    const ProjectFile wide = ProjectFile::Parse("[PPX]\nCount=2\nX1=0\nX2=300\n"
                                                "[PPY]\nCount=2\nY1=0\nY2=99\n");
    // Positions count from 0, so a last cut at 300 needs a picture at least 301 wide. The parse
    // succeeds, because the size of the picture is not known until CheckFits is told it.
    EXPECT_THROW(wide.CheckFits(300, 100), TavelinError);
    EXPECT_NO_THROW(wide.CheckFits(301, 100));
}

TEST(ProjectFile, CountsAboveTheCapacityAreCapped) {
    std::string text = "[PPX]\nCount=250\n";
    // Each position is twice its number, so the last cut kept, number 100, lies at 200.
    for (int i = 1; i <= 250; ++i) {
        text += "X" + std::to_string(i) + "=" + std::to_string(i * 2) + "\n";
    }
    text +=
        "[PPY]\nCount=4\nY1=0\nY2=10\nY3=20\nY4=30\n[PPZ]\nP100_9=1\nP101_2=1\nP9_9=2\nP9_10=2\n";
    const ProjectFile project = ProjectFile::Parse(text);
    auto grid = std::make_unique<TTabela>();
    project.ApplyGrid(*grid);
    EXPECT_EQ(grid->CountX, 100);
    EXPECT_EQ(grid->CutsX[100], 200);
    // PPY has a count of 4, which makes 9 the last row read: P100_9 and P9_9 arrive, P9_10 does
    // not. P101_2 has a column beyond the capacity of 100 and must do no harm.
    EXPECT_EQ(grid->SegmentState[100][9], 1); // rows are read up to Count + 5
    EXPECT_EQ(grid->SegmentState[9][9], 2);
    EXPECT_EQ(grid->SegmentState[9][10], 0); // past Count + 5
}

// The literals are broken after \xeA because a hexadecimal escape takes in every hex digit that
// follows, and the "c" of "cia" is one.
TEST(ProjectFile, ReadsWindows1250FilesAndBackslashPaths) {
    TempDir dir;
    std::filesystem::create_directory(dir / "zdjęcia");
    TempDir::Write(dir / "zdjęcia" / "łąka.jpg", "x");
    // "zdjęcia\łąka.jpg" and an area named "żółw" in Windows-1250.
    TempDir::Write(dir / "p.cbc", "[File]\r\nFilename=zdj\xeA"
                                  "cia\\\xB3\xB9ka.jpg\r\n"
                                  "[PPX]\r\nCount=2\r\nX1=0\r\nX2=9\r\n"
                                  "[PPY]\r\nCount=2\r\nY1=0\r\nY2=9\r\n"
                                  "[PPW]\r\nF2_1=\xBF\xF3\xB3w\r\n");
    const ProjectFile project = ProjectFile::Read(dir / "p.cbc");
    // The stored name is turned into UTF-8 but keeps its backslash; only PicturePath reads that as
    // a separator between folders.
    EXPECT_EQ(project.StoredPicture(), "zdjęcia\\łąka.jpg");
    EXPECT_EQ(project.PicturePath(dir / "p.cbc"), dir / "zdjęcia" / "łąka.jpg");
    auto grid = std::make_unique<TTabela>();
    project.ApplyGrid(*grid);
    EXPECT_EQ(grid->AreaOptions[2][1].FileName, "żółw");
}

// A page written by hand or on Windows lies beside the project, whatever folder the
// program runs in; full paths, as this program saves them, stay as they are.
TEST(ProjectFile, APageNamedRelativelyOrWithBackslashesCountsFromTheProjectFolder) {
    TempDir dir;
    // The full path keeps its backslash, which is an ordinary character in a file name here. An
    // empty page name stays empty and does not become the project's folder.
    const struct {
        std::string stored;
        std::string read;
    } cases[] = {
        {"www\\index.htm", (dir / "job" / "www" / "index.htm").string()},
        {"strona.htm", (dir / "job" / "strona.htm").string()},
        {"/srv/www/a\\b.htm", "/srv/www/a\\b.htm"},
        {"", ""},
    };
    for (const auto& c : cases) {
        TempDir::Write(dir / "job" / "p.cbc", "[File]\r\nFilename=p.png\r\nDir=" + c.stored +
                                                  "\r\n[PPX]\r\nCount=2\r\nX1=0\r\nX2=9\r\n"
                                                  "[PPY]\r\nCount=2\r\nY1=0\r\nY2=9\r\n");
        ProjectSettings settings;
        ProjectFile::Read(dir / "job" / "p.cbc").ApplySettings(settings);
        EXPECT_EQ(settings.pageFile, c.read) << c.stored;
    }
}

// Saved again by a text editor that puts a byte-order mark in front of the first section.
TEST(ProjectFile, AByteOrderMarkBeforeTheFirstSectionIsNotPartOfIt) {
    // If the mark were taken as part of the line, "[File]" would not be recognised as a heading
    // and the picture's name would be lost.
    const ProjectFile project = ProjectFile::Parse("\xEF\xBB\xBF[File]\r\nFilename=łąka.jpg\r\n"
                                                   "[PPX]\r\nCount=2\r\nX1=0\r\nX2=9\r\n"
                                                   "[PPY]\r\nCount=2\r\nY1=0\r\nY2=9\r\n");
    EXPECT_EQ(project.StoredPicture(), "łąka.jpg");
}

// Here a backslash may be part of a file name: a project saved for such a picture, beside
// it or elsewhere, finds it again, while "\" of a Windows project still separates folders.
TEST(ProjectFile, PictureNamesHoldingABackslashAreFoundAgain) {
    TempDir dir;
    std::filesystem::create_directory(dir / "img");
    TempDir::Write(dir / "img" / "a\\b.png", "x");
    TempDir other;
    TempDir::Write(other / "c\\d.png", "x");
    const auto job = SmallJob("");
    // The first picture lies below the project's folder and is stored relatively, the second lies
    // in another folder and is stored with its full path. The backslash belongs to the name in
    // both, unlike in the Windows-1250 test above, where the file on disk lies in a folder of that
    // name.
    for (const std::filesystem::path& picture : {dir / "img" / "a\\b.png", other / "c\\d.png"}) {
        job->settings.pictureFile = picture.string();
        ProjectFile::Save(dir / "p.cbc", job->grid, job->settings, "T", "1");
        EXPECT_EQ(ProjectFile::Read(dir / "p.cbc").PicturePath(dir / "p.cbc"), picture);
    }
}

TEST(ProjectFile, FailedSaveKeepsThePreviousProject) {
    TempDir dir;
    const auto job = SmallJob("/x/p.jpg");
    TempDir::Write(dir / "a.cbc", "previous");
    EXPECT_THROW(ProjectFile::Save(dir / "missing" / "a.cbc", job->grid, job->settings, "T", "1"),
                 TavelinError);
    EXPECT_EQ(TempDir::Read(dir / "a.cbc"), "previous");
    ProjectFile::Save(dir / "a.cbc", job->grid, job->settings, "T", "1");
    EXPECT_NE(TempDir::Read(dir / "a.cbc"), "previous");
    // One entry in the folder means that only a.cbc is left: neither save leaves a helper file
    // behind, and the missing folder has not been created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ProjectFile, LinksAltTextsAndTitlesRoundTripUnderTheirOwnKeys) {
    TempDir dir;
    auto job = SmallJob("/p.jpg");
    TOpis& o = job->grid.AreaOptions[2][1];
    // The value holds "=" and quotes. Only the first "=" of a line ends the key, and quotes are
    // written as they are, with no escaping.
    o.Texts->Link = "https://example.org/?a=1&b=\"2\"";
    o.Texts->AltText = "Zażółć <gęślą> jaźń";
    job->grid.AreaOptions[3][2].Texts->Title = "Tytuł = pole";
    const std::string text = ProjectFile::Format(dir / "a.cbc", job->grid, job->settings, "T", "1");
    EXPECT_NE(text.find("O2_1=1\r\nLink2_1=https://example.org/?a=1&b=\"2\"\r\n"
                        "Alt2_1=Zażółć <gęślą> jaźń\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("D3_2=1\r\nTitle3_2=Tytuł = pole\r\n"), std::string::npos) << text;

    // A line break, in a text or in a file name, cannot start a key of its own.
    job->grid.AreaOptions[2][2].Texts->Title = "a\r\nX2=7";
    job->grid.AreaOptions[3][1].FileName = "b\nO3_1=2";
    ProjectFile::Save(dir / "a.cbc", job->grid, job->settings, "T", "1");
    auto loaded = std::make_unique<Job>();
    ProjectFile::Read(dir / "a.cbc").ApplyGrid(loaded->grid);
    EXPECT_EQ(loaded->grid.CutsX, job->grid.CutsX);
    // CR and LF become one space each, so the pair leaves two spaces and the lone LF in the file
    // name one.
    EXPECT_EQ(loaded->grid.AreaOptions[2][2].Texts->Title, "a  X2=7");
    EXPECT_EQ(loaded->grid.AreaOptions[3][1].FileName, "b O3_1=2");
    EXPECT_EQ(loaded->grid.AreaOptions[3][1].Format, -1);
    // The original is brought to the form it was saved in, so that all the areas can be compared
    // at once.
    job->grid.AreaOptions[2][2].Texts->Title = "a  X2=7";
    job->grid.AreaOptions[3][1].FileName = "b O3_1=2";
    EXPECT_EQ(loaded->grid.AreaOptions, job->grid.AreaOptions);

    // A file's lone carriage return or tab inside a text is read as the space it is saved
    // as, and a control character at either end is dropped as that space would be, so the
    // texts read are the texts saved again.
    const ProjectFile stray =
        ProjectFile::Parse("[PPW]\r\nAlt1_1=a\rb\tc\r\nLink1_1=x\ty\r\nF1_1=n\ro\r\n"
                           "F2_1=naglowek\x05\r\nTitle2_1=\x01tytul\r\n");
    auto strayGrid = std::make_unique<TTabela>();
    stray.ApplyGrid(*strayGrid);
    EXPECT_EQ(strayGrid->AreaOptions[1][1].FileName, "n o");
    // A lone carriage return does not end a line. If it did, the text would stop at "a" and the
    // rest would be read as a line of its own.
    EXPECT_EQ(strayGrid->AreaOptions[1][1].Texts->AltText, "a b c");
    EXPECT_EQ(strayGrid->AreaOptions[1][1].Texts->Link, "x y");
    EXPECT_EQ(strayGrid->AreaOptions[2][1].FileName, "naglowek");
    EXPECT_EQ(strayGrid->AreaOptions[2][1].Texts->Title, "tytul");
}

TEST(ProjectFile, QualitiesAndTargetAreKeptOnlyWhenSet) {
    auto job = SmallJob("/p.jpg");
    const std::string plain = ProjectFile::Format("/a.cbc", job->grid, job->settings, "T", "1");
    // SmallJob sets no quality and no target, so none of the three keys may appear, not even with
    // a default value.
    EXPECT_EQ(plain.find("Jakosc"), std::string::npos);
    EXPECT_EQ(plain.find("Podobienstwo"), std::string::npos);
    EXPECT_EQ(plain.find("Q2_1"), std::string::npos);

    job->settings.page.quality = 80;
    job->settings.page.targetSsim = 0.97;
    job->grid.AreaOptions[2][1].Quality = 55;
    const std::string text = ProjectFile::Format("/a.cbc", job->grid, job->settings, "T", "1");
    // The place of the keys matters as well: an area's quality comes right after its format, and
    // the page's two values follow ImgWidth. The target is written in short form with a point, as
    // 0.97.
    EXPECT_NE(text.find("O2_1=1\r\nQ2_1=55\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ImgWidth=1\r\nJakosc=80\r\nPodobienstwo=0.97\r\n"), std::string::npos)
        << text;
    const ProjectFile project = ProjectFile::Parse(text);
    auto loaded = std::make_unique<Job>();
    project.ApplyGrid(loaded->grid);
    project.ApplySettings(loaded->settings);
    EXPECT_EQ(loaded->grid.AreaOptions[2][1].Quality, 55);
    EXPECT_EQ(loaded->settings.page.quality, 80);
    EXPECT_DOUBLE_EQ(loaded->settings.page.targetSsim, 0.97);
}

// Qualities are held between 0 and 100 and the target between 0.90 and 1.0: 250 becomes 100, -3
// becomes 0 and a target of 0.5 becomes 0.90. Text that is no number gives a quality of 0, which
// is "not set", and a target of 0.985.
TEST(ProjectFile, QualitiesAndTargetOutsideTheirRangesAreMended) {
    struct Case {
        const char* quality;
        int page;
        const char* target;
        double ssim;
    };
    const Case cases[] = {
        {"0", 0, "0.5", 0.90},  {"-3", 0, "2", 1.0},   {"250", 100, "1", 1.0},
        {"abc", 0, "x", 0.985}, {"1", 1, "0.9", 0.90}, {"", 0, "", 0.985},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        // The same text goes into the area's key and the page's key, so both must follow the same
        // rule.
        const ProjectFile project = ProjectFile::Parse(std::string("[PPW]\nQ1_1=") + c.quality +
                                                       "\n[Options]\nJakosc=" + c.quality +
                                                       "\nPodobienstwo=" + c.target + "\n");
        ProjectSettings settings;
        project.ApplySettings(settings);
        auto grid = std::make_unique<TTabela>();
        project.ApplyGrid(*grid);
        EXPECT_EQ(settings.page.quality, c.page);
        EXPECT_EQ(grid->AreaOptions[1][1].Quality, c.page);
        EXPECT_DOUBLE_EQ(settings.page.targetSsim, c.ssim);
    }
}

// The screen options are written only when chosen, so other projects keep their bytes,
// and a project without them turns them off rather than keeping the last project's.
TEST(ProjectFile, ScreenOptionsAreWrittenOnlyWhenChosen) {
    TempDir dir;
    auto job = SmallJob("/p.jpg");
    const std::string plain =
        ProjectFile::Format(dir / "a.cbc", job->grid, job->settings, "T", "1");
    EXPECT_TRUE(plain.ends_with("ImgWidth=1\r\n")) << plain;

    job->settings.page.fluid = true;
    job->settings.page.doubleDensity = true;
    job->settings.page.imageBase = "https://cdn.example.com/mail/";
    ProjectFile::Save(dir / "a.cbc", job->grid, job->settings, "T", "1");
    EXPECT_TRUE(TempDir::Read(dir / "a.cbc")
                    .ends_with("ImgWidth=1\r\nPlynna=1\r\nPodwojna=1\r\n"
                               "AdresObrazkow=https://cdn.example.com/mail/\r\n"));
    ProjectSettings loaded;
    ProjectFile::Read(dir / "a.cbc").ApplySettings(loaded);
    EXPECT_EQ(loaded.page, job->settings.page);

    // The settings still hold the three options just read. The plain text has no keys for them,
    // and here that resets them, unlike the page format or CellWidth, which keep their present
    // values when the key is missing.
    ProjectFile::Parse(plain).ApplySettings(loaded);
    EXPECT_FALSE(loaded.page.fluid);
    EXPECT_FALSE(loaded.page.doubleDensity);
    EXPECT_EQ(loaded.page.imageBase, "");
}

// The layout is kept as the number of its button, written only when it is not DIV; a
// project without it, or with a number of no layout, is a DIV page.
TEST(ProjectFile, TheLayoutComesBackAndDivIsNotWritten) {
    TempDir dir;
    auto job = SmallJob("/p.jpg");
    const struct {
        PageSettings::Layout layout;
        const char* line;
    } layouts[] = {{PageSettings::Layout::Div, nullptr},
                   {PageSettings::Layout::Table, "Tryb=1\r\n"},
                   {PageSettings::Layout::Grid, "Tryb=2\r\n"},
                   {PageSettings::Layout::Email, "Tryb=3\r\n"}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(static_cast<int>(l.layout));
        job->settings.page.layout = l.layout;
        ProjectFile::Save(dir / "a.cbc", job->grid, job->settings, "T", "1");
        const std::string text = TempDir::Read(dir / "a.cbc");
        // A null line stands for "no key"; the text must then end with ImgWidth. The test on it
        // also keeps a null pointer from being added to a string.
        EXPECT_TRUE(l.line ? text.ends_with(std::string("ImgWidth=1\r\n") + l.line)
                           : text.ends_with("ImgWidth=1\r\n"))
            << text;
        ProjectSettings loaded;
        loaded.page.layout = PageSettings::Layout::Email; // the last project's
        ProjectFile::Read(dir / "a.cbc").ApplySettings(loaded);
        EXPECT_EQ(loaded.page.layout, l.layout);
    }
    // The valid numbers are 0 to 3, so 4 and -1 lie just outside them. The settings start as
    // Table, which tells a reset to DIV apart from keeping the present layout.
    for (const char* bad : {"4", "-1", "x", ""}) {
        SCOPED_TRACE(bad);
        ProjectSettings loaded;
        loaded.page.layout = PageSettings::Layout::Table;
        ProjectFile::Parse(std::string("[Options]\nTryb=") + bad + "\n").ApplySettings(loaded);
        EXPECT_EQ(loaded.page.layout, PageSettings::Layout::Div);
    }
}

// The page's title is kept under its own key only when there is one, so projects without
// it keep their bytes; one that has none clears the last project's.
TEST(ProjectFile, ThePageTitleIsKeptOnlyWhenThereIsOne) {
    TempDir dir;
    auto job = SmallJob("/p.jpg");
    // Blanks and control characters at either end are dropped, and what is then empty counts as no
    // title. In the last case CR and LF turn into two spaces inside the text, while the leading
    // blank and the closing tab disappear.
    const struct {
        const char* title;
        const char* line; // the end of the file; nullptr: no key
        const char* back;
    } cases[] = {
        {"", nullptr, ""},
        {"   ", nullptr, ""},
        {"Łódź & <Kraków> = \"2\"", "Tytul=Łódź & <Kraków> = \"2\"\r\n", "Łódź & <Kraków> = \"2\""},
        {" Dwie\r\nlinie\t", "Tytul=Dwie  linie\r\n", "Dwie  linie"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        job->settings.page.title = c.title;
        ProjectFile::Save(dir / "a.cbc", job->grid, job->settings, "T", "1");
        const std::string text = TempDir::Read(dir / "a.cbc");
        // SmallJob leaves the layout as DIV, which writes no key, so the title comes directly
        // after ImgWidth.
        EXPECT_TRUE(text.ends_with(std::string("ImgWidth=1\r\n") + (c.line ? c.line : ""))) << text;
        ProjectSettings loaded;
        // Without a leftover title the first two cases would pass even if a missing key were
        // simply ignored.
        loaded.page.title = "the last project's";
        ProjectFile::Read(dir / "a.cbc").ApplySettings(loaded);
        EXPECT_EQ(loaded.page.title, c.back);
    }
}
