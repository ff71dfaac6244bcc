#include "slicing/GridOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slicing/WinColor.h"

using namespace tavelin;

namespace {

constexpr std::uint32_t Paper = 0x00808080;     // grey picture
constexpr std::uint32_t LineColor = 0x000000;   // black, 00BBGGRR
constexpr std::uint32_t SelectColor = 0x00FFFF; // yellow, 00BBGGRR

TTabela makeGrid(int width, int height, std::vector<int> xs, std::vector<int> ys) {
    TTabela g;
    g.ClearGrid();
    g.PictureWidth = width;
    g.PictureHeight = height;
    // The counts are of lines, frame included, so n lines make n − 1 columns. Lines are numbered
    // from 1, and entry 0 is not set here.
    g.CountX = static_cast<int>(xs.size());
    g.CountY = static_cast<int>(ys.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        g.CutsX[i + 1] = xs[i];
    }
    for (std::size_t i = 0; i < ys.size(); ++i) {
        g.CutsY[i + 1] = ys[i];
    }
    return g;
}

// The picture as text: '.' paper, '#' line colour, 'S' selection colour.
std::string picture(const Bitmap& b) {
    std::string out;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const std::uint32_t p = b.pixel(x, y) & 0xFFFFFF;
            // The colours are given with blue high and red low, so each is converted before
            // comparing: yellow 0x00FFFF becomes pixel 0xFFFF00. A '?' exposes any other colour,
            // such as a blend.
            out += p == WinColor::toPixel(LineColor)     ? '#'
                   : p == WinColor::toPixel(SelectColor) ? 'S'
                   : p == Paper                          ? '.'
                                                         : '?';
        }
        out += '\n';
    }
    return out;
}

std::string drawn(const TTabela& g, const GridSelection& s = {}) {
    Bitmap b(g.PictureWidth, g.PictureHeight);
    b.fill(Paper);
    GridOverlay(g, s, LineColor, SelectColor).draw(b);
    return picture(b);
}

// A 9 × 7 picture cut into 2 × 2 cells at x 0, 4, 8 and y 0, 3, 6.
TTabela smallGrid() {
    return makeGrid(9, 7, {0, 4, 8}, {0, 3, 6});
}

} // namespace

struct OverlayCase {
    const char* name;
    void (*setUp)(TTabela&, GridSelection&);
    const char* expected;
};

class GridOverlayDrawing : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(GridOverlayDrawing, DrawsExactPixels) {
    TTabela g = smallGrid();
    GridSelection s;
    GetParam().setUp(g, s);
    EXPECT_EQ(drawn(g, s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridOverlayDrawing,
    ::testing::Values(
        OverlayCase{"EveryLine", [](TTabela&, GridSelection&) {},
                    "#########\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "#########\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "#########\n"},
        // The stroke along the top still sets (4, 0); the removed segment starts below it.
        OverlayCase{"RemovedVerticalSegmentIsNotDrawn",
                    [](TTabela& g, GridSelection&) { g.SegmentState[2][2] = 1; },
                    "#########\n"
                    "#.......#\n"
                    "#.......#\n"
                    "#########\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "#########\n"},
        OverlayCase{"RemovedHorizontalSegmentIsNotDrawn",
                    [](TTabela& g, GridSelection&) { g.SegmentState[3][2] = 2; },
                    "#########\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "#####...#\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "#########\n"},
        OverlayCase{"SelectedVerticalSegmentInSelectionColour",
                    [](TTabela&, GridSelection& s) {
                        s.HitKind = HitVertical;
                        s.HitCol = 2;
                        s.HitRow = 3;
                    },
                    "#########\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "####S####\n"
                    "#...S...#\n"
                    "#...S...#\n"
                    "#########\n"},
        OverlayCase{"SelectedFrameSegmentInSelectionColour",
                    [](TTabela&, GridSelection& s) {
                        s.HitKind = HitHorizontal;
                        s.HitCol = 3;
                        s.HitRow = 3;
                    },
                    "#########\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "#########\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "####SSSS#\n"},
        OverlayCase{"SelectedCellIsHatchedOverThePicture",
                    [](TTabela&, GridSelection& s) {
                        s.HitKind = HitArea;
                        s.HitCol = 2;
                        s.HitRow = 1;
                    },
                    "S########\n"
                    "#S..#...#\n"
                    "#.S.#...#\n"
                    "#########\n"
                    "#...#...#\n"
                    "#...#...#\n"
                    "#########\n"},
        // Every inner segment removed: only the frame remains and the hatch covers the
        // whole grid, both diagonals of the 8-pixel pattern showing.
        OverlayCase{"FullyMergedGridShowsFrameAndWholeHatch",
                    [](TTabela& g, GridSelection& s) {
                        g.SegmentState[2][2] = 3;
                        g.SegmentState[3][2] = 2;
                        g.SegmentState[2][3] = 1;
                        s.HitKind = HitArea;
                        s.HitCol = 2;
                        s.HitRow = 1;
                    },
                    "S######S#\n"
                    "#S....S.#\n"
                    "#.S..S..#\n"
                    "#..SS...#\n"
                    "#..SS...#\n"
                    "#.S..S..#\n"
                    "#########\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridOverlay, ReselectingMovesTheHighlight) {
    TTabela g = smallGrid();
    GridSelection s;
    s.HitKind = HitVertical;
    s.HitCol = 2;
    s.HitRow = 2;
    const std::string first = drawn(g, s);
    s.HitRow = 3;
    const std::string second = drawn(g, s);
    EXPECT_EQ(first.substr(10, 9), "#...S...#");  // row 1
    EXPECT_EQ(second.substr(10, 9), "#...#...#"); // back in the line colour
    EXPECT_EQ(second.substr(40, 9), "#...S...#"); // row 4
}

TEST(GridOverlay, NoGridDrawsNothing) {
    TTabela g;
    g.ClearGrid();
    g.PictureWidth = 4;
    g.PictureHeight = 2;
    EXPECT_EQ(drawn(g), "....\n....\n");
}

// Lines lying outside the picture (from a hand-edited project) are clipped, not written
// past the buffer.
TEST(GridOverlay, ClipsLinesOutsideThePicture) {
    TTabela g = makeGrid(5, 4, {-3, 2, 9}, {-1, 2, 50});
    GridSelection s;
    s.HitKind = HitArea;
    s.HitCol = 3;
    s.HitRow = 1;
    EXPECT_EQ(drawn(g, s), "..#..\n"
                           "..#..\n"
                           "#####\n"
                           "..#..\n");
}

TEST(GridOverlay, SelectedAreaFollowsTheMergeWalk) {
    // 300 × 200 picture, the first two cells of the top row merged and the third column's
    // top two cells merged.
    TTabela g = makeGrid(300, 200, {0, 100, 200, 299}, {0, 50, 120, 199});
    g.SegmentState[2][2] = 1;
    g.SegmentState[4][2] = 2;
    GridSelection s;
    GridOverlay overlay(g, s, LineColor, SelectColor);
    EXPECT_FALSE(overlay.selectedArea());

    s.HitKind = HitArea;
    s.HitCol = 2;
    s.HitRow = 1;
    EXPECT_EQ(overlay.selectedArea(), (AreaRect{0, 0, 200, 50}));
    s.HitCol = 4;
    EXPECT_EQ(overlay.selectedArea(), (AreaRect{200, 0, 99, 120}));
    s.HitCol = 3;
    s.HitRow = 3;
    EXPECT_EQ(overlay.selectedArea(), (AreaRect{100, 120, 100, 79}));

    s.HitKind = HitVertical;
    EXPECT_FALSE(overlay.selectedArea());
}

// The second row's middle cell merged into the third column's area, which already spans
// that row: the page gives the cell to the third column, and so does the selection.
TEST(GridOverlay, SelectedAreaIsTheAreaThePageWrites) {
    TTabela g = makeGrid(300, 200, {0, 100, 200, 299}, {0, 50, 120, 199});
    g.SegmentState[2][2] = 1;
    g.SegmentState[4][2] = 2;
    g.SegmentState[3][3] = 1;
    GridSelection s;
    GridOverlay overlay(g, s, LineColor, SelectColor);
    s.HitKind = HitArea;
    s.HitCol = 3;
    s.HitRow = 2;
    EXPECT_EQ(overlay.selectedArea(), (AreaRect{100, 50, 100, 70}));
    s.HitCol = 4;
    s.HitRow = 1;
    EXPECT_EQ(overlay.selectedArea(), (AreaRect{200, 0, 99, 120}));
}

// A block drawn alone must equal the same part of the whole view drawn at once, at every
// zoom and for any visible block; at natural size and larger the view must equal the
// overlay drawn over the whole picture and then scaled by nearest neighbour.
struct ViewCase {
    const char* name;
    // The block is measured in pixels of the scaled picture, not of the original.
    int viewLeft, viewTop, viewWidth, viewHeight;
    int scaledWidth, scaledHeight;
};

class GridOverlayView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(GridOverlayView, BlockEqualsTheWholeView) {
    const ViewCase& v = GetParam();
    const int w = 97, h = 61;
    Bitmap pic(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pic.setPixel(x, y, 0x11000000u | static_cast<std::uint32_t>(x * 2 + y * 517));
        }
    }
    TTabela g = makeGrid(w, h, {0, 13, 14, 40, 77, 96}, {0, 9, 30, 31, 60});
    g.SegmentState[3][3] = 3;
    g.SegmentState[4][2] = 1;
    g.SegmentState[5][4] = 2;
    const bool reduced = v.scaledWidth < w;

    const auto selections = std::vector<std::array<int, 3>>{{HitNone, 0, 0},
                                                            {HitVertical, 4, 3},
                                                            {HitHorizontal, 5, 4},
                                                            {HitArea, 3, 2},
                                                            {HitArea, 4, 1}};
    for (const auto& [kind, col, row] : selections) {
        const GridSelection s{kind, col, row};
        const GridOverlay overlay(g, s, LineColor, SelectColor);
        Bitmap full = pic;
        overlay.draw(full);

        const SampleMap all = SampleMap::forView(0, 0, v.scaledWidth, v.scaledHeight, w, h,
                                                 v.scaledWidth, v.scaledHeight);
        Bitmap view(all.width(), all.height());
        GridOverlay::render(pic, &overlay, all, view.data(), view.stride(), 0xFF);
        if (!reduced) {
            for (int j = 0; j < all.height(); ++j) {
                for (int i = 0; i < all.width(); ++i) {
                    const std::uint32_t want =
                        (full.pixel(all.columns[i], all.rows[j]) & 0xFFFFFF) | 0xFF000000u;
                    ASSERT_EQ(view.pixel(i, j), want)
                        << "kind " << kind << " view pixel " << i << "," << j;
                }
            }
        }

        const SampleMap map = SampleMap::forView(v.viewLeft, v.viewTop, v.viewWidth, v.viewHeight,
                                                 w, h, v.scaledWidth, v.scaledHeight);
        ASSERT_GT(map.width(), 0);
        ASSERT_GT(map.height(), 0);
        Bitmap block(map.width(), map.height());
        GridOverlay::render(pic, &overlay, map, block.data(), block.stride(), 0xFF);
        for (int j = 0; j < map.height(); ++j) {
            for (int i = 0; i < map.width(); ++i) {
                ASSERT_EQ(block.pixel(i, j), view.pixel(v.viewLeft + i, v.viewTop + j))
                    << "kind " << kind << " block pixel " << i << "," << j;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, GridOverlayView,
                         ::testing::Values(ViewCase{"WholeAtNaturalSize", 0, 0, 97, 61, 97, 61},
                                           ViewCase{"PartAtNaturalSize", 11, 7, 40, 30, 97, 61},
                                           ViewCase{"PartAtDoubleSize", 25, 15, 90, 70, 194, 122},
                                           ViewCase{"OneAndAHalf", 0, 0, 146, 92, 146, 92},
                                           ViewCase{"Reduced", 3, 2, 70, 40, 78, 49},
                                           ViewCase{"ReducedMore", 0, 0, 50, 31, 50, 31},
                                           ViewCase{"PartReducedMore", 17, 5, 20, 19, 40, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// Zoomed out, the view samples one picture pixel in two or three: still every line and
// every segment that is not removed shows in the line colour along its whole length, in
// a view column (row) its picture column (row) falls in, so no cell looks merged with its
// neighbour. The grid has lines a pixel apart and segments shorter than a view pixel.
class GridOverlayReduced : public ::testing::TestWithParam<int> {};

TEST_P(GridOverlayReduced, EveryLineShows) {
    const int percent = GetParam();
    const int w = 301, h = 203;
    const int sw = w * percent / 100, sh = h * percent / 100;
    const std::vector<int> xs{0, 1, 37, 38, 41, 100, 149, 150, 151, 222, 299, 300};
    const std::vector<int> ys{0, 2, 50, 51, 52, 77, 130, 201, 202};
    TTabela g = makeGrid(w, h, xs, ys);
    g.SegmentState[4][3] = 1; // vertical 38 from 2 to 50 removed
    g.SegmentState[7][6] = 2; // horizontal 77 from 100 to 149 removed
    g.SegmentState[9][9] = 3;
    Bitmap pic(w, h);
    pic.fill(Paper);
    const SampleMap map = SampleMap::forView(0, 0, sw, sh, w, h, sw, sh);
    Bitmap view(map.width(), map.height());
    const GridSelection nothing; // the overlay keeps a reference to it
    const GridOverlay overlay(g, nothing, LineColor, SelectColor);
    GridOverlay::render(pic, &overlay, map, view.data(), view.stride(), 0);
    const std::uint32_t line = WinColor::toPixel(LineColor);
    const auto isLine = [&](int i, int j) { return (view.pixel(i, j) & 0xFFFFFF) == line; };
    // The view pixels a picture range [a, b) lies in: from the one holding a's left edge to
    // the one holding b's, at least one.
    const auto footprint = [](int a, int b, int natural, int scaled) {
        const int first = a * scaled / natural;
        const int last = std::max(first + 1, (b * scaled + natural - 1) / natural);
        return std::pair{first, std::min(last, scaled)};
    };
    // A segment shows when, in one view column (row) of its line, every view pixel whose
    // centre lies inside the segment (its ends belong to the crossing lines) is
    // line-coloured, and at least one of its view pixels is.
    const auto shows = [&](bool vertical, int at, int a, int b) {
        const auto [c0, c1] =
            vertical ? footprint(at, at + 1, w, sw) : footprint(at, at + 1, h, sh);
        const int natural = vertical ? h : w, scaled = vertical ? sh : sw;
        for (int c = c0; c < c1; ++c) {
            bool all = true;
            int seen = 0;
            const auto [s0, s1] = footprint(a, b, natural, scaled);
            for (int s = s0; s < s1; ++s) {
                const double centre = (s + 0.5) * natural / scaled;
                const bool on = vertical ? isLine(c, s) : isLine(s, c);
                seen += on ? 1 : 0;
                if (!on && centre >= a + 1 && centre < b) {
                    all = false;
                }
            }
            if (all && seen > 0) {
                return true;
            }
        }
        return false;
    };
    for (int r = 2; r <= g.CountY; ++r) {
        for (int c = 2; c <= g.CountX; ++c) {
            const int code = g.SegmentState[c][r];
            if (code != 1 && code != 3) {
                EXPECT_TRUE(shows(true, xs[c - 1], ys[r - 2], ys[r - 1]))
                    << "vertical " << xs[c - 1] << " from " << ys[r - 2] << " at " << percent;
            }
            if (code != 2 && code != 3) {
                EXPECT_TRUE(shows(false, ys[r - 1], xs[c - 2], xs[c - 1]))
                    << "horizontal " << ys[r - 1] << " from " << xs[c - 2] << " at " << percent;
            }
        }
    }
    for (int c = 2; c <= g.CountX; ++c) {
        EXPECT_TRUE(shows(false, 0, xs[c - 2], xs[c - 1])) << "top edge at " << percent;
    }
    for (int r = 2; r <= g.CountY; ++r) {
        EXPECT_TRUE(shows(true, 0, ys[r - 2], ys[r - 1])) << "left edge at " << percent;
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, GridOverlayReduced, ::testing::Values(90, 64, 51, 41, 25, 12));

TEST(SampleMap, ViewPixelsShowThePictureUnderTheirCentre) {
    const SampleMap doubled = SampleMap::forView(0, 0, 6, 1, 3, 1, 6, 2);
    // The source column is the whole part of (i + 0.5) · 3 / 6: 0.25, 0.75, 1.25 and so on.
    EXPECT_EQ(doubled.columns, (std::vector<int>{0, 0, 1, 1, 2, 2}));
    const SampleMap reduced = SampleMap::forView(0, 0, 4, 1, 5, 1, 4, 1);
    // (i + 0.5) · 5 / 4 gives 0.625, 1.875, 3.125 and 4.375, so source column 2 is skipped.
    EXPECT_EQ(reduced.columns, (std::vector<int>{0, 1, 3, 4}));
    // A block reaching past the scaled picture is clipped.
    EXPECT_EQ(SampleMap::forView(4, 0, 10, 1, 3, 1, 6, 2).columns, (std::vector<int>{2, 2}));
}
