#pragma once

#include <array>
#include <vector>

#include "slicing/GridSelection.h"
#include "slicing/TOpis.h"
#include "slicing/TTabelaOwner.h"

namespace tavelin {

// Lines per axis, the two frame lines included: at most 99 columns and 99 rows.
inline constexpr int MaxLines = 100;

// Drag modes found by HitTest.
inline constexpr int DragNone = 0;
inline constexpr int DragVertical = 2;
inline constexpr int DragHorizontal = 3;

// The cells c0..c1 × r0..r1 of one area, in column and row numbers (from 2).
struct AreaCells {
    int c0 = 0;
    int r0 = 0;
    int c1 = 0;
    int r1 = 0;
};

// What a press at a point finds: the selection there, and the line a drag from there
// would move.
struct GridHit {
    GridSelection selection;
    int dragLine = 0;
    int dragMode = DragNone;
};

// The slicing grid: cut lines on both axes, removed segments and per-area options.
// Lines are numbered from 1 on each axis; column c lies between vertical lines c-1 and
// c, so columns and rows are numbered from 2. Segment codes: 0 both present, 1 the
// vertical segment (right side of the cell) removed, 2 the horizontal one (bottom side)
// removed, 3 both. Codes and options are addressed by line numbers: adding a line moves
// the codes and options after it along with their lines; moving a line keeps every number.
class TTabela {
public:
    template <typename T> using Axis = std::array<T, MaxLines + 1>; // index 0 unused
    template <typename T> using Cells = std::array<Axis<T>, MaxLines + 1>;

    TTabela();

    int PictureWidth = 0;
    int PictureHeight = 0;
    Axis<int> CutsX{};
    Axis<int> CutsY{};
    Cells<int> SegmentState{};
    Cells<TOpis> AreaOptions{};
    int CountX = 0;
    int CountY = 0;

    // The options of the area whose top-left cell is (c0, r0), kept under the area's key:
    // its first column and the line along its top edge (AreaOptions[c0][r0 - 1]).
    TOpis& AreaOptionsOf(int c0, int r0) { return AreaOptions[c0][r0 - 1]; }
    const TOpis& AreaOptionsOf(int c0, int r0) const { return AreaOptions[c0][r0 - 1]; }

    void setOwner(TTabelaOwner* owner) { owner_.owner = owner; }
    bool HasGrid() const { return CountX >= 2 && CountY >= 2; }

    void ClearGrid();
    // Adds a vertical line through x and a horizontal one through y (snapped to lines
    // within 4 pixels). The first cut also lays the frame. An axis that is full, or a
    // first cut on the picture's border row or column, adds no inner line there. Merges
    // and options keep describing the same places: a merged block the new line crosses
    // stays whole, and a split area keeps its options in its top-left part.
    void AddCut(int x, int y);
    // The segment or area under the point, and the line a drag from it would move.
    GridHit HitTest(int x, int y) const;
    // Adds the cut lines that divide the frame into columns × rows equal parts (1..100
    // each; parts past an axis's capacity are left out). The frame runs from line 1 to
    // the last line (the picture's last pixel column and row when it is laid here, as
    // the slices cover), so equal parts are equal slices. Existing lines stay.
    void DivideEvenly(int columns, int rows);
    // The inner positions that split first..last into parts: whole pixels, the
    // remainder given one pixel each to the first parts.
    static std::vector<int> EvenPositions(int first, int last, int parts);
    bool CanRemoveLine(const GridSelection& selection) const;
    bool CanRestoreLine(const GridSelection& selection) const;
    // Remove or restore the selected segment; the selection is cleared either way.
    void RemoveLine(GridSelection& selection);
    void RestoreLine(GridSelection& selection);
    // Moves line `line` of the axis given by dragMode to position, kept strictly between
    // its neighbours and inside the picture. Returns whether the position changed.
    bool MoveLine(int dragMode, int line, int position);

    // Ascending in-place sort of positions[1..count].
    static void SortPositions(Axis<int>& positions, int count);

    // The area whose top-left cell is (c0, r0), by the forward walks.
    AreaCells AreaFrom(int c0, int r0) const;
    // The same area as the page lays it out, going through the cells row by row: its top
    // row ends before a cell an earlier area already covers, so that no two areas share
    // a cell (an area reaching down beside a merged row would otherwise overlap it).
    AreaCells AreaFrom(int c0, int r0, const Cells<bool>& covered) const;
    // Goes through the areas in the order the page writes them, row by row and left to
    // right, each with the cells the areas before it left free, while visit returns true.
    template <typename Visit> void ForEachPageArea(Visit&& visit) const {
        Cells<bool> covered{};
        for (int r = 2; r <= CountY; ++r) {
            for (int c = 2; c <= CountX; ++c) {
                if (covered[c][r]) {
                    continue;
                }
                const AreaCells a = AreaFrom(c, r, covered);
                if (!visit(a)) {
                    return;
                }
                for (int cc = c; cc <= a.c1; ++cc) {
                    for (int rr = r; rr <= a.r1; ++rr) {
                        covered[cc][rr] = true;
                    }
                }
                c = a.c1;
            }
        }
    }
    // The area from (c0, r0) as the page writes it: after the areas before it in that
    // order took their cells.
    AreaCells PageAreaFrom(int c0, int r0) const;
    // The top-left cell of the area holding cell (c, r), by the backward walks.
    std::pair<int, int> AreaTopLeft(int c, int r) const;
    // The top-left cell of the area that holds cell (c, r) on the page. The same as
    // AreaTopLeft for rectangular merges; where removed segments leave a shape that is
    // not a rectangle, the backward walks can end in an area that the page lays out
    // elsewhere, and a click would then choose the options of another area.
    std::pair<int, int> PageAreaHolding(int c, int r) const;

    // Whether the grid keeps every rule the walks rely on: counts both 0 or both in
    // 2..100, positions strictly increasing and inside the picture.
    bool IsConsistent() const;

private:
    // Inserts a line at position on one axis and renumbers codes and keys after it.
    void InsertLine(bool vertical, int position);
    // Whether each cell belongs to an area of more than one cell.
    Cells<bool> MergedCells() const;
    static bool VerticalRemoved(int code) { return code == 1 || code == 3; }
    static bool HorizontalRemoved(int code) { return code == 2 || code == 3; }
    void Modified() {
        if (owner_.owner) {
            owner_.owner->MarkModified();
        }
    }

    // The owner is the one of this object, not of its value: a copy has none, and a grid
    // given a copied value keeps its own.
    class OwnerLink {
    public:
        OwnerLink() = default;
        OwnerLink(const OwnerLink&) {}
        OwnerLink& operator=(const OwnerLink&) { return *this; }
        TTabelaOwner* owner = nullptr;
    };
    OwnerLink owner_;
};

} // namespace tavelin
