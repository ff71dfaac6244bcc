/*
 * Turns a grid's cut positions and segment codes into strokes of pixels, written straight into a
 * block of 32-bit view pixels. Strokes are worked out in picture coordinates, and the SampleMap
 * then turns them into ranges of view columns and rows, so one drawing routine serves a whole
 * picture and any zoomed part. Grid lines go down first and the selection over them, so the
 * selection wins where they meet. Rendering copies the sampled picture before the overlay, because
 * the overlay writes only its own pixels and leaves the rest as they are.
 */
#include "slicing/GridOverlay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "slicing/WinColor.h"

namespace tavelin {

namespace {

using Span = SampleMap::Span;

// The pixels a stroke from a to b along one axis sets: a up to b without b itself.
Span strokePixels(int a, int b) {
    // The start is included in either direction: 2 to 5 sets 2, 3, 4, while 5 to 2 sets 5, 4, 3,
    // which as a half-open span is {3, 6}. Equal ends set nothing.
    if (a < b) {
        return {a, b};
    }
    if (a > b) {
        return {b + 1, a + 1};
    }
    return {};
}

class Painter {
public:
    // The fourth byte is shifted to the top once and later OR-ed into each colour, so colours must
    // arrive with that byte zero. The map is held by reference and must outlive the painter.
    Painter(std::uint8_t* target, std::size_t stride, const SampleMap& map, std::uint8_t fourth)
        : target_(target), stride_(stride), map_(map),
          fourth_(static_cast<std::uint32_t>(fourth) << 24) {}

    // Stroke along picture row y from x = a to x = b.
    void horizontal(int y, int a, int b, std::uint32_t pixel) const {
        const Span px = strokePixels(a, b);
        fill(map_.columnsShowing(px.begin, px.end), map_.rowsShowing(y, y + 1), pixel);
    }
    // Stroke along picture column x from y = a to y = b.
    void vertical(int x, int a, int b, std::uint32_t pixel) const {
        const Span px = strokePixels(a, b);
        fill(map_.columnsShowing(x, x + 1), map_.rowsShowing(px.begin, px.end), pixel);
    }

    // Diagonal cross-hatch over left..right-1 × top..bottom-1. The pattern repeats every
    // 8 pixels from the picture's origin: a pixel is hatched when x - y or x + y + 1 is
    // a multiple of 8, so drawing any part gives the same pixels as drawing the whole.
    // Reduced, x and y count view pixels, so the hatch keeps its spacing on the screen.
    void hatch(int left, int top, int right, int bottom, std::uint32_t pixel) const {
        const Span cols = map_.columnsShowing(left, right);
        const Span rows = map_.rowsShowing(top, bottom);
        // Each axis is tested by itself, since one may be reduced while the other is not.
        const bool reducedX = map_.columnAxis.reduced();
        const bool reducedY = map_.rowAxis.reduced();
        const std::uint32_t value = pixel | fourth_;
        for (int j = rows.begin; j < rows.end; ++j) {
            const int y =
                reducedY ? map_.rowAxis.first + j : map_.rows[static_cast<std::size_t>(j)];
            auto* out = reinterpret_cast<std::uint32_t*>(target_ + stride_ * j);
            for (int i = cols.begin; i < cols.end; ++i) {
                const int x = reducedX ? map_.columnAxis.first + i
                                       : map_.columns[static_cast<std::size_t>(i)];
                // The mask also works for negative differences: x = 1, y = 9 gives -8, whose low
                // three bits are zero. For the other diagonal, x = 2, y = 5 gives 8.
                if (((x - y) & 7) == 0 || ((x + y + 1) & 7) == 0) {
                    out[i] = value;
                }
            }
        }
    }

private:
    void fill(Span cols, Span rows, std::uint32_t pixel) const {
        const std::uint32_t value = pixel | fourth_;
        for (int j = rows.begin; j < rows.end; ++j) {
            auto* out = reinterpret_cast<std::uint32_t*>(target_ + stride_ * j);
            std::fill(out + cols.begin, out + cols.end, value);
        }
    }

    std::uint8_t* target_;
    std::size_t stride_;
    const SampleMap& map_;
    std::uint32_t fourth_;
};

// Codes 1 and 3 remove the vertical segment, 2 and 3 the horizontal one; any other code keeps
// both.
bool verticalRemoved(int code) {
    return code == 1 || code == 3;
}
bool horizontalRemoved(int code) {
    return code == 2 || code == 3;
}

} // namespace

// Colours are converted once here, but grid and selection are read anew at each draw, so later
// changes to them show without a new overlay.
GridOverlay::GridOverlay(const TTabela& grid, const GridSelection& selection,
                         std::uint32_t lineColor, std::uint32_t selectionColor)
    : grid_(grid), selection_(selection), linePixel_(WinColor::toPixel(lineColor)),
      selectionPixel_(WinColor::toPixel(selectionColor)) {}

std::optional<AreaRect> GridOverlay::selectedArea() const {
    const TTabela& g = grid_;
    const GridSelection& s = selection_;
    // The ranges differ by axis: with CountX 5 and CountY 4, columns 2..5 and rows 1..3 are
    // accepted.
    if (s.HitKind != HitArea || s.HitCol < 2 || s.HitCol > g.CountX || s.HitRow < 1 ||
        s.HitRow >= g.CountY) {
        return std::nullopt;
    }
    const AreaCells a = g.PageAreaFrom(s.areaColumn(), s.areaRow());
    // Cell c lies between cuts c - 1 and c. With cuts 0, 40, 100 from index 1, cells 2..3 give
    // left 0 and width 100.
    const int left = g.CutsX[a.c0 - 1];
    const int top = g.CutsY[a.r0 - 1];
    return AreaRect{left, top, g.CutsX[a.c1] - left, g.CutsY[a.r1] - top};
}

void GridOverlay::draw(std::uint8_t* target, std::size_t stride, const SampleMap& map,
                       std::uint8_t fourthByte) const {
    const TTabela& g = grid_;
    const int countX = std::clamp(g.CountX, 0, MaxLines);
    const int countY = std::clamp(g.CountY, 0, MaxLines);
    // An axis with fewer than two lines encloses no cell, so not even a selection is drawn.
    if (countX < 2 || countY < 2) {
        return;
    }
    const Painter paint(target, stride, map, fourthByte);
    const auto& x = g.CutsX;
    const auto& y = g.CutsY;
    for (int r = 2; r <= countY; ++r) {
        for (int c = 2; c <= countX; ++c) {
            // The code at (c, r) governs the cell's right and bottom edges. The outer top and left
            // edges belong to no code and are drawn unconditionally below.
            const int code = g.SegmentState[c][r];
            if (r == 2) {
                paint.horizontal(y[1], x[c - 1], x[c], linePixel_);
            }
            if (!verticalRemoved(code)) {
                paint.vertical(x[c], y[r - 1], y[r], linePixel_);
            }
            if (!horizontalRemoved(code)) {
                // Drawn right to left, as the left edge is drawn upwards: the strokes run
                // clockwise round a cell, so each one's missing last pixel is the next one's
                // first, and the grid's outer corners are filled.
                paint.horizontal(y[r], x[c], x[c - 1], linePixel_);
            }
            if (c == 2) {
                paint.vertical(x[1], y[r], y[r - 1], linePixel_);
            }
        }
    }

    const GridSelection& s = selection_;
    switch (s.HitKind) {
    case HitVertical:
        if (s.HitCol >= 1 && s.HitCol <= countX && s.HitRow >= 2 && s.HitRow <= countY) {
            paint.vertical(x[s.HitCol], y[s.HitRow - 1], y[s.HitRow], selectionPixel_);
        }
        break;
    case HitHorizontal:
        if (s.HitRow >= 1 && s.HitRow <= countY && s.HitCol >= 2 && s.HitCol <= countX) {
            paint.horizontal(y[s.HitRow], x[s.HitCol - 1], x[s.HitCol], selectionPixel_);
        }
        break;
    case HitArea:
        if (const auto area = selectedArea()) {
            paint.hatch(area->left, area->top, area->left + area->width, area->top + area->height,
                        selectionPixel_);
        }
        break;
    default:
        break;
    }
}

void GridOverlay::draw(Bitmap& picture) const {
    const SampleMap map = SampleMap::forPicture(0, 0, picture.width(), picture.height());
    draw(picture.data(), picture.stride(), map, 0);
}

void GridOverlay::render(const Bitmap& picture, const GridOverlay* overlay, const SampleMap& map,
                         std::uint8_t* target, std::size_t stride, std::uint8_t fourthByte) {
    const std::uint32_t fourth = static_cast<std::uint32_t>(fourthByte) << 24;
    const std::size_t width = map.columns.size();
    // Also keeps front() and back() below from being called on an empty list.
    if (width == 0) {
        return;
    }
    // Consecutive columns (no zoom) copy a run of each row; otherwise gather.
    const bool contiguous = map.columns.back() - map.columns.front() + 1 == static_cast<int>(width);
    const int first = map.columns.front();
    for (std::size_t j = 0; j < map.rows.size(); ++j) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(picture.row(map.rows[j]));
        auto* out = reinterpret_cast<std::uint32_t*>(target + stride * j);
        // The test looks at the end columns alone and relies on evenly rising entries: 5, 6, 7, 8
        // spans 4 for width 4, while 5, 5, 6, 6 spans only 2 and is gathered.
        if (contiguous) {
            const std::uint32_t* run = src + first;
            for (std::size_t i = 0; i < width; ++i) {
                out[i] = (run[i] & 0x00FFFFFFu) | fourth;
            }
        } else {
            for (std::size_t i = 0; i < width; ++i) {
                out[i] = (src[map.columns[i]] & 0x00FFFFFFu) | fourth;
            }
        }
    }
    if (overlay) {
        overlay->draw(target, stride, map, fourthByte);
    }
}

} // namespace tavelin
