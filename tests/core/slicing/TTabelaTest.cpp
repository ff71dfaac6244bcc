#include "slicing/TTabela.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavelin;

namespace {

struct RecordingOwner : TTabelaOwner {
    int dragLine = -1;
    int dragMode = -1;
    int modified = 0;
    void SetDrag(int line, int mode) override {
        dragLine = line;
        dragMode = mode;
    }
    void MarkModified() override { ++modified; }
};

std::vector<int> Cuts(const TTabela::Axis<int>& cuts, int count) {
    return std::vector<int>(cuts.begin() + 1, cuts.begin() + 1 + count);
}

class GridTest : public ::testing::Test {
protected:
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
    void Select(int kind, int col, int row) {
        grid.HitKind = kind;
        grid.HitCol = col;
        grid.HitRow = row;
    }
    TTabela grid;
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
    EXPECT_EQ(owner.modified, 3);
}

TEST_F(GridTest, CutsNeverLeaveEmptyStripsOrOverflowTheArrays) {
    grid.AddCut(0, 99); // on the border: the frame only, no empty column or row
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 199}));
    EXPECT_EQ(Cuts(grid.CutsY, grid.CountY), (std::vector<int>{0, 99}));
    EXPECT_TRUE(grid.IsConsistent());

    grid.PictureWidth = 2000;
    for (int x = 10; x < 1990; x += 10) {
        grid.AddCut(x, 50);
    }
    EXPECT_EQ(grid.CountX, MaxLines);
    EXPECT_TRUE(grid.IsConsistent());

    TTabela tiny;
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
        grid.HitTest(c.x, c.y);
        EXPECT_EQ(grid.HitKind, c.kind);
        if (c.kind != HitNone) {
            EXPECT_EQ(grid.HitCol, c.col);
            EXPECT_EQ(grid.HitRow, c.row);
        }
        EXPECT_EQ(owner.dragMode, c.dragMode);
        if (c.dragMode != DragNone) {
            EXPECT_EQ(owner.dragLine, c.dragLine);
        }
    }
}

TEST_F(GridTest, TwoLinesInReachSelectLowerAndGripTheNext) {
    grid.AddCut(50, 30);
    grid.AddCut(56, 60);
    grid.HitTest(53, 45);
    EXPECT_EQ(grid.HitKind, HitVertical);
    EXPECT_EQ(grid.HitCol, 2);
    EXPECT_EQ(owner.dragLine, 3);
}

TEST_F(GridTest, ClickInsideMergedBlockGivesItsKey) {
    ThreeByThree();
    grid.SegmentState[2][2] = 3; // right and bottom of (2,2) removed
    grid.SegmentState[3][2] = 2; // bottom of (3,2) removed
    grid.SegmentState[2][3] = 1; // right of (2,3) removed
    for (auto [x, y] : {std::pair{10, 10}, {90, 50}, {70, 10}, {10, 50}}) {
        grid.HitTest(x, y);
        EXPECT_EQ(grid.HitKind, HitArea);
        EXPECT_EQ(grid.HitCol, 2);
        EXPECT_EQ(grid.HitRow, 1);
    }
    const AreaCells a = grid.AreaFrom(2, 2);
    EXPECT_EQ(a.c1, 3);
    EXPECT_EQ(a.r1, 3);
}

TEST_F(GridTest, RemoveAndRestoreFollowTheCodeTable) {
    ThreeByThree();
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
        s.remove ? grid.RemoveLine() : grid.RestoreLine();
        EXPECT_EQ(grid.SegmentState[s.col][s.row], s.expectedCode);
        EXPECT_EQ(grid.HitKind, HitNone);
    }
}

TEST_F(GridTest, ClearGridResetsEveryRecord) {
    ThreeByThree();
    grid.AreaOptions[2][1] = TOpis{"logo", 1, true, 255};
    grid.SegmentState[2][2] = 3;
    grid.ClearGrid();
    EXPECT_FALSE(grid.HasGrid());
    EXPECT_TRUE(grid.AreaOptions[2][1].isUnset());
    EXPECT_EQ(grid.AreaOptions[2][1].FillColor, clNone);
    EXPECT_EQ(grid.SegmentState[2][2], 0);
}

TEST_F(GridTest, AddingALineBeforeAMergeShiftsWhatTheCodesDescribe) {
    ThreeByThree();
    grid.SegmentState[3][2] = 1; // merges columns 3 and 4 of the first row
    grid.AddCut(20, 30);         // a new column left of it renumbers the lines
    EXPECT_EQ(Cuts(grid.CutsX, grid.CountX), (std::vector<int>{0, 20, 50, 100, 199}));
    const AreaCells a = grid.AreaFrom(3, 2);
    EXPECT_EQ(a.c1, 4); // now x 20..100 instead of 50..199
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
