// Guides and slices of layered pictures as the grid: Photoshop's own slices (the public
// corpus), GIMP's own guides (fixtures GIMP wrote), and the slice format of versions 7
// and 8, which no writer at hand produces, built here byte by byte.
#include "slicing/DesignImport.h"

#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using tavelin::AreaCells;
using tavelin::DesignImport;
using tavelin::DesignImportResult;
using tavelin::PictureDesign;
using tavelin::TavelinError;
using tavelin::TOpis;
using tavelin::TTabela;

namespace {

const std::filesystem::path source(TAVELIN_SOURCE_DIR);

// The shared corpus is looked for one level and then two levels above the source tree, and the
// first place that has it wins. With neither there the path comes back empty, which
// is_regular_file answers with false, so the callers leave their corpus checks out instead of
// failing.
std::filesystem::path corpusFile(const std::string& name) {
    for (const std::filesystem::path& above : {source / "..", source / ".." / ".."}) {
        if (std::filesystem::is_directory(above / "shared" / "corpus")) {
            return above / "shared" / "corpus" / "psd-tools" / name;
        }
    }
    return {};
}

// Entry 0 of an axis is filler and the cuts start at entry 1. With CountX as the count, the
// frame's two edges are included: entries {0, 0, 21} and a count of 2 give {0, 21}.
std::vector<int> cuts(const TTabela::Axis<int>& axis, int count) {
    return std::vector<int>(axis.begin() + 1, axis.begin() + 1 + count);
}

// The table sits on the heap, so returning an Imported by value moves only the pointer, and
// options found in the grid stay where they are while the Imported lives.
struct Imported {
    std::unique_ptr<TTabela> grid = std::make_unique<TTabela>();
    DesignImportResult result;
};

// The grid needs the picture's size before Apply lays the design on it. The frame's far edges come
// out one less than that size: a 120 × 80 design ends at cuts 119 and 79. Consistency is checked
// here, so each test that imports through this helper checks it too.
Imported import(const PictureDesign& design) {
    Imported i;
    i.grid->PictureWidth = design.width;
    i.grid->PictureHeight = design.height;
    i.result = DesignImport::Apply(design, *i.grid);
    EXPECT_TRUE(i.grid->IsConsistent());
    return i;
}

// The options of the area the page writes with this top-left corner and extent, or
// nullptr when the page has no such area.
const TOpis* areaAt(const TTabela& g, int left, int top, int right, int bottom) {
    const TOpis* found = nullptr;
    g.ForEachPageArea([&](const AreaCells& a) {
        // Cell c lies between cuts c - 1 and c, so an area from c0 to c1 begins at cut c0 - 1 and
        // ends at cut c1. The first column and the first row therefore have number 2.
        if (g.CutsX[a.c0 - 1] == left && g.CutsY[a.r0 - 1] == top && g.CutsX[a.c1] == right &&
            g.CutsY[a.r1] == bottom) {
            // Options are filed under the column's own number but the row's number less one: the
            // top left area, with c0 and r0 both 2, has its options at [2][1]. The pointer leads
            // into the grid, which must outlive it.
            found = &g.AreaOptions[a.c0][a.r0 - 1];
            return false;
        }
        return true;
    });
    return found;
}

int areaCount(const TTabela& g) {
    int n = 0;
    // The comma expression counts the area and then yields true, which asks for the next one.
    g.ForEachPageArea([&](const AreaCells&) { return ++n, true; });
    return n;
}

// Big-endian bytes of a hand-made Photoshop file.
struct Bytes {
    std::string b;
    // The cast keeps the low eight bits, so u16 can hand over its whole value for the second byte:
    // 1050 is written as 04 1A. Each writer returns the object itself, which lets the calls chain
    // in file order.
    Bytes& u8(int v) { return b += static_cast<char>(v), *this; }
    Bytes& u16(int v) { return u8(v >> 8).u8(v); }
    Bytes& u32(long long v) {
        return u16(static_cast<int>(v >> 16 & 0xFFFF)).u16(static_cast<int>(v & 0xFFFF));
    }
    Bytes& raw(const std::string& s) { return b += s, *this; }
    // The length counts characters, not bytes, and each char becomes one 16-bit unit. That holds
    // for ASCII only; a letter that takes two bytes in UTF-8 would turn into two units, so such
    // texts go through the char16_t overload of textField.
    Bytes& text(const std::string& ascii) {
        u32(static_cast<long long>(ascii.size()));
        for (char c : ascii) {
            u16(c);
        }
        return *this;
    }
    // A descriptor key or class: four letters as they are, longer ones with their length.
    Bytes& id(const std::string& key) {
        // The four-letter form is marked by a zero in place of the length. Any other size takes
        // the length form, "url" with 3 as well as "slices" with 6, which is why short keys such
        // as "Nm  " are padded with spaces to four.
        return key.size() == 4 ? u32(0).raw(key) : u32(static_cast<long long>(key.size())).raw(key);
    }
    // Writes an empty name, the class and the number of fields. Nothing checks that number, so the
    // caller has to append exactly as many fields.
    Bytes& object(int fields) { return text("").id("null").u32(fields); }
    Bytes& longField(const std::string& key, int v) { return id(key).raw("long").u32(v); }
    Bytes& textField(const std::string& key, const std::string& v) {
        return id(key).raw("TEXT").text(v);
    }
    Bytes& textField(const std::string& key, const std::u16string& v) {
        id(key).raw("TEXT").u32(static_cast<long long>(v.size()));
        for (char16_t c : v) {
            u16(c);
        }
        return *this;
    }
    Bytes& enumField(const std::string& key, const std::string& type, const std::string& v) {
        return id(key).raw("enum").id(type).id(v);
    }
    // Counts as one field of the object around it, though it holds four of its own. The fields go
    // out top first, while the parameters start with the left edge.
    Bytes& bounds(int left, int top, int right, int bottom) {
        return id("bounds")
            .raw("Objc")
            .object(4)
            .longField("Top ", top)
            .longField("Left", left)
            .longField("Btom", bottom)
            .longField("Rght", right);
    }
};

// Wraps data as the only resource of an otherwise empty picture file, so that a test has to build
// just the resource it is about.
std::string psd(int width, int height, int resourceId, const std::string& data) {
    Bytes resource;
    resource.raw("8BIM").u16(resourceId).u16(0).u32(static_cast<long long>(data.size())).raw(data);
    // Resource data is padded to an even length, and the size written before it leaves the pad
    // byte out: the 21 bytes of the guide resource below are followed by one zero.
    if (data.size() % 2) {
        resource.u8(0);
    }
    Bytes file;
    // Height goes before width here, the reverse of this function's parameters.
    file.raw("8BPS").u16(1).u32(0).u16(0).u16(3).u32(height).u32(width).u16(8).u16(3).u32(0);
    // This length is taken from the finished resource, so unlike the size inside it, it covers the
    // resource's header and pad byte too.
    file.u32(static_cast<long long>(resource.b.size())).raw(resource.b).u32(0).u32(0);
    return file.b;
}

// A missing design is recorded as a failure, and an empty one is returned in its place so that the
// caller can go on without touching an empty optional.
PictureDesign read(const std::string& bytes) {
    const auto design =
        DesignImport::ReadBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(design.has_value());
    return design.value_or(PictureDesign{});
}

} // namespace

// The corpus file holds three user slices: "Slice 1" linked with alt text and a message,
// "slices_06" linked, and "slices_04", a slice without picture. Its large-document twin
// holds the same.
TEST(DesignImportTest, PhotoshopsOwnSlicesGiveTheirGridNamesLinksAndTexts) {
    for (const char* name : {"slices.psd", "slices.psb"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = corpusFile(name);
        if (!std::filesystem::is_regular_file(file)) {
            // The skip leaves the whole test, not just this turn of the loop, so a missing first
            // file leaves the second unread as well.
            GTEST_SKIP() << "no corpus at " << file;
        }
        const auto design = DesignImport::ReadFile(file);
        ASSERT_TRUE(design);
        const Imported i = import(*design);
        const TTabela& g = *i.grid;
        // The inner cuts are the edges of the three slices, each kept once: 23 and 91 come from
        // "Slice 1", 133 and 201 from "slices_06", and "slices_04" starts at the same 91 and
        // reaches the frame at 239.
        EXPECT_EQ(cuts(g.CutsX, g.CountX), (std::vector<int>{0, 23, 91, 133, 201, 239}));
        EXPECT_EQ(cuts(g.CutsY, g.CountY), (std::vector<int>{0, 18, 70, 79, 138, 179}));
        EXPECT_EQ(i.result.areas, 3);
        EXPECT_TRUE(i.result.notes.empty());

        const TOpis* slice1 = areaAt(g, 23, 18, 91, 79);
        ASSERT_NE(slice1, nullptr);
        EXPECT_EQ(slice1->FileName, "Slice 1");
        EXPECT_EQ(std::as_const(slice1->Texts)->Link, "http://example.com");
        EXPECT_EQ(std::as_const(slice1->Texts)->AltText, "Slice_1");
        EXPECT_EQ(std::as_const(slice1->Texts)->Title, "Hi there");
        const TOpis* slice6 = areaAt(g, 133, 70, 201, 138);
        ASSERT_NE(slice6, nullptr);
        EXPECT_EQ(slice6->FileName, "slices_06");
        EXPECT_EQ(std::as_const(slice6->Texts)->Link, "http://example.com");
        EXPECT_EQ(std::as_const(slice6->Texts)->AltText, "alt_tag");
        EXPECT_EQ(std::as_const(slice6->Texts)->Title, "message");
        const TOpis* slice4 = areaAt(g, 91, 18, 239, 70);
        ASSERT_NE(slice4, nullptr);
        EXPECT_EQ(slice4->FileName, "slices_04");
        EXPECT_TRUE(slice4->NoImage);
        // The cells around them are areas of their own: 25 cells, 4 + 2 + 1 in three slices.
        EXPECT_EQ(areaCount(g), 25 - 7 + 3);
    }
}

TEST(DesignImportTest, GimpsOwnGuidesGiveTheirGrid) {
    const auto guides = DesignImport::ReadFile(source / "tests/designs/guides.xcf");
    ASSERT_TRUE(guides);
    const Imported i = import(*guides);
    EXPECT_EQ(cuts(i.grid->CutsX, i.grid->CountX), (std::vector<int>{0, 50, 120, 199}));
    EXPECT_EQ(cuts(i.grid->CutsY, i.grid->CountY), (std::vector<int>{0, 30, 90, 119}));
    // Only the guides count as lines, two across each axis; the frame's own edges do not.
    EXPECT_EQ(i.result.lines, 4);

    // A picture without guides is still read: the design is there with its size, and only empty()
    // tells that it has nothing to lay.
    const auto none = DesignImport::ReadFile(source / "tests/designs/noguides.xcf");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(none->width, 64);
    EXPECT_EQ(none->height, 48);
}

// Versions 7 and 8 keep the slices in a descriptor: two user slices, the later drawn on
// top; the earlier overlaps it and is left out, the later is a red box with its texts.
TEST(DesignImportTest, DescriptorSlicesOfVersionsSevenAndEight) {
    for (int version : {7, 8}) {
        SCOPED_TRACE(version);
        Bytes d;
        // The counts have to match what is appended below: one list of two slices, the first with
        // 5 fields and the second with 10, bounds and bgColor each counting as one.
        d.u32(version).u32(16).object(1).id("slices").raw("VlLs").u32(2);
        d.raw("Objc")
            .object(5)
            .longField("sliceID", 2)
            .enumField("origin", "ESliceOrigin", "userGenerated")
            .enumField("Type", "ESliceType", "Img ")
            .bounds(0, 0, 60, 40)
            .textField("Nm  ", "under");
        d.raw("Objc")
            .object(10)
            .longField("sliceID", 3)
            .enumField("origin", "ESliceOrigin", "userGenerated")
            .enumField("Type", "ESliceType", "noImage")
            .bounds(30, 20, 100, 50)
            .textField("Nm  ", "top")
            .textField("url", "mailto:a@example.com")
            .textField("Msge", u"Tytuł")
            .textField("altTag", "Opis")
            .enumField("bgColorType", "ESliceBGColorType", "Clr ");
        // The tenth field of the second slice. Red and green are integers and blue is a big-endian
        // double, 0x4060000000000000, which is 128, so both number types are read. The string's
        // length of 8 is given because the bytes hold zeros, at which a plain C string would end.
        d.id("bgColor")
            .raw("Objc")
            .object(3)
            .longField("Rd  ", 255)
            .longField("Grn ", 0)
            .id("Bl  ")
            .raw("doub")
            .raw(std::string("\x40\x60\x00\x00\x00\x00\x00\x00", 8));
        const Imported i = import(read(psd(120, 80, 1050, d.b)));
        const TTabela& g = *i.grid;
        // The slice that is left out still gives its edges: 60 and 40 are the right and bottom of
        // "under". The area of "top" is therefore merged from four cells, two columns by two rows.
        EXPECT_EQ(cuts(g.CutsX, g.CountX), (std::vector<int>{0, 30, 60, 100, 119}));
        EXPECT_EQ(cuts(g.CutsY, g.CountY), (std::vector<int>{0, 20, 40, 50, 79}));
        const TOpis* top = areaAt(g, 30, 20, 100, 50);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->FileName, "top");
        EXPECT_TRUE(top->NoImage);
        EXPECT_EQ(top->FillColor, 0x008000FFu); // blue 128 of the double, green 0, red 255
        EXPECT_EQ(std::as_const(top->Texts)->Link, "mailto:a@example.com");
        EXPECT_EQ(std::as_const(top->Texts)->Title, "Tytuł");
        EXPECT_EQ(i.result.areas, 1);
        ASSERT_EQ(i.result.notes.size(), 1u);
        EXPECT_NE(i.result.notes[0].find("„under”"), std::string::npos);
    }
}

// Damaged files are refused with a message, never read past their end.
TEST(DesignImportTest, DamagedResourcesAreRefused) {
    Bytes guides;
    // One guide in 21 bytes. Its position is kept in 32nds of a pixel, so 320 is read back as 10.
    guides.u32(1).u32(0).u32(0).u32(1).u32(32 * 10).u8(0);
    const std::string whole = psd(50, 50, 1032, guides.b);
    // The undamaged file has to be read first; otherwise the refusals below could come from the
    // builder instead of the damage.
    ASSERT_EQ(read(whole).guides.size(), 1u);
    EXPECT_EQ(read(whole).guides[0].position, 10);
    Bytes slices;
    // One slice is announced, and the data ends right after 0x7FFFFFFF, which stands where the
    // length of its name is read.
    slices.u32(6).u32(0).u32(0).u32(10).u32(10).text("").u32(1).u32(1).u32(0).u32(2).u32(
        0x7FFFFFFF);
    // A list that claims 2147483647 items and holds none.
    Bytes bigList;
    bigList.u32(7).u32(16).object(1).id("slices").raw("VlLs").u32(0x7FFFFFFF);
    // The first case loses only the last of the guide's 21 bytes, and psd() writes a size that
    // fits the shortened data, so the fault lies inside the resource. The last cuts the file
    // itself at byte 40, right after the resource's number and before its size.
    for (const std::string& bad :
         {psd(50, 50, 1032, guides.b.substr(0, 20)), psd(50, 50, 1050, slices.b),
          psd(50, 50, 1050, bigList.b), whole.substr(0, 40)}) {
        EXPECT_THROW(
            DesignImport::ReadBytes(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size()),
            TavelinError);
    }
}

// A design counts as empty when laying it would give the frame alone and no area with an
// option: guides on or past the frame, a user slice over the whole picture without texts,
// the automatic slices. Photoshop's large document with two layers has one such slice.
TEST(DesignImportTest, AFrameWithoutOptionsIsNothingToTake) {
    using tavelin::DesignGuide;
    using tavelin::DesignSlice;
    // The slice ends at the design's own 100 × 80 and keeps the default left and top, so it adds
    // no line. Only its name or its missing picture can make the design count.
    auto whole = [](const std::string& name, bool noImage) {
        DesignSlice s;
        s.userMade = true;
        s.noImage = noImage;
        s.right = 100;
        s.bottom = 80;
        s.name = name;
        return s;
    };
    // It has a name, yet counts for nothing because the user did not make it.
    DesignSlice automatic = whole("auto", false);
    automatic.userMade = false;
    // Without name or options, its left edge at 10 is all it adds.
    DesignSlice inner = whole("", false);
    inner.left = 10;
    DesignSlice outside = whole("far", false);
    outside.left = 120;
    outside.right = 150;
    // The flag of a guide is true for a position across the width. In a 100 × 80 picture 99 and 79
    // are the frame's far edges, so guides there add no line, and neither does one at 200.
    const struct {
        const char* name;
        std::vector<DesignGuide> guides;
        std::vector<DesignSlice> slices;
        bool empty;
    } cases[] = {
        {"nothing", {}, {}, true},
        {"guides on and past the frame",
         {{true, 0}, {true, 99}, {false, 79}, {false, 200}},
         {},
         true},
        {"a whole-picture slice without options", {}, {whole("", false)}, true},
        {"an automatic slice", {}, {automatic}, true},
        {"a slice outside the picture", {}, {outside}, true},
        {"a guide inside", {{false, 40}}, {}, false},
        {"a slice edge inside", {}, {inner}, false},
        {"a named whole-picture slice", {}, {whole("logo", false)}, false},
        {"a whole-picture slice without picture", {}, {whole("", true)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureDesign design{
            .width = 100, .height = 80, .guides = c.guides, .slices = c.slices};
        EXPECT_EQ(design.empty(), c.empty);
        // Ties empty() to what Apply does: a design called empty must leave no inner line and one
        // single area.
        if (c.empty) {
            const Imported i = import(design);
            EXPECT_EQ(i.result.lines, 0);
            EXPECT_EQ(areaCount(*i.grid), 1);
        }
    }

    // Without the corpus this part is passed over quietly rather than skipped, as the cases above
    // have already been checked.
    const std::filesystem::path file = corpusFile("2layers.psb");
    if (std::filesystem::is_regular_file(file)) {
        const auto design = DesignImport::ReadFile(file);
        ASSERT_TRUE(design);
        EXPECT_TRUE(design->empty());
    }
}
