/*
 * Exercises the cut grid of a picture: adding, moving, dividing and removing lines, hit tests, and
 * the areas that result. A fixture holds a 200 × 100 grid whose owner counts reported changes, and
 * its tests compare line positions, segment codes or areas exactly. The later tests compare areas
 * with the page generator's plan by pixel position, since line numbers shift when a line is added.
 * A cell is named by its right and bottom lines, while an area's key is the column of its top-left
 * cell and the line above that cell.
 */
#include "slicing/TTabela.h"

#include "slicing/PageGenerator.h"
#include "slicing/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

using namespace tavelin;

namespace {

struct RecordingOwner : TTabelaOwner {
    int modified = 0;
    void MarkModified() override { ++modified; }
};

// Lines are stored from index 1, so slot 0 is skipped; count includes both frame lines.
std::vector<int> Cuts(const TTabela::Axis<int>& cuts, int count) {
    return std::vector<int>(cuts.begin() + 1, cuts.begin() + 1 + count);
}

class GridTest : public ::testing::Test {
protected:
    // The size must be known before the first cut, which lays the frame from it: 200 × 100 gives
    // frame lines at 0 and 199, and at 0 and 99.
    void SetUp() override {
        grid.PictureWidth = 200;
        grid.PictureHeight = 100;
        grid.setOwner(&owner);
        grid.ClearGrid();
    }
    // 3 × 3 cells: x lines 0, 50, 100, 199; y lines 0, 30, 60, 99.
    void ThreeByThree() {
        grid.AddCut(50, 30);
        grid.AddCut(100, 60);
    }
    void Select(int kind, int col, int row) { selection = {kind, col, row}; }
    TTabela grid;
    GridSelection selection;
    RecordingOwner owner;
};

} // namespace

TEST_F(GridTest, FirstCutLaysFrameAndSnapsLaterCuts) {
    grid.AddCut(40, 25);
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 40, 199}));
    EXPECT_EQ(Cuts(grid.CutsY, grid.CountY), (std::vector<int>{0, 25, 99}));
    grid.AddCut(43, 70); // x is 3 away from 40: snaps, adds no vertical line
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 40, 199}));
    EXPECT_EQ(Cuts(grid.CutsY, grid.CountY), (std::vector<int>{0, 25, 70, 99}));
    grid.AddCut(45, 70); // 5 away: a new line
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 40, 45, 199}));
    // Each effective AddCut reports once, even the first, which also laid the frame, and ClearGrid
    // in SetUp has reported nothing.
    EXPECT_EQ(owner.modified, 3);
    grid.AddCut(46, 72); // snaps onto lines on both axes: nothing changes, nothing to undo
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 40, 45, 199}));
    EXPECT_EQ(Cuts(grid.CutsY, grid.CountY), (std::vector<int>{0, 25, 70, 99}));
    EXPECT_EQ(owner.modified, 3);
}

TEST_F(GridTest, ACopyTellsNoOwnerAndAGivenValueKeepsTheOwner) {
    grid.AddCut(40, 25);
    TTabela copy = grid;
    copy.AddCut(100, 60); // a copy being worked on, as a page generation's or a project's
    EXPECT_EQ(owner.modified, 1);
    // The assignment brings over the copy's line at 100 but not its lack of an owner. The count
    // then goes from 1 to 2 with the next cut, so the assignment itself reports nothing.
    grid = copy;
    grid.AddCut(150, 80);
    EXPECT_EQ(owner.modified, 2);
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 40, 100, 150, 199}));
}

TEST_F(GridTest, CutsNeverLeaveEmptyStripsOrOverflowTheArrays) {
    grid.AddCut(0, 99); // on the border: the frame only, no empty column or row
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 199}));
    EXPECT_EQ(Cuts(grid.CutsY, grid.CountY), (std::vector<int>{0, 99}));
    EXPECT_TRUE(grid.IsConsistent());

    grid.PictureWidth = 2000;
    // Offers 198 positions, too far apart to snap onto each other. Once the axis is full, further
    // cuts must leave the count at MaxLines.
    for (int x = 10; x < 1990; x += 10) {
        grid.AddCut(x, 50);
    }
    EXPECT_EQ(grid.CountX, MaxLines);
    EXPECT_TRUE(grid.IsConsistent());

    TTabela tiny;
    // With one pixel of width both vertical frame lines would fall on 0 and enclose an empty
    // column, so no grid is laid at all.
    tiny.PictureWidth = 1;
    tiny.PictureHeight = 10;
    tiny.AddCut(0, 5);
    EXPECT_FALSE(tiny.HasGrid());
}

TEST_F(GridTest, HitTestSelectsSegmentsAreasAndDragLines) {
    ThreeByThree();
    struct Case {
        int x, y;
        int kind, col, row;
        int dragLine, dragMode;
    };
    const Case cases[] = {
        {54, 45, HitVertical, 2, 3, 2, DragVertical},     // 4 px right of line 2
        {55, 45, HitArea, 3, 2, 0, DragNone},             // 5 px: the cell's area
        {75, 32, HitHorizontal, 3, 2, 2, DragHorizontal}, // near horizontal line 2
        {50, 30, HitArea, 2, 1, 2, DragHorizontal},       // on a crossing: no strict row
        {-1, 10, HitNone, 0, 0, 0, DragNone},             // outside the grid
        {150, 80, HitArea, 4, 3, 0, DragNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const GridHit hit = grid.HitTest(c.x, c.y);
        EXPECT_EQ(hit.selection.HitKind, c.kind);
        if (c.kind != HitNone) {
            EXPECT_EQ(hit.selection.HitCol, c.col);
            EXPECT_EQ(hit.selection.HitRow, c.row);
        }
        EXPECT_EQ(hit.dragMode, c.dragMode);
        if (c.dragMode != DragNone) {
            EXPECT_EQ(hit.dragLine, c.dragLine);
        }
    }
}

TEST_F(GridTest, TwoLinesInReachSelectLowerAndGripTheNext) {
    grid.AddCut(50, 30);
    grid.AddCut(56, 60);
    const GridHit hit = grid.HitTest(53, 45);
    EXPECT_EQ(hit.selection.HitKind, HitVertical);
    EXPECT_EQ(hit.selection.HitCol, 2);
    EXPECT_EQ(hit.dragLine, 3);
}

TEST_F(GridTest, ClickInsideMergedBlockGivesItsKey) {
    ThreeByThree();
    grid.SegmentState[2][2] = 3; // right and bottom of (2,2) removed
    grid.SegmentState[3][2] = 2; // bottom of (3,2) removed
    grid.SegmentState[2][3] = 1; // right of (2,3) removed
    // One point in each of the four merged cells, (2, 2), (3, 3), (3, 2) and (2, 3) in turn; each
    // must lead to the key of the top-left cell.
    for (auto [x, y] : {std::pair{10, 10}, {90, 50}, {70, 10}, {10, 50}}) {
        const GridSelection s = grid.HitTest(x, y).selection;
        EXPECT_EQ(s.HitKind, HitArea);
        EXPECT_EQ(s.HitCol, 2);
        EXPECT_EQ(s.HitRow, 1);
    }
    // AreaFrom takes the top-left cell itself, so its row is 2 here and not the key's 1.
    const AreaCells a = grid.AreaFrom(2, 2);
    EXPECT_EQ(a.c1, 3);
    EXPECT_EQ(a.r1, 3);
}

TEST_F(GridTest, RemoveAndRestoreFollowTheCodeTable) {
    ThreeByThree();
    // The steps share one grid, so each of the first four starts from the code the one before it
    // left. Bit 1 stands for the right segment and bit 2 for the bottom one; removing sets the
    // bit, restoring clears it.
    struct Step {
        int kind, col, row;
        bool remove;
        int expectedCode;
    };
    const Step steps[] = {
        {HitHorizontal, 2, 2, true, 2},  // 0 -> 2
        {HitVertical, 2, 2, true, 3},    // 2 -> 3
        {HitVertical, 2, 2, false, 2},   // restore vertical: 3 -> 2
        {HitHorizontal, 2, 2, false, 0}, // 2 -> 0
        {HitVertical, 3, 4, true, 1},    // vertical segment in the last row
        {HitHorizontal, 4, 2, true, 2},  // horizontal segment in the last column
        {HitVertical, 4, 3, true, 0},    // the right frame: nothing
        {HitHorizontal, 2, 4, true, 0},  // the bottom frame: nothing
        {HitVertical, 1, 2, true, 0},    // the left frame: nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.kind << " " << s.col << "," << s.row);
        Select(s.kind, s.col, s.row);
        s.remove ? grid.RemoveLine(selection) : grid.RestoreLine(selection);
        EXPECT_EQ(grid.SegmentState[s.col][s.row], s.expectedCode);
        // The selection is dropped even when nothing was removed, as in the three frame steps, so
        // each step has to select again.
        EXPECT_EQ(selection.HitKind, HitNone);
    }
}

TEST_F(GridTest, ClearGridResetsEveryRecord) {
    ThreeByThree();
    grid.AreaOptions[2][1] = TOpis{"logo", 1, true, 255, {}};
    grid.SegmentState[2][2] = 3;
    grid.ClearGrid();
    EXPECT_FALSE(grid.HasGrid());
    EXPECT_TRUE(grid.AreaOptions[2][1].isUnset());
    EXPECT_EQ(grid.AreaOptions[2][1].FillColor, clNone);
    EXPECT_EQ(grid.SegmentState[2][2], 0);
}

namespace {

// An area as the page sees it: its pixels and its options.
struct PlacedArea {
    // Pixels rather than line numbers, so that areas can be compared between grids with different
    // numbers of lines.
    int left, top, right, bottom;
    TOpis options;
    bool operator==(const PlacedArea&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedArea& a) {
    return out << a.left << "," << a.top << "-" << a.right << "," << a.bottom << " '"
               << a.options.FileName << "' " << a.options.NoImage;
}

std::vector<PlacedArea> Areas(const TTabela& grid) {
    std::vector<PlacedArea> out;
    for (const PageArea& a :
         PageGenerator::PlanAreas(grid, PageSettings{}, grid.PictureWidth, grid.PictureHeight)) {
        out.push_back({a.left, a.top, a.right, a.bottom, *a.options});
    }
    return out;
}

// The top-left cell of the area holding picture point (x, y).
std::pair<int, int> AreaAt(const TTabela& grid, int x, int y) {
    int c = 2;
    while (c < grid.CountX && grid.CutsX[c] <= x) {
        ++c;
    }
    int r = 2;
    while (r < grid.CountY && grid.CutsY[r] <= y) {
        ++r;
    }
    return grid.AreaTopLeft(c, r);
}

} // namespace

TEST_F(GridTest, AddedCutKeepsMergesNamesAndColoursInPlace) {
    const TOpis named{"nazwa", 1, false, clNone, {}};
    const TOpis box{"", -1, true, 0x00336699, {}};
    struct Code {
        int c, r, code;
    };
    struct Option {
        int c, line;
        TOpis options;
    };
    struct Case {
        const char* name;
        std::vector<Code> codes;
        std::vector<Option> options;
        int x, y;                       // the cut; 30 and 100 add no line on their axis
        std::vector<PlacedArea> marked; // areas with options or of more than one cell
        // A new line on both axes makes 4 × 4 = 16 cells. The 2 × 2 block, crossed by both lines,
        // then covers nine of them as one area, which leaves 16 - 8 = 8.
        std::size_t areaCount;
    };
    // The 3 × 3 grid: x lines 0, 50, 100, 199; y lines 0, 30, 60, 99.
    const Case cases[] = {
        {"merged block split by a vertical line",
         {{2, 2, 1}},
         {{2, 1, named}},
         75,
         30,
         {{0, 0, 100, 30, named}},
         10},
        {"merged block split by a horizontal line",
         {{2, 2, 2}},
         {{2, 1, named}},
         100,
         45,
         {{0, 0, 50, 60, named}},
         10},
        {"merged 2 x 2 block crossed by both lines",
         {{2, 2, 3}, {3, 2, 2}, {2, 3, 1}},
         {{2, 1, box}},
         75,
         45,
         {{0, 0, 100, 60, box}},
         8},
        {"named area after the new lines",
         {{3, 3, 1}},
         {{3, 2, named}},
         20,
         10,
         {{50, 30, 199, 60, named}},
         15},
        {"named area before the new lines",
         {},
         {{2, 1, named}},
         150,
         80,
         {{0, 0, 50, 30, named}},
         16},
        {"named area split: its top-left part keeps the name",
         {},
         {{3, 2, named}},
         75,
         45,
         {{50, 30, 75, 45, named}},
         16},
        {"no-image area split by both lines",
         {},
         {{4, 3, box}},
         150,
         80,
         {{100, 60, 150, 80, box}},
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.ClearGrid();
        ThreeByThree();
        for (const Code& code : c.codes) {
            grid.SegmentState[code.c][code.r] = code.code;
        }
        for (const Option& o : c.options) {
            grid.AreaOptions[o.c][o.line] = o.options;
        }
        // A new line raises the numbers of those after it, so codes and options must move along:
        // after the cut at 20, 10 the options from [3][2] belong at [4][3].
        grid.AddCut(c.x, c.y);
        EXPECT_TRUE(grid.IsConsistent());
        const std::vector<PlacedArea> areas = Areas(grid);
        EXPECT_EQ(areas.size(), c.areaCount);
        std::vector<PlacedArea> marked;
        for (const PlacedArea& a : areas) {
            const auto [c0, r0] = AreaAt(grid, a.left, a.top);
            const AreaCells cells = grid.AreaFrom(c0, r0);
            // Merged blocks count even without options, so a case also fails when a merge appears
            // where none belongs.
            if (!a.options.isUnset() || cells.c1 > c0 || cells.r1 > r0) {
                marked.push_back(a);
            }
        }
        EXPECT_EQ(marked, c.marked);
    }
}

TEST(GridSample, OneMoreCutEqualsTheSamePictureCutTheOtherWayRound) {
    const auto project = ProjectFile::Read(std::filesystem::path(TAVELIN_SOURCE_DIR) /
                                           "resources/sample/sample.cbc");
    auto sample = std::make_unique<TTabela>();
    sample->PictureWidth = 1200;
    sample->PictureHeight = 800;
    project.ApplyGrid(*sample);
    const std::vector<PlacedArea> before = Areas(*sample);

    // Through the merged sky, the merged right column, the no-image box, and past all.
    const std::pair<int, int> cuts[] = {{450, 100}, {750, 300}, {450, 600}, {1100, 700}};
    for (const auto& [x, y] : cuts) {
        SCOPED_TRACE(testing::Message() << "cut at " << x << "," << y);
        auto added = std::make_unique<TTabela>(*sample);
        added->AddCut(x, y);

        // The other way round: the new cut first, then the project's lines, then its
        // merges and options placed by their pixels rather than by line numbers.
        auto expected = std::make_unique<TTabela>();
        expected->PictureWidth = 1200;
        expected->PictureHeight = 800;
        // This cut also lays the frame, so the loop below adds only the inner lines, from 2 to the
        // last but one.
        expected->AddCut(x, y);
        // The axis with more lines sets the number of rounds. On the other the index stays at the
        // last inner line, and the repeated position snaps onto the existing line and adds
        // nothing.
        for (int i = 2; i < std::max(sample->CountX, sample->CountY); ++i) {
            expected->AddCut(sample->CutsX[std::min(i, sample->CountX - 1)],
                             sample->CutsY[std::min(i, sample->CountY - 1)]);
        }
        // Strict on all sides, so that a line on the area's edge is kept: for an area from 0 to
        // 100 with lines at 50, 75 and 100, only the first two lose their segments.
        auto inside = [](const PlacedArea& a, int px, int py) {
            return a.left < px && px < a.right && a.top < py && py < a.bottom;
        };
        TTabela& e = *expected;
        for (const PlacedArea& a : before) {
            const auto [c0, r0] = AreaAt(*sample, a.left, a.top);
            const AreaCells cells = sample->AreaFrom(c0, r0);
            if (cells.c1 == c0 && cells.r1 == r0) {
                continue; // one cell: the new lines split it
            }
            for (int c = 2; c <= e.CountX; ++c) {
                for (int r = 2; r <= e.CountY; ++r) {
                    const int midX = (e.CutsX[c - 1] + e.CutsX[c]) / 2;
                    const int midY = (e.CutsY[r - 1] + e.CutsY[r]) / 2;
                    int code = 0;
                    if (inside(a, e.CutsX[c], midY)) {
                        code |= 1;
                    }
                    if (inside(a, midX, e.CutsY[r])) {
                        code |= 2;
                    }
                    e.SegmentState[c][r] |= code;
                }
            }
        }
        // Must follow the merges, because AreaAt uses the segment codes to find the top-left cell.
        // Where the cut has split a single cell, the area's corner leads to the top-left part,
        // which keeps the options.
        for (const PlacedArea& a : before) {
            const auto [c0, r0] = AreaAt(e, a.left, a.top);
            e.AreaOptionsOf(c0, r0) = a.options;
        }
        EXPECT_EQ(Areas(*added), Areas(e));
    }
}

TEST_F(GridTest, MovedLinesStayBetweenNeighboursAndInsideThePicture) {
    ThreeByThree();
    struct Case {
        int mode, line, to, expected;
    };
    const Case cases[] = {
        {DragVertical, 2, 500, 99},  // stops before line 3 at 100
        {DragVertical, 2, -20, 1},   // stops after the frame at 0
        {DragVertical, 4, 400, 199}, // the frame stays inside the picture
        {DragVertical, 1, -3, 0},    {DragHorizontal, 3, 10, 31},
    };
    for (const Case& c : cases) {
        grid.MoveLine(c.mode, c.line, c.to);
        const auto& cuts = c.mode == DragVertical ? grid.CutsX : grid.CutsY;
        EXPECT_EQ(cuts[c.line], c.expected);
        EXPECT_TRUE(grid.IsConsistent());
    }
}

TEST(TTabelaEvenPositions, RemainderGoesToTheFirstParts) {
    struct Case {
        const char* name;
        // Both ends are line positions, so the length to divide is last - first. 599 in four parts
        // is 149 each with 3 left over, so the parts are 150, 150, 150 and 149 and the lines fall
        // on 150, 300 and 450.
        int first, last, parts;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {"exact", 0, 999, 3, {333, 666}},
        {"remainder of three", 0, 599, 4, {150, 300, 450}},
        {"from an inner frame", 10, 21, 2, {16}},
        {"one part adds nothing", 0, 99, 1, {}},
        {"more parts than pixels adds nothing", 0, 3, 4, {}},
        {"one pixel a part", 0, 4, 4, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TTabela::EvenPositions(c.first, c.last, c.parts), c.positions);
    }
}

TEST_F(GridTest, EvenDivisionLaysTheFrameAndKeepsExistingLines) {
    grid.DivideEvenly(2, 3);
    EXPECT_EQ(owner.modified, 1) << "one division is one edit, frame included";
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 100, 199}));
    EXPECT_EQ(Cuts(grid.CutsY, grid.CountY), (std::vector<int>{0, 33, 66, 99}));
    grid.AddCut(40, 50);
    grid.DivideEvenly(4, 1); // 100 is there already; 40 and 50 stay
    // The 199 pixels split into 50, 50, 50 and 49, so the division asks for 50, 100 and 150 and
    // only 100 was there before. A single part adds no horizontal line.
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 40, 50, 100, 150, 199}));
    EXPECT_EQ(Cuts(grid.CutsY, grid.CountY), (std::vector<int>{0, 33, 50, 66, 99}));
    const int edits = owner.modified;
    grid.DivideEvenly(2, 3); // every line is there: nothing changes, nothing to undo
    EXPECT_EQ(owner.modified, edits);
    EXPECT_TRUE(grid.IsConsistent());

    // 100 columns fill the vertical axis to its capacity, no further; 100 rows do not fit
    // 99 pixels and add nothing.
    grid.DivideEvenly(100, 100);
    EXPECT_EQ(grid.CountX, MaxLines);
    // The five horizontal lines from before remain: a division that does not fit is dropped as a
    // whole, not applied in part.
    EXPECT_EQ(grid.CountY, 5);
    EXPECT_TRUE(grid.IsConsistent());
}

// Whatever segments are removed, a click in a cell selects the area that the page lays
// out over that cell, so the options set next belong to what the user sees there.
TEST(GridAreas, AClickSelectsTheAreaThePageWritesOverTheCell) {
    // The fixed seed yields the same grids on every run, so the trial number in a failure message
    // is enough to find the case again.
    std::mt19937 random(7);
    int oddShapes = 0;
    for (int trial = 0; trial < 300; ++trial) {
        TTabela grid;
        // Three to seven lines make two to six cells a side, each 50 pixels wide. The extra pixel
        // in the picture size puts the last line on the last pixel, as a frame laid by AddCut
        // would be.
        grid.CountX = 3 + static_cast<int>(random() % 5);
        grid.CountY = 3 + static_cast<int>(random() % 5);
        grid.PictureWidth = (grid.CountX - 1) * 50 + 1;
        grid.PictureHeight = (grid.CountY - 1) * 50 + 1;
        for (int i = 1; i <= grid.CountX; ++i) {
            grid.CutsX[i] = (i - 1) * 50;
        }
        for (int j = 1; j <= grid.CountY; ++j) {
            grid.CutsY[j] = (j - 1) * 50;
        }
        // Right segments may go except on the frame, bottom ones likewise.
        for (int c = 2; c <= grid.CountX; ++c) {
            for (int r = 2; r <= grid.CountY; ++r) {
                // Right and bottom segments are drawn independently, so the removed ones need not
                // outline rectangles, which is where plan and click could disagree.
                const int right = c < grid.CountX && random() % 3 == 0 ? 1 : 0;
                const int bottom = r < grid.CountY && random() % 3 == 0 ? 2 : 0;
                grid.SegmentState[c][r] = right | bottom;
            }
        }
        for (const PageArea& area :
             PageGenerator::PlanAreas(grid, {}, grid.PictureWidth, grid.PictureHeight)) {
            for (int c = area.cells.c0; c <= area.cells.c1; ++c) {
                for (int r = area.cells.r0; r <= area.cells.r1; ++r) {
                    // Counts the cells for which AreaTopLeft names another corner than the plan
                    // does; the click checked below must match the plan even there.
                    oddShapes += grid.AreaTopLeft(c, r) != std::pair{area.cells.c0, area.cells.r0};
                    // The centre of a cell is 25 pixels from its nearest lines, too far for a
                    // segment hit, so the click must yield an area.
                    const GridSelection s =
                        grid.HitTest(grid.CutsX[c - 1] + 25, grid.CutsY[r - 1] + 25).selection;
                    ASSERT_EQ(s.HitKind, HitArea);
                    ASSERT_EQ((std::pair{s.HitCol, s.HitRow + 1}),
                              (std::pair{area.cells.c0, area.cells.r0}))
                        << "trial " << trial << ", cell " << c << "," << r;
                }
            }
        }
    }
    EXPECT_GT(oddShapes, 0); // the trials hold shapes where the backward walks go astray
}
