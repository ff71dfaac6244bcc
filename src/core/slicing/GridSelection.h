#pragma once

namespace tavelin {

// Hit kinds of the selection.
inline constexpr int HitNone = 0;
inline constexpr int HitVertical = 1;
inline constexpr int HitHorizontal = 2;
inline constexpr int HitArea = 3;

// What is selected on the grid: a vertical segment (HitCol its line, HitRow its row), a
// horizontal one (HitCol its column, HitRow its line), or an area under its key (HitCol
// its first column, HitRow the line along its top edge). It is kept beside the grid, by
// whoever shows the grid, and is no part of the grid's value.
struct GridSelection {
    int HitKind = HitNone;
    int HitCol = 0;
    int HitRow = 0;

    bool operator==(const GridSelection&) const = default;
    // The selected area's top-left cell, for an area selection.
    int areaColumn() const { return HitCol; }
    int areaRow() const { return HitRow + 1; }
};

} // namespace tavelin
