#include "slicing/TTabela.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tavelin {

namespace {

constexpr int SnapReach = 5; // a distance below this snaps to, or grips, a line

bool Contains(const TTabela::Axis<int>& cuts, int count, int value) {
    return std::find(cuts.begin() + 1, cuts.begin() + 1 + count, value) != cuts.begin() + 1 + count;
}

int Snap(const TTabela::Axis<int>& cuts, int count, int value) {
    for (int i = 1; i <= count; ++i) {
        if (std::abs(cuts[i] - value) < SnapReach) {
            return cuts[i];
        }
    }
    return value;
}

} // namespace

TTabela::TTabela() = default;

void TTabela::ClearGrid() {
    CountX = 0;
    CountY = 0;
    for (auto& column : SegmentState) {
        column.fill(0);
    }
    for (auto& column : AreaOptions) {
        column.fill(TOpis{});
    }
}

void TTabela::AddCut(int x, int y) {
    // A picture narrower or lower than two pixels has no room for a frame.
    if (PictureWidth < 2 || PictureHeight < 2) {
        return;
    }
    if (CountX == 0) {
        Modified();
        // The frame, and an inner line only where the point is not on the border.
        CountX = 0;
        CutsX[++CountX] = 0;
        if (x > 0 && x < PictureWidth - 1) {
            CutsX[++CountX] = x;
        }
        CutsX[++CountX] = PictureWidth - 1;
        CountY = 0;
        CutsY[++CountY] = 0;
        if (y > 0 && y < PictureHeight - 1) {
            CutsY[++CountY] = y;
        }
        CutsY[++CountY] = PictureHeight - 1;
        return;
    }
    x = Snap(CutsX, CountX, x);
    y = Snap(CutsY, CountY, y);
    const bool addX =
        CountX < MaxLines && x >= 0 && x < PictureWidth && !Contains(CutsX, CountX, x);
    const bool addY =
        CountY < MaxLines && y >= 0 && y < PictureHeight && !Contains(CutsY, CountY, y);
    // A cut on lines already there changes nothing, so the owner hears nothing of it.
    if (!addX && !addY) {
        return;
    }
    Modified();
    if (addX) {
        InsertLine(true, x);
    }
    if (addY) {
        InsertLine(false, y);
    }
}

std::vector<int> TTabela::EvenPositions(int first, int last, int parts) {
    std::vector<int> positions;
    const int span = last - first;
    if (parts < 2 || span < parts) {
        return positions;
    }
    const int size = span / parts;
    const int remainder = span % parts;
    int position = first;
    for (int i = 1; i < parts; ++i) {
        position += size + (i <= remainder ? 1 : 0);
        positions.push_back(position);
    }
    return positions;
}

void TTabela::DivideEvenly(int columns, int rows) {
    if (PictureWidth < 2 || PictureHeight < 2) {
        return;
    }
    // The frame the parts divide: the one laid, else the one this division lays.
    const bool framed = CountX != 0;
    const std::vector<int> xs =
        EvenPositions(framed ? CutsX[1] : 0, framed ? CutsX[CountX] : PictureWidth - 1,
                      std::clamp(columns, 1, 100));
    const std::vector<int> ys =
        EvenPositions(framed ? CutsY[1] : 0, framed ? CutsY[CountY] : PictureHeight - 1,
                      std::clamp(rows, 1, 100));
    const auto adds = [](const Axis<int>& cuts, int count, const std::vector<int>& wanted) {
        return count < MaxLines && std::any_of(wanted.begin(), wanted.end(),
                                               [&](int p) { return !Contains(cuts, count, p); });
    };
    // A division whose lines are all there already changes nothing.
    if (framed && !adds(CutsX, CountX, xs) && !adds(CutsY, CountY, ys)) {
        return;
    }
    // The owner is told once, before anything changes: one division is one edit.
    Modified();
    if (!framed) {
        CountX = 2;
        CutsX[1] = 0;
        CutsX[2] = PictureWidth - 1;
        CountY = 2;
        CutsY[1] = 0;
        CutsY[2] = PictureHeight - 1;
    }
    for (int x : xs) {
        if (CountX < MaxLines && !Contains(CutsX, CountX, x)) {
            InsertLine(true, x);
        }
    }
    for (int y : ys) {
        if (CountY < MaxLines && !Contains(CutsY, CountY, y)) {
            InsertLine(false, y);
        }
    }
}

TTabela::Cells<bool> TTabela::MergedCells() const {
    // The same areas as on the page, so "one area" means the same here as there.
    Cells<bool> merged{};
    ForEachPageArea([&merged](const AreaCells& a) {
        const bool several = a.c1 > a.c0 || a.r1 > a.r0;
        for (int c = a.c0; c <= a.c1; ++c) {
            for (int r = a.r0; r <= a.r1; ++r) {
                merged[c][r] = several;
            }
        }
        return true;
    });
    return merged;
}

void TTabela::InsertLine(bool vertical, int position) {
    Axis<int>& cuts = vertical ? CutsX : CutsY;
    int& count = vertical ? CountX : CountY;
    // The new line becomes number k; the strip that held it, k, is split into k (before
    // the line) and k + 1 (after it), and every later strip moves up by one.
    int k = 1;
    while (k <= count && cuts[k] < position) {
        ++k;
    }
    const Cells<bool> merged = MergedCells();
    for (int i = count; i >= k; --i) {
        cuts[i + 1] = cuts[i];
    }
    cuts[k] = position;
    ++count;

    // Codes and area keys follow their lines. Of the split strip, the part after the new
    // line keeps the far side's code and the part before it keeps the key, so a split
    // area keeps its options in its top-left part; both keep the side the line crosses.
    // Inside a merged block the new line's segments are removed: the block stays whole.
    const int newSide = vertical ? 1 : 2;
    const int crossedSide = vertical ? 2 : 1;
    auto code = [&](int along, int across) -> int& {
        return vertical ? SegmentState[along][across] : SegmentState[across][along];
    };
    auto options = [&](int along, int across) -> TOpis& {
        return vertical ? AreaOptions[along][across] : AreaOptions[across][along];
    };
    // A key names an area's first column, but the line along its top edge: the free key
    // is the part after a new vertical line, or the new horizontal line itself.
    const int firstNewKey = vertical ? k + 1 : k;
    for (int across = 1; across <= MaxLines; ++across) {
        for (int i = MaxLines; i > k; --i) {
            code(i, across) = code(i - 1, across);
        }
        const bool inBlock = vertical ? merged[k][across] : merged[across][k];
        code(k, across) = (code(k, across) & crossedSide) | (inBlock ? newSide : 0);
        if (firstNewKey <= MaxLines) {
            for (int i = MaxLines; i > firstNewKey; --i) {
                options(i, across) = std::move(options(i - 1, across));
            }
            options(firstNewKey, across) = TOpis{};
        }
    }
}

void TTabela::SortPositions(Axis<int>& positions, int count) {
    for (int i = 1; i < count; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            if (positions[j] < positions[i]) {
                std::swap(positions[i], positions[j]);
            }
        }
    }
}

GridHit TTabela::HitTest(int x, int y) const {
    GridHit hit;
    GridSelection& s = hit.selection;
    if (!HasGrid() || x < CutsX[1] || y < CutsY[1] || x > CutsX[CountX] || y > CutsY[CountY]) {
        return hit;
    }
    const auto drag = [&hit](int line, int mode) {
        hit.dragLine = line;
        hit.dragMode = mode;
    };
    // Of two lines within reach the lower-numbered one is selected, while the drag grip
    // ends on the last one within reach.
    for (int i = 1; i <= CountX; ++i) {
        if (std::abs(CutsX[i] - x) >= SnapReach) {
            continue;
        }
        drag(i, DragVertical);
        if (s.HitKind != HitNone) {
            break;
        }
        for (int j = 1; j < CountY; ++j) {
            if (CutsY[j] < y && y < CutsY[j + 1]) {
                s = {HitVertical, i, j + 1};
                break;
            }
        }
    }
    if (s.HitKind == HitNone) {
        for (int j = 1; j <= CountY; ++j) {
            if (std::abs(CutsY[j] - y) >= SnapReach) {
                continue;
            }
            drag(j, DragHorizontal);
            if (s.HitKind != HitNone) {
                break;
            }
            for (int i = 1; i < CountX; ++i) {
                if (CutsX[i] < x && x < CutsX[i + 1]) {
                    s = {HitHorizontal, i + 1, j};
                    break;
                }
            }
        }
    }
    if (s.HitKind == HitNone) {
        int i = 0;
        int j = 0;
        for (int k = 1; k <= CountX; ++k) {
            if (CutsX[k] < x) {
                i = k;
            }
        }
        for (int k = 1; k <= CountY; ++k) {
            if (CutsY[k] < y) {
                j = k;
            }
        }
        // The top-left corner of the frame itself lies in no cell.
        if (i == 0 || j == 0 || i >= CountX || j >= CountY) {
            return hit;
        }
        const auto [c0, r0] = PageAreaHolding(i + 1, j + 1);
        s = {HitArea, c0, r0 - 1};
    }
    return hit;
}

bool TTabela::CanRemoveLine(const GridSelection& s) const {
    if (s.HitKind == HitNone || s.HitCol <= 1 || s.HitRow <= 1) {
        return false;
    }
    return (s.HitCol < CountX && s.HitRow < CountY) ||
           (s.HitKind == HitHorizontal && s.HitCol == CountX && s.HitRow < CountY) ||
           (s.HitKind == HitVertical && s.HitRow == CountY && s.HitCol < CountX);
}

bool TTabela::CanRestoreLine(const GridSelection& s) const {
    return s.HitKind != HitNone && s.HitCol >= 1 && s.HitCol <= MaxLines && s.HitRow >= 1 &&
           s.HitRow <= MaxLines && SegmentState[s.HitCol][s.HitRow] != 0;
}

void TTabela::RemoveLine(GridSelection& s) {
    if (CanRemoveLine(s)) {
        Modified();
        int& code = SegmentState[s.HitCol][s.HitRow];
        if (code == 0) {
            code = s.HitKind;
        } else if ((code == 2 && s.HitKind == HitVertical) ||
                   (code == 1 && s.HitKind == HitHorizontal)) {
            code = 3;
        }
    }
    s.HitKind = HitNone;
}

void TTabela::RestoreLine(GridSelection& s) {
    if (CanRestoreLine(s)) {
        Modified();
        int& code = SegmentState[s.HitCol][s.HitRow];
        if (code == s.HitKind) {
            code = 0;
        } else if (code == 3 && s.HitKind == HitVertical) {
            code = 2;
        } else if (code == 3 && s.HitKind == HitHorizontal) {
            code = 1;
        }
    }
    s.HitKind = HitNone;
}

bool TTabela::MoveLine(int dragMode, int line, int position) {
    const bool vertical = dragMode == DragVertical;
    if (!vertical && dragMode != DragHorizontal) {
        return false;
    }
    Axis<int>& cuts = vertical ? CutsX : CutsY;
    const int count = vertical ? CountX : CountY;
    const int size = vertical ? PictureWidth : PictureHeight;
    if (line < 1 || line > count) {
        return false;
    }
    const int lowest = line > 1 ? cuts[line - 1] + 1 : 0;
    const int highest = line < count ? cuts[line + 1] - 1 : size - 1;
    if (lowest > highest) {
        return false;
    }
    position = std::clamp(position, lowest, highest);
    if (position == cuts[line]) {
        return false;
    }
    Modified();
    cuts[line] = position;
    return true;
}

AreaCells TTabela::AreaFrom(int c0, int r0) const {
    int c = c0;
    while (c < CountX && VerticalRemoved(SegmentState[c][r0])) {
        ++c;
    }
    int r = r0;
    while (r < CountY && HorizontalRemoved(SegmentState[c][r])) {
        ++r;
    }
    return {c0, r0, c, r};
}

AreaCells TTabela::AreaFrom(int c0, int r0, const Cells<bool>& covered) const {
    int c = c0;
    while (c < CountX && VerticalRemoved(SegmentState[c][r0]) && !covered[c + 1][r0]) {
        ++c;
    }
    int r = r0;
    while (r < CountY && HorizontalRemoved(SegmentState[c][r])) {
        ++r;
    }
    return {c0, r0, c, r};
}

AreaCells TTabela::PageAreaFrom(int c0, int r0) const {
    // A cell inside an area that starts before it in page order starts none of its own.
    AreaCells found = AreaFrom(c0, r0);
    ForEachPageArea([&](const AreaCells& a) {
        if (a.r0 > r0 || (a.r0 == r0 && a.c0 > c0)) {
            return false;
        }
        if (a.c0 == c0 && a.r0 == r0) {
            found = a;
            return false;
        }
        return true;
    });
    return found;
}

std::pair<int, int> TTabela::PageAreaHolding(int c, int r) const {
    // Outside the grid's cells there is nothing better to give than the backward walks.
    std::pair<int, int> found = AreaTopLeft(c, r);
    ForEachPageArea([&](const AreaCells& a) {
        if (a.r0 > r) {
            return false;
        }
        if (a.c0 <= c && c <= a.c1 && a.r0 <= r && r <= a.r1) {
            found = {a.c0, a.r0};
            return false;
        }
        return true;
    });
    return found;
}

std::pair<int, int> TTabela::AreaTopLeft(int c, int r) const {
    while (c > 2 && VerticalRemoved(SegmentState[c - 1][r])) {
        --c;
    }
    while (r > 2 && HorizontalRemoved(SegmentState[c][r - 1])) {
        --r;
    }
    return {c, r};
}

bool TTabela::IsConsistent() const {
    if (CountX == 0 && CountY == 0) {
        return true;
    }
    if (CountX < 2 || CountY < 2 || CountX > MaxLines || CountY > MaxLines) {
        return false;
    }
    auto axisOk = [](const Axis<int>& cuts, int count, int size) {
        for (int i = 1; i <= count; ++i) {
            if (cuts[i] < 0 || cuts[i] >= size || (i > 1 && cuts[i] <= cuts[i - 1])) {
                return false;
            }
        }
        return true;
    };
    return axisOk(CutsX, CountX, PictureWidth) && axisOk(CutsY, CountY, PictureHeight);
}

} // namespace tavelin
